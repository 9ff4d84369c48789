#include "selvo_deroruda/src/shell/feedback/screenshot_feedback.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_app_bar_actions.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/feedback/feedback_form.h"
#include "selvo_deroruda/src/shell/feedback/feedback_rules.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/loading_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcFeedback, "selvo.feedback")

namespace selvo::ui {

QByteArray encodeFeedbackPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);
    if (!writer.write(image))
        throw std::runtime_error(writer.errorString().toStdString());
    return bytes;
}

ScreenshotFeedbackWrapper::ScreenshotFeedbackWrapper(QWidget* child, QWidget* parent)
    : ScreenshotFeedbackWrapper(child, sdkFeedbackCalls(), parent)
{
}

ScreenshotFeedbackWrapper::ScreenshotFeedbackWrapper(QWidget* child, FeedbackCallsRef calls, QWidget* parent)
    : QWidget(parent), m_child(child), m_calls(std::move(calls)), m_picker(pickFromMediaLibrary)
{
    setObjectName(QStringLiteral("screenshotFeedbackWrapper"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

ScreenshotFeedbackWrapper* ScreenshotFeedbackWrapper::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* wrapper = qobject_cast<ScreenshotFeedbackWrapper*>(const_cast<QWidget*>(w)))
            return wrapper;
    return nullptr;
}

void ScreenshotFeedbackWrapper::setStatus(Status status)
{
    m_status = status;
    emit statusChanged(status);
}

std::optional<QByteArray> ScreenshotFeedbackWrapper::captureNow() const
{
    try {
        if (size().isEmpty())
            throw std::runtime_error("nothing to capture");
        QImage image(size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        const_cast<ScreenshotFeedbackWrapper*>(this)->render(&image);
        return encodeFeedbackPng(image);
    } catch (const std::exception& e) {
        qCWarning(lcFeedback).noquote() << "Error capturing screenshot: " + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

QCoro::Task<> ScreenshotFeedbackWrapper::showFeedbackDialog(QWidget* context)
{
    QPointer<ScreenshotFeedbackWrapper> guard(this);
    QPointer<QWidget> caller(context);
    setStatus(Status::capturing);
    co_await ClockDelay{RootScope::clockOf(this), milliseconds(100)};
    if (!guard)
        co_return;
    const std::optional<QByteArray> screenshot = captureNow();
    setStatus(Status::captured);

    auto* fields = new FeedbackFormContent(screenshot, m_picker, m_calls);
    FormDialog::Options options;
    options.title = [](const i18n::Translations& t) { return t.app().appBarActions().feedback().sendFeedback(); };
    options.asDialog = true;
    options.fields = fields;
    options.showCancelButton = true;
    options.popOnSuccess = true;
    options.fullscreenOnMobile = false;
    QPointer<FeedbackFormContent> form(fields);
    // An empty description is the field's to say, not a failure of the form.
    options.validate = [form] { return form && form->validate(); };
    options.onSubmit = [guard, form]() -> QCoro::Task<std::any> {
        if (!form || !form->validate())
            throw std::runtime_error("invalid feedback");
        if (!guard)
            throw std::runtime_error("the feedback form has no wrapper");
        const QString text = form->text();
        const QStringList attachments = form->attachments();
        const std::optional<QByteArray> shot = form->screenshot();
        const OutcomePlace told(form);
        auto sending = guard->handleFeedbackSubmission(text, attachments, shot);
        std::exception_ptr failure;
        try {
            co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            co_return std::any(true);
        // The wrapper told it; a form closed meanwhile says nothing more.
        if (!told.stands())
            co_return std::any();
        std::rethrow_exception(failure);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("feedbackDialog"));
    setStatus(Status::formOpen);
    QWidget* anchor = caller ? caller.data() : static_cast<QWidget*>(this);
    auto showing = showFormDialog<bool>(anchor, dialog);
    co_await std::move(showing);
    if (guard)
        setStatus(Status::idle);
}

QCoro::Task<std::optional<QString>> ScreenshotFeedbackWrapper::uploadScreenshot(QByteArray bytes)
{
    const QString name = QStringLiteral("feedback_screenshot_%1.png").arg(QDateTime::currentMSecsSinceEpoch());
    const std::optional<QString> folder = QStringLiteral("feedback_screenshots");
    try {
        auto uploading = m_calls->uploadBytes(std::move(bytes), name, folder);
        QString url = co_await std::move(uploading);
        co_return url;
    } catch (const std::exception& e) {
        qCWarning(lcFeedback).noquote() << "Failed to upload screenshot: " + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

QCoro::Task<> ScreenshotFeedbackWrapper::handleFeedbackSubmission(QString feedbackText, QStringList attachments,
                                                                   std::optional<QByteArray> screenshot)
{
    QPointer<ScreenshotFeedbackWrapper> guard(this);
    LoadingSnackBar sending(this, [](const i18n::Translations& t) { return t.app().appBarActions().feedback().sending(); });
    std::optional<Wording> failure;
    std::exception_ptr caught;  // goes on to the form as it is
    try {
        // A send whose answer was lost is sent again as it went, so that the ticket it made can be found.
        LostFeedback sent{.text = feedbackText, .attachments = attachments, .screenshot = screenshot, .body = {}};
        if (m_lost->key && m_lost->key->sameContent(sent)) {
            sent.body = m_lost->key->body;
        } else {
            m_lost->key.reset();  // another feedback
            std::optional<QString> screenshotUrl;
            if (screenshot && !screenshot->isEmpty()) {
                auto uploading = uploadScreenshot(*screenshot);
                screenshotUrl = co_await std::move(uploading);
            }
            if (!guard)
                co_return;
            const std::optional<std::string> userId = m_calls->signedInUserId();
            const QDateTime now = QDateTime::currentDateTime();
            const std::optional<QSizeF> screen =
                window() ? std::optional<QSizeF>(QSizeF(size())) : std::optional<QSizeF>();
            sent.body = feedback::feedbackCreateOf(feedback::FeedbackSubmission{
                .text = feedbackText,
                .attachments = attachments,
                .screenshotUrl = screenshotUrl,
                .userId = userId,
                .deviceInfo = feedback::deviceInfo(screen, now),
                .now = now,
            });
        }
        const FeedbackCallsRef calls = m_calls;
        auto look = [calls](LostFeedback lost) -> QCoro::Task<std::optional<Feedback>> {
            const Json user = lost.body.metadata["user_id"];
            const Json owner = user.isString() ? user : Json("anonymous");
            // Every page of the user's tickets, up to a bound: the one sent may be on any.
            constexpr int kMostPages = 50;
            std::int64_t seen = 0;
            for (int page = 1; page <= kMostPages; ++page) {
                auto listing = calls->listFeedbacks(Json::object({{"userId", owner}, {"page", Json(page)}}));
                const ListResponse<Feedback> listed = co_await std::move(listing);
                if (std::optional<Feedback> found = feedback::ticketOf(listed.data, lost.body))
                    co_return found;
                seen += std::int64_t(listed.data.size());
                if (listed.data.empty() || !listed.total || seen >= *listed.total)
                    break;
            }
            co_return std::nullopt;
        };
        auto write = [calls, body = sent.body] { return calls->createFeedback(body); };
        auto creating = writeOnce<Feedback>(m_lost, sent, look, write);
        co_await std::move(creating);
    } catch (const SelvoValidationException& e) {
        const auto messages = e.messages();
        caught = std::current_exception();
        failure = messages.empty() ? failureWording(caught) : Wording(QString::fromStdString(messages.front()));
    } catch (...) {
        // The server's words, else the system's: never a status line nor the program's English.
        caught = std::current_exception();
        failure = failureWording(caught);
    }
    // The answer is in: what it says shows now, not after the loading bar's time.
    sending.end();
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(this, [why = *failure](const i18n::Translations& t) {
            return t.app().appBarActions().feedback().sendFailed(why.in(t));
        });
        // the form stays open with what was typed, for another try
        std::rethrow_exception(caught);
    }
    showSuccessSnackBar(this, [](const i18n::Translations& t) { return t.app().appBarActions().feedback().thanks(); });
}

QCoro::Task<> ScreenshotFeedbackHelper::showFeedbackDialog(QWidget* context)
{
    ScreenshotFeedbackWrapper* wrapper = ScreenshotFeedbackWrapper::of(context);
    if (!wrapper)
        throw std::runtime_error("no ScreenshotFeedbackWrapper above the widget");
    auto showing = wrapper->showFeedbackDialog(context);
    co_await std::move(showing);
}

void ScreenshotFeedbackEntry::open(QWidget* context)
{
    auto run = [](QPointer<QWidget> caller) -> QCoro::Task<> {
        if (!caller)
            co_return;
        try {
            auto showing = ScreenshotFeedbackHelper::showFeedbackDialog(caller);
            co_await std::move(showing);
        } catch (const std::exception& e) {
            qCWarning(lcFeedback).noquote() << QString::fromUtf8(e.what());
        }
    };
    run(context);
}

}  // namespace selvo::ui
