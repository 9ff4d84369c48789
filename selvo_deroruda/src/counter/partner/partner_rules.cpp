#include "selvo_deroruda/src/counter/partner/partner_rules.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_partners_program.h"

#include "selvo/core/validation_exception.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#ifndef SELVO_PARTNER_SUPPORT_WHATSAPP
#define SELVO_PARTNER_SUPPORT_WHATSAPP "213770000000"
#endif

#include <algorithm>
#include <cmath>

namespace selvo::ui::partner {

QRCodePayload uidPayload(std::string userId)
{
    return {1, "uid", std::move(userId)};
}

std::optional<QRCodePayload> readPayload(const nlohmann::ordered_json& object)
{
    if (!object.is_object())
        return std::nullopt;
    const auto version = object.find("version");
    const auto type = object.find("type");
    const auto data = object.find("data");
    if (version == object.end() || !version->is_number() || type == object.end() || !type->is_string() ||
        data == object.end() || !data->is_string())
        return std::nullopt;
    QRCodePayload payload;
    if (version->is_number_float()) {
        const double real = version->get<double>();
        if (!std::isfinite(real) || std::fabs(real) > 9.0e18)
            return std::nullopt;
        payload.version = std::int64_t(std::trunc(real));
    } else if (version->is_number_unsigned() && version->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) {
        return std::nullopt;
    } else {
        payload.version = version->get<std::int64_t>();
    }
    payload.type = type->get<std::string>();
    payload.data = data->get<std::string>();
    return payload;
}

std::optional<QRCodePayload> payloadFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('{')) || !trimmed.endsWith(QLatin1Char('}')))
        return std::nullopt;
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(trimmed.toStdString(), nullptr, false);
    if (object.is_discarded())
        return std::nullopt;
    return readPayload(object);
}

ScannedCode readScannedCode(const QString& text)
{
    if (!text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}'))) {
        if (auto payload = payloadFromText(text))
            return {std::move(payload), {}};
        return {std::nullopt, QStringLiteral("Invalid QR code format")};
    }
    nlohmann::ordered_json object;
    try {
        object = nlohmann::ordered_json::parse(text.toStdString());
    } catch (const nlohmann::json::exception& e) {
        return {std::nullopt, QStringLiteral("FormatException: ") + QString::fromUtf8(e.what())};
    }
    if (!object.is_object())
        return {std::nullopt, QStringLiteral("TypeError: the code is not a JSON object")};
    if (!object.contains("version") || !object.contains("type") || !object.contains("data"))
        return {std::nullopt, QStringLiteral("Invalid QR code payload structure")};
    if (auto payload = readPayload(object))
        return {std::move(payload), {}};
    for (const auto& [key, kind] : {std::pair{"version", "a number"}, {"type", "a text"}, {"data", "a text"}}) {
        const auto& value = object[key];
        const bool fits = std::string_view(key) == "version" ? value.is_number() : value.is_string();
        if (!fits)
            return {std::nullopt, QStringLiteral("TypeError: \"%1\" must be %2").arg(QLatin1String(key), QLatin1String(kind))};
    }
    return {std::nullopt, QStringLiteral("TypeError: \"version\" is out of range")};
}

QString scanErrorNotice(const i18n::Translations& texts)
{
    const auto& dialog = texts.partnersProgram().actions().sendMoney().dialog();
    return dialog.errorReadingCode(dialog.invalidCodeFormat());
}

namespace {

QString stripped(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s\\-\\(\\)]"));
    QString out = text;
    out.remove(separators);
    return out;
}

}  // namespace

UserInputType detectUserInputType(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.contains(QLatin1Char('@')) && trimmed.contains(QLatin1Char('.')))
        return UserInputType::email;
    const QString rest = stripped(trimmed);
    static const QRegularExpression letter(QStringLiteral("[a-zA-Z]"));
    if (rest.contains(letter))
        return UserInputType::id;
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (rest.contains(digits)) {
        static const QRegularExpression phone(QStringLiteral("^0[5-7]\\d{8}$|^02\\d{7}$"));
        return rest.contains(phone) ? UserInputType::phone : UserInputType::id;
    }
    return UserInputType::unknown;
}

std::pair<QString, QString> searchQuery(const QString& text)
{
    const QString trimmed = text.trimmed();
    switch (detectUserInputType(trimmed)) {
    case UserInputType::email:
        return {QStringLiteral("email"), trimmed};
    case UserInputType::phone:
        return {QStringLiteral("phone"), stripped(trimmed)};
    case UserInputType::id:
    case UserInputType::unknown:
        break;
    }
    return {QStringLiteral("id"), trimmed};
}

int searchDelayMs(UserInputType type)
{
    return type == UserInputType::email || type == UserInputType::phone ? 300 : 500;
}

