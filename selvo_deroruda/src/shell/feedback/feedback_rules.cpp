#include "selvo_deroruda/src/shell/feedback/feedback_rules.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_app_bar_actions.h"

namespace selvo::ui::feedback {

std::optional<QString> descriptionError(const QString& text, const i18n::Translations& texts)
{
    const auto& t = texts.app().appBarActions().feedback();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return t.descriptionRequired();
    if (trimmed.size() < 10)
        return t.descriptionTooShort();
    if (text.size() > 1000)
        return t.descriptionTooLong();
    return std::nullopt;
}

QString generateFeedbackTitle(const QString& text)
{
    const QString fallback = QStringLiteral("ملاحظات المستخدم");
    if (text.isEmpty())
        return fallback;
    QString title = text.size() > 50 ? text.left(50) + QStringLiteral("...") : text;
    title.replace(QLatin1String("\r\n"), QLatin1String(" "));
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    title = title.trimmed();
    return title.isEmpty() ? fallback : title;
}

QString lastPathPart(const QString& url)
{
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isImageAttachment(const QString& url)
{
    const int dot = url.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    static const QStringList kinds{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                   QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")};
    return kinds.contains(url.mid(dot + 1).toLower());
}

namespace {

std::string oneDecimalAtLeast(double v)
{
    QString text = QString::number(v, 'f', 2);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text.toStdString();
}

}  // namespace

Json deviceInfo(std::optional<QSizeF> screenSize, const QDateTime& now)
{
    const std::string platform = "Qt Widgets";
    if (!screenSize)
        return Json::object({{"platform", platform}, {"error", "فشل في الحصول على معلومات الجهاز"}});
    return Json::object({{"platform", platform},
                         {"timestamp", now.toString(Qt::ISODateWithMs).toStdString()},
                         {"screen_size", oneDecimalAtLeast(screenSize->width()) + "x" +
                                             oneDecimalAtLeast(screenSize->height())}});
}

FeedbackCreate feedbackCreateOf(const FeedbackSubmission& s)
{
    std::vector<std::string> urls;
    if (s.screenshotUrl)
        urls.push_back(s.screenshotUrl->toStdString());
    for (const QString& url : s.attachments)
        urls.push_back(url.toStdString());
    const JsonMap metadata{
        {"source", "mobile_app"},
        {"device_info", s.deviceInfo},
        {"user_id", s.userId ? Json(*s.userId) : Json(nullptr)},
        {"submission_time", s.now.toString(Qt::ISODateWithMs).toStdString()},
        {"app_version", "1.15.7"},
        {"has_screenshot", s.screenshotUrl.has_value()},
        {"attachment_count", int(s.attachments.size())},
    };
    return FeedbackCreate{.title = generateFeedbackTitle(s.text).toStdString(),
                          .details = s.text.toStdString(),
                          .tags = {"app_feedback", "user_report", "screenshot"},
                          .attachments = List<std::string>(std::move(urls)),
                          .priority = FeedbackPriority::medium,
                          .metadata = metadata};
}

std::optional<Feedback> ticketOf(const std::vector<Feedback>& listed, const FeedbackCreate& sent)
{
    const Json sentStamp = sent.metadata["submission_time"];
    for (const Feedback& ticket : listed)
        if (ticket.details == sent.details && ticket.title == sent.title && ticket.metadata["submission_time"] == sentStamp)
            return ticket;
    return std::nullopt;
}

}  // namespace selvo::ui::feedback
