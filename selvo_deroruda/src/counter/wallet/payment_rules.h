#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string_view>
#include <vector>

namespace selvo {
struct PaymentConfig;
struct PaymentMethodConfig;
}  // namespace selvo

namespace selvo::ui {

enum class PaymentType { automatic, manual };
// The automatic gateways, in card order of the method-key table.
enum class PaymentMethod { ccp, chargily, paypal, stripe, satim };

[[nodiscard]] QString paymentTypeWire(PaymentType type);  // "automatic" / "manual"
[[nodiscard]] QString methodKey(PaymentMethod method);    // ccp is "slickpay"
[[nodiscard]] std::optional<PaymentMethod> methodForKey(std::string_view key);

// One card of the method step.
struct PaymentCard {
    std::optional<PaymentMethod> method;  // automatic cards
    QString key;                          // the configuration key
    QString title;
    QString instructions;
    QString icon;  // Material Symbols ligature
};

// Active automatic entries with a known key, in configuration order.
[[nodiscard]] std::vector<PaymentCard> automaticCards(const PaymentConfig* payments);
// Active manual entries, whatever their key, in configuration order.
[[nodiscard]] std::vector<PaymentCard> manualCards(const PaymentConfig* payments);

// The choices the wizard starts with: the first card of each list, so that a
// method the configuration disables or omits is never chosen by default.
// None when the list is empty.
[[nodiscard]] std::optional<PaymentMethod> initialAutomaticMethod(const PaymentConfig* payments);
[[nodiscard]] std::optional<QString> initialManualKey(const PaymentConfig* payments);

[[nodiscard]] const PaymentMethodConfig* selectedEntry(const PaymentConfig* payments, PaymentType type,
                                                       std::optional<PaymentMethod> method,
                                                       const std::optional<QString>& manualKey);

// A decimal number (digits, an optional fraction and exponent, surrounding
// blanks allowed) that is finite: "1e400", "inf" and "nan" give nothing.
[[nodiscard]] std::optional<double> parseAmount(const QString& text);
// A whole number as typed ("300", not "300.0" or "3e2").
[[nodiscard]] std::optional<qint64> parseWholeAmount(const QString& text);

struct CurrencyTexts {
    QString dinar;
    QString dollar;
};
// The entry's currency code, "DZD" when absent.
[[nodiscard]] QString currencyCode(const PaymentMethodConfig* entry);
[[nodiscard]] QString currencySymbol(const QString& code, const CurrencyTexts& texts);
// The shown currency: the symbol of the entry's code, the dinar text without one.
[[nodiscard]] QString currencyDisplay(const PaymentMethodConfig* entry, const CurrencyTexts& texts);
// The fixed Arabic currency name of the validation messages.
[[nodiscard]] QString currencyName(const PaymentMethodConfig* entry);

// The limits line ("المبلغ بين 200 و 10000 دينار") or the fallback text.
[[nodiscard]] QString amountLimitsText(const PaymentMethodConfig* entry, const QString& currency);
[[nodiscard]] QString amountFallbackHint();

struct AmountMessages {
    QString empty;
    QString notANumber;
};
// The amount field's message, or nothing when the amount is valid.
[[nodiscard]] std::optional<QString> validateAmount(const QString& text, const PaymentMethodConfig* entry,
                                                    const AmountMessages& messages);

// A payment page the wizard may open: an https: address, or one on the
// merchant API's own origin.
[[nodiscard]] bool isOpenablePaymentPage(const QUrl& url, const QUrl& apiBase);

// The invoice's first and last name from the user's name.
struct InvoiceNames {
    QString first;
    QString last;
};
[[nodiscard]] InvoiceNames invoiceNames(const std::optional<std::string>& name);

}  // namespace selvo::ui
