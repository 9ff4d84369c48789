#include "selvo_deroruda/src/kit/core/utilities/validators.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

std::optional<Wording> check(const std::optional<QString>& value, const QRegularExpression& pattern)
{
    if (!value || value->isEmpty() || pattern.match(*value).hasMatch())
        return std::nullopt;
    return Wording([](const i18n::Translations& in) { return in.app().stores().fields().slug().slugMustBeInEnglishAnd(); });
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString limitText(double limit)
{
    return QString::number(limit, 'g', 15);  // 1000000, 0, 12.5
}

}  // namespace

std::optional<Wording> slugValidator(const std::optional<QString>& value)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]+[a-z0-9-]*$"));
    return check(value, pattern);
}

std::optional<Wording> domainValidator(const std::optional<QString>& value)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(((?!-))(xn--|_)?[a-z0-9-]{0,61}[a-z0-9]{1,1}\.)*(xn--)?([a-z0-9][a-z0-9\-]{0,60}|[a-z0-9-]{1,30}\.[a-z]{2,})$)"));
    return check(value, pattern);
}

QString skug()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QRandomGenerator generator(QRandomGenerator::system()->generate());
    QString sku = QStringLiteral("P-");
    for (int i = 0; i < 8; ++i)
        sku.append(QLatin1Char(alphabet[generator.bounded(36)]));
    return sku;
}

FieldRule FieldRules::required() const
{
    return [message = requiredText](const QString& text) -> std::optional<Wording> {
        if (blank(text))
            return message;
        return std::nullopt;
    };
}

FieldRule FieldRules::numeric() const
{
    return [message = numericText](const QString& text) -> std::optional<Wording> {
        if (!blank(text) && !number(text))
            return message;
        return std::nullopt;
    };
}

FieldRule FieldRules::atMost(double limit) const
{
    return [message = atMostText(limitText(limit)), limit](const QString& text) -> std::optional<Wording> {
        const auto value = number(text);
        if (value && *value > limit)
            return message;
        return std::nullopt;
    };
}

FieldRule FieldRules::atLeast(double limit) const
{
    return [message = atLeastText(limitText(limit)), limit](const QString& text) -> std::optional<Wording> {
        const auto value = number(text);
        if (value && *value < limit)
            return message;
        return std::nullopt;
    };
}

FieldRule FieldRules::maxLength(int limit) const
{
    return [message = maxLengthText(limit), limit](const QString& text) -> std::optional<Wording> {
        if (!blank(text) && text.size() > limit)
            return message;
        return std::nullopt;
    };
}

FieldRule FieldRules::minLength(int limit) const
{
    return [message = minLengthText(limit), limit](const QString& text) -> std::optional<Wording> {
        if (!blank(text) && text.size() < limit)
            return message;
        return std::nullopt;
    };
}

FieldRule FieldRules::email() const
{
    // One "@" with a name before it and a dotted domain after it, no blanks.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@.]+(\.[^\s@.]+)+$)"));
    return [message = emailText](const QString& text) -> std::optional<Wording> {
        if (!blank(text) && !pattern.match(text.trimmed()).hasMatch())
            return message;
        return std::nullopt;
    };
}

bool isValidUrlAddress(const QString& text)
{
    if (text.isEmpty() || text.size() > 2083 || text.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return false;
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:(?:https?|ftp)://)?(?:[^\s/?#@]+@)?([^\s/?#:@]+)(?::(\d{1,5}))?(?:[/?#]\S*)?\z)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    if (const QString port = match.captured(2); !port.isEmpty() && (port.toInt() < 1 || port.toInt() > 65535))
        return false;
    const QString host = match.captured(1);
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    static const QRegularExpression ipv4(QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)"));
    if (const auto ip = ipv4.match(host); ip.hasMatch()) {
        for (int i = 1; i <= 4; ++i)
            if (ip.captured(i).toInt() > 255)
                return false;
        return true;
    }
    // Labels of letters, digits and inner hyphens; the last one letters only.
    static const QRegularExpression label(QStringLiteral(R"(^[\p{L}\p{N}](?:[\p{L}\p{N}-]{0,61}[\p{L}\p{N}])?$)"));
    static const QRegularExpression top(QStringLiteral(R"(^\p{L}{2,63}$)"));
    const QStringList labels = host.split(QLatin1Char('.'));
    if (labels.size() < 2 || !top.match(labels.last()).hasMatch())
        return false;
    return std::all_of(labels.begin(), labels.end(),
                       [](const QString& part) { return label.match(part).hasMatch(); });
}

FieldRule FieldRules::url() const
{
    return [message = urlText](const QString& text) -> std::optional<Wording> {
        if (!isValidUrlAddress(text))
            return message;
        return std::nullopt;
    };
}

bool isUuid(const QString& text, bool versionOneToFive)
{
    static const QRegularExpression any(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    static const QRegularExpression versioned(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-5][0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12}$"));
    return (versionOneToFive ? versioned : any).match(text).hasMatch();
}

FieldRule FieldRules::uuid() const
{
    return [message = uuidText](const QString& text) -> std::optional<Wording> {
        if (text.trimmed().isEmpty() || isUuid(text))
            return std::nullopt;
        return message;
    };
}

FieldRules fieldRules()
{
    using Texts = i18n::Translations;
    FieldRules rules;
    rules.requiredText = [](const Texts& in) { return in.g().validators().required(); };
    rules.numericText = [](const Texts& in) { return in.g().validators().numeric(); };
    rules.atMostText = [](const QString& limit) {
        return Wording([limit](const Texts& in) { return in.g().validators().atMost(limit); });
    };
    rules.atLeastText = [](const QString& limit) {
        return Wording([limit](const Texts& in) { return in.g().validators().atLeast(limit); });
    };
    rules.maxLengthText = [](int limit) {
        return Wording([limit](const Texts& in) { return in.g().validators().maxLength(limit); });
    };
    rules.minLengthText = [](int limit) {
        return Wording([limit](const Texts& in) { return in.g().validators().minLength(limit); });
    };
    rules.emailText = [](const Texts& in) { return in.g().validators().email(); };
    rules.urlText = [](const Texts& in) { return in.g().validators().url(); };
    rules.uuidText = [](const Texts& in) { return in.g().validators().uuid(); };
    return rules;
}

std::optional<Wording> firstFailure(const std::vector<FieldRule>& rules, const QString& text)
{
    for (const FieldRule& rule : rules)
        if (auto message = rule(text))
            return message;
    return std::nullopt;
}

}  // namespace selvo::ui