QString maskText(const QString& text)
{
    const qsizetype length = text.size();
    if (length < 3)
        return QStringLiteral("**");
    if (length <= 4)
        return text.left(1) + QString(length - 2, QLatin1Char('*')) + text.right(1);
    return text.left(2) + QString(length - 4, QLatin1Char('*')) + text.right(2);
}

QString maskName(const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return QStringLiteral("**");
    return maskText(name->trimmed());
}

QString maskEmail(const QString& email)
{
    if (email.isEmpty())
        return QStringLiteral("**");
    const QStringList parts = email.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return email;
    return maskText(parts[0]) + QLatin1Char('@') + parts[1];
}

QString maskPhone(const QString& phone)
{
    if (phone.isEmpty())
        return QStringLiteral("**");
    return maskText(stripped(phone));
}

QString filterAmountText(const QString& text, bool commaIsPoint)
{
    static const QRegularExpression leading(QStringLiteral("^\\d+\\.?\\d{0,2}"));
    const QRegularExpressionMatch match = leading.match(commaIsPoint ? QString(text).replace(u',', u'.') : text);
    return match.hasMatch() ? match.captured(0) : QString();
}

std::optional<std::int64_t> amountCentimes(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,15})(?:\\.(\\d{0,2}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString decimals = match.captured(2);
    decimals = decimals.leftJustified(2, QLatin1Char('0'));
    return match.captured(1).toLongLong() * 100 + decimals.toLongLong();
}

std::int64_t balanceCentimes(double balance)
{
    return std::isfinite(balance) ? std::int64_t(std::llround(balance * 100.0)) : 0;
}

AmountCheck checkAmount(const QString& text, double balance)
{
    AmountCheck check;
    const std::optional<std::int64_t> amount = amountCentimes(text);
    if (!amount || *amount <= 0)
        return check;
    check.centimes = *amount;
    const std::int64_t sendable = std::max<std::int64_t>(balanceCentimes(balance) - kMinimumBalanceCentimes, 0);
    check.sendableWhole = sendable / 100;  // rounded down: never a figure that would be refused
    if (sendable == 0)
        check.outcome = AmountCheck::Outcome::keepMinimum;
    else if (*amount > sendable)
        check.outcome = AmountCheck::Outcome::overLimit;
    else
        check.outcome = AmountCheck::Outcome::ok;
    return check;
}

double sentAmount(std::int64_t centimes)
{
    return double(centimes) / 100.0;
}

MappedTransferError mapTransferError(QString text)
{
    text.remove(QStringLiteral("Exception: "));
    auto has = [&](const char* part) { return text.contains(QLatin1String(part)); };
    if (has("not found") || has("Recipient"))
        return {TransferError::userNotFound, text};
    if (has("Insufficient"))
        return {TransferError::insufficientBalance, text};
    if (has("must have"))
        return {TransferError::keepMinimum, text};
    if (has("exceeds allowed") || has("Transfer amount exceeds"))
        return {TransferError::overLimit, text};
    if (has("yourself"))
        return {TransferError::toYourself, text};
    return {TransferError::other, text};
}

QString errorTextForm(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SelvoValidationException& e) {
        return QString::fromStdString(e.toString());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool ledgerHolds(const std::vector<Transfer>& newest, const std::set<std::string>& before, const SentTransfer& sent)
{
    return std::any_of(newest.begin(), newest.end(), [&](const Transfer& entry) {
        return !before.contains(entry.id) && entry.type.value() == TransferType::userTransfer &&
               entry.debitAccountId == sent.senderId &&
               (!sent.recipientId || entry.creditAccountId == *sent.recipientId) &&
               std::llround(entry.amount.toDouble() * 100) == sent.centimes;
    });
}

PortalLayout portalLayout(int width)
{
    PortalLayout layout;
    layout.margin = width < 640 ? 16 : width < 1024 ? 24 : 32;
    layout.contentWidth = std::max(0, width - 2 * layout.margin);
    if (width >= 1200)
        layout.contentWidth = std::min(layout.contentWidth, 1100);
    layout.columns = width < 960 ? 1 : 2;
    layout.cardWidth = layout.columns == 1 ? layout.contentWidth : (layout.contentWidth - 16) / 2;
    return layout;
}

namespace {
constexpr auto kChatHost = "wa.me";
}

QUrl whatsappUrl(const std::optional<std::string>& configuredNumber)
{
    const QByteArray number = configuredNumber ? QByteArray::fromStdString(*configuredNumber)
                                               : QByteArray(SELVO_PARTNER_SUPPORT_WHATSAPP);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QLatin1String(kChatHost));
    url.setPath(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(number), "+")),
                QUrl::StrictMode);
    return url;
}

bool isOpenableContactLink(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && url.host() == QLatin1String(kChatHost);
}

}  // namespace selvo::ui::partner
