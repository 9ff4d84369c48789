#include "selvo_deroruda/src/counter/wallet/payment_rules.h"

#include "selvo/config/payment_config.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <cmath>

namespace selvo::ui {

namespace {

struct MethodRow {
    PaymentMethod method;
    std::string_view key;
    const char* icon;
};
constexpr MethodRow kMethodRows[] = {
    {PaymentMethod::ccp, "slickpay", "account_balance"}, {PaymentMethod::chargily, "chargily", "credit_card"},
    {PaymentMethod::paypal, "paypal", "payment"},        {PaymentMethod::stripe, "stripe", "credit_card"},
    {PaymentMethod::satim, "satim", "credit_card"},
};

QString manualIcon(const std::string& key)
{
    if (key == "myfin")
        return QStringLiteral("wallet");
    if (key == "redot_pay" || key == "redotpay")
        return QStringLiteral("payments");
    if (key == "binance")
        return QStringLiteral("currency_exchange");
    if (key == "crypto_usdt")
        return QStringLiteral("currency_bitcoin");
    return QStringLiteral("payment");
}

PaymentCard cardOf(const std::string& key, const PaymentMethodConfig& entry)
{
    return {.key = QString::fromStdString(key),
            .title = QString::fromStdString(entry.name),
            .instructions = QString::fromStdString(entry.instructions.value_or(std::string()))};
}

// A configured number as the configuration wrote it: 200 stays 200, 199.5 and 200.0 keep their fraction.
QString configNumber(const Json& number)
{
    return QString::fromStdString(number.dump());
}

double configValue(const Json& number)
{
    return number->is_number() ? number->get<double>() : 0.0;
}

}  // namespace

QString paymentTypeWire(PaymentType type)
{
    return type == PaymentType::manual ? QStringLiteral("manual") : QStringLiteral("automatic");
}

QString methodKey(PaymentMethod method)
{
    for (const auto& row : kMethodRows)
        if (row.method == method)
            return QString::fromLatin1(row.key.data(), qsizetype(row.key.size()));
    return {};
}

std::optional<PaymentMethod> methodForKey(std::string_view key)
{
    for (const auto& row : kMethodRows)
        if (row.key == key)
            return row.method;
    return std::nullopt;
}

std::vector<PaymentCard> automaticCards(const PaymentConfig* payments)
{
    std::vector<PaymentCard> cards;
    if (!payments)
        return cards;
    for (const auto& [key, entry] : payments->automatic) {
        const auto method = methodForKey(key);
        if (!entry.active || !method)
            continue;
        PaymentCard card = cardOf(key, entry);
        card.method = method;
        for (const auto& row : kMethodRows)
            if (row.method == *method)
                card.icon = QString::fromLatin1(row.icon);
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<PaymentCard> manualCards(const PaymentConfig* payments)
{
    std::vector<PaymentCard> cards;
    if (!payments)
        return cards;
    for (const auto& [key, entry] : payments->manual) {
        if (!entry.active)
            continue;
        PaymentCard card = cardOf(key, entry);
        card.icon = manualIcon(key);
        cards.push_back(std::move(card));
    }
    return cards;
}

std::optional<PaymentMethod> initialAutomaticMethod(const PaymentConfig* payments)
{
    const auto cards = automaticCards(payments);
    return cards.empty() ? std::nullopt : cards.front().method;
}

std::optional<QString> initialManualKey(const PaymentConfig* payments)
{
    const auto cards = manualCards(payments);
    return cards.empty() ? std::nullopt : std::optional<QString>(cards.front().key);
}

const PaymentMethodConfig* selectedEntry(const PaymentConfig* payments, PaymentType type,
                                         std::optional<PaymentMethod> method, const std::optional<QString>& manualKey)
{
    if (!payments)
        return nullptr;
    if (type == PaymentType::automatic)
        return method ? findIn(payments->automatic, methodKey(*method).toStdString()) : nullptr;
    return manualKey ? findIn(payments->manual, manualKey->toStdString()) : nullptr;
}

std::optional<double> parseAmount(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseWholeAmount(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral(R"(^[+-]?\d{1,15}$)"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toLongLong();
}

QString currencyCode(const PaymentMethodConfig* entry)
{
    return entry && entry->currency ? QString::fromStdString(*entry->currency) : QStringLiteral("DZD");
}

QString currencySymbol(const QString& code, const CurrencyTexts& texts)
{
    if (code == QLatin1String("USD"))
        return texts.dollar;
    if (code == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (code == QLatin1String("USDT"))
        return QStringLiteral("USDT");
    return texts.dinar;
}

QString currencyDisplay(const PaymentMethodConfig* entry, const CurrencyTexts& texts)
{
    if (!entry || !entry->currency)
        return texts.dinar;
    return currencySymbol(QString::fromStdString(*entry->currency), texts);
}

QString currencyName(const PaymentMethodConfig* entry)
{
    const QString code = currencyCode(entry);
    if (code == QLatin1String("USD"))
        return QStringLiteral("دولار أمريكي");
    if (code == QLatin1String("EUR"))
        return QStringLiteral("يورو");
    if (code == QLatin1String("USDT"))
        return QStringLiteral("USDT");
    return QStringLiteral("دينار جزائري");
}

QString amountFallbackHint()
{
    return QStringLiteral("أدخل المبلغ المراد شحنه");
}

QString amountLimitsText(const PaymentMethodConfig* entry, const QString& currency)
{
    const bool hasMin = entry && entry->minAmount && (*entry->minAmount)->is_number();
    const bool hasMax = entry && entry->maxAmount && (*entry->maxAmount)->is_number();
    if (hasMin && hasMax)
        return QStringLiteral("المبلغ بين %1 و %2 %3")
            .arg(configNumber(*entry->minAmount), configNumber(*entry->maxAmount), currency);
    if (hasMin)
        return QStringLiteral("المبلغ %1 %2 على الأقل").arg(configNumber(*entry->minAmount), currency);
    if (hasMax)
        return QStringLiteral("المبلغ %1 %2 على الأكثر").arg(configNumber(*entry->maxAmount), currency);
    return amountFallbackHint();
}

std::optional<QString> validateAmount(const QString& text, const PaymentMethodConfig* entry,
                                      const AmountMessages& messages)
{
    if (text.isEmpty())
        return messages.empty;
    const auto amount = parseAmount(text);
    if (!amount)
        return messages.notANumber;
    const bool hasMin = entry && entry->minAmount && (*entry->minAmount)->is_number();
    const double minimum = hasMin ? configValue(*entry->minAmount) : 0.0;
    if (*amount < minimum)
        return QStringLiteral("المبلغ يجب أن يكون %1 %2 على الأقل")
            .arg(hasMin ? configNumber(*entry->minAmount) : QStringLiteral("0"), currencyName(entry));
    if (entry && entry->maxAmount && (*entry->maxAmount)->is_number() && *amount > configValue(*entry->maxAmount))
        return QStringLiteral("المبلغ يجب أن يكون %1 %2 على الأكثر")
            .arg(configNumber(*entry->maxAmount), currencyName(entry));
    return std::nullopt;
}

bool isOpenablePaymentPage(const QUrl& url, const QUrl& apiBase)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == apiBase.scheme() && url.host() == apiBase.host() && url.port() == apiBase.port();
}

InvoiceNames invoiceNames(const std::optional<std::string>& name)
{
    if (!name)
        return {QStringLiteral("User"), QStringLiteral("lastname")};
    const QStringList pieces = QString::fromStdString(*name).split(QLatin1Char(' '));
    const QString first = pieces.value(0);
    const QString last = pieces.mid(1).join(QLatin1Char(' '));
    return {first.isEmpty() ? QStringLiteral("User") : first, last.isEmpty() ? QStringLiteral("lastname") : last};
}

}  // namespace selvo::ui
