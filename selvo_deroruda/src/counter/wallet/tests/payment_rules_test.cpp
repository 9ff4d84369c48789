#include "selvo/config/payment_config.h"
#include "selvo_deroruda/src/counter/wallet/payment_rules.h"

#include <gtest/gtest.h>
#include <simdjson.h>

namespace selvo::ui {
namespace {

PaymentConfig paymentsFrom(const std::string& json)
{
    static simdjson::dom::parser parser;
    return PaymentConfig::fromJson(parser.parse(json));
}

const std::string kPayments = R"({
  "automatic": {
    "stripe": {"name": "Stripe", "active": false, "currency": "USD"},
    "chargily": {"name": "Chargily", "active": true, "instructions": "CIB", "currency": "DZD", "minAmount": 200, "maxAmount": 10000},
    "bitpay": {"name": "Unknown gateway", "active": true},
    "paypal": {"name": "PayPal", "active": true, "currency": "USD", "minAmount": 5.5}
  },
  "manual": {
    "redotpay": {"name": "RedotPay", "active": false},
    "binance": {"name": "Binance", "active": true, "currency": "USDT", "maxAmount": 900},
    "westunion": {"name": "Other", "active": true}
  }
})";

TEST(PaymentRules, ListsOnlyActiveKnownMethodsAndStartsOnTheFirst)
{
    const PaymentConfig payments = paymentsFrom(kPayments);
    const auto automatic = automaticCards(&payments);
    ASSERT_EQ(automatic.size(), 2u);
    EXPECT_EQ(automatic[0].title, QStringLiteral("Chargily"));
    EXPECT_EQ(automatic[0].instructions, QStringLiteral("CIB"));
    EXPECT_EQ(automatic[1].method, PaymentMethod::paypal);
    EXPECT_EQ(initialAutomaticMethod(&payments), PaymentMethod::chargily);

    const auto manual = manualCards(&payments);
    ASSERT_EQ(manual.size(), 2u);
    EXPECT_EQ(manual[0].icon, QStringLiteral("currency_exchange"));
    EXPECT_EQ(manual[1].icon, QStringLiteral("payment"));  // a key outside the icon table
    EXPECT_EQ(initialManualKey(&payments), QStringLiteral("binance"));

    // Nothing configured: no cards and no default method at all.
    EXPECT_TRUE(automaticCards(nullptr).empty());
    EXPECT_EQ(initialAutomaticMethod(nullptr), std::nullopt);
    EXPECT_EQ(initialManualKey(nullptr), std::nullopt);
    EXPECT_EQ(methodKey(PaymentMethod::ccp), QStringLiteral("slickpay"));
}

TEST(PaymentRules, ParsesOnlyFiniteDecimalNumbers)
{
    struct Case {
        const char* text;
        std::optional<double> amount;
    } cases[] = {
        {"300", 300.0},  {" 12.5 ", 12.5},      {"-5", -5.0},          {".5", 0.5},          {"2e3", 2000.0},
        {"1e400", {}},   {"-1e400", {}},        {"inf", {}},           {"Infinity", {}},     {"nan", {}},
        {"NaN", {}},     {"", {}},              {"abc", {}},           {"1,5", {}},          {"0x10", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.text)), c.amount) << c.text;
    EXPECT_EQ(parseWholeAmount(QStringLiteral("300")), 300);
    EXPECT_EQ(parseWholeAmount(QStringLiteral("300.5")), std::nullopt);
    EXPECT_EQ(parseWholeAmount(QStringLiteral("3e2")), std::nullopt);
}

TEST(PaymentRules, ValidatesTheAmountAgainstTheSelectedEntry)
{
    const PaymentConfig payments = paymentsFrom(kPayments);
    const PaymentMethodConfig* chargily = selectedEntry(&payments, PaymentType::automatic, PaymentMethod::chargily, {});
    const PaymentMethodConfig* binance = selectedEntry(&payments, PaymentType::manual, {}, QStringLiteral("binance"));
    const AmountMessages messages{QStringLiteral("empty"), QStringLiteral("nan")};
    struct Case {
        const PaymentMethodConfig* entry;
        const char* text;
        std::optional<QString> message;
    } cases[] = {
        {chargily, "", QStringLiteral("empty")},
        {chargily, "1e400", QStringLiteral("nan")},
        {chargily, "199.5", QStringLiteral("المبلغ يجب أن يكون 200 دينار جزائري على الأقل")},
        {chargily, "200", {}},
        {chargily, "10000", {}},
        {chargily, "10000.01", QStringLiteral("المبلغ يجب أن يكون 10000 دينار جزائري على الأكثر")},
        {binance, "901", QStringLiteral("المبلغ يجب أن يكون 900 USDT على الأكثر")},
        {nullptr, "-1", QStringLiteral("المبلغ يجب أن يكون 0 دينار جزائري على الأقل")},
        {nullptr, "0", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validateAmount(QString::fromUtf8(c.text), c.entry, messages), c.message) << c.text;
}

TEST(PaymentRules, WritesLimitsAndCurrenciesAsConfigured)
{
    const PaymentConfig payments = paymentsFrom(kPayments);
    const auto* chargily = selectedEntry(&payments, PaymentType::automatic, PaymentMethod::chargily, {});
    const auto* paypal = selectedEntry(&payments, PaymentType::automatic, PaymentMethod::paypal, {});
    const auto* binance = selectedEntry(&payments, PaymentType::manual, {}, QStringLiteral("binance"));
    const CurrencyTexts texts{QStringLiteral("دينار"), QStringLiteral("دولار")};
    EXPECT_EQ(amountLimitsText(chargily, currencyDisplay(chargily, texts)), QStringLiteral("المبلغ بين 200 و 10000 دينار"));
    EXPECT_EQ(amountLimitsText(paypal, currencyDisplay(paypal, texts)), QStringLiteral("المبلغ 5.5 دولار على الأقل"));
    EXPECT_EQ(amountLimitsText(binance, currencyDisplay(binance, texts)), QStringLiteral("المبلغ 900 USDT على الأكثر"));
    EXPECT_EQ(amountLimitsText(nullptr, texts.dinar), QStringLiteral("أدخل المبلغ المراد شحنه"));
    EXPECT_EQ(currencyCode(nullptr), QStringLiteral("DZD"));
    EXPECT_EQ(currencySymbol(QStringLiteral("EUR"), texts), QStringLiteral("€"));
    EXPECT_EQ(currencySymbol(QStringLiteral("XYZ"), texts), texts.dinar);
    EXPECT_EQ(currencyName(paypal), QStringLiteral("دولار أمريكي"));
}

TEST(PaymentRules, OpensOnlySecurePagesOrTheApisOwnOrigin)
{
    const QUrl api(QStringLiteral("http://127.0.0.1:3333/api/v1"));
    struct Case {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://pay.chargily.example/checkout/1", true},
        {"http://127.0.0.1:3333/__pay/x", true},
        {"http://127.0.0.1:4444/__pay/x", false},
        {"http://elsewhere.example/p", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOpenablePaymentPage(QUrl(QString::fromUtf8(c.url)), api), c.openable) << c.url;
}

TEST(PaymentRules, SplitsTheInvoiceName)
{
    struct Case {
        std::optional<std::string> name;
        const char* first;
        const char* last;
    } cases[] = {
        {std::string("Amina Demo"), "Amina", "Demo"},
        {std::string("Amina Ben Ali"), "Amina", "Ben Ali"},
        {std::string("Amina"), "Amina", "lastname"},
        {std::string(" Amina"), "User", "Amina"},
        {std::nullopt, "User", "lastname"},
    };
    for (const auto& c : cases) {
        const InvoiceNames names = invoiceNames(c.name);
        EXPECT_EQ(names.first, QString::fromUtf8(c.first));
        EXPECT_EQ(names.last, QString::fromUtf8(c.last));
    }
}

}  // namespace
}  // namespace selvo::ui
