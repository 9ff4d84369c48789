#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

// Every amount names the dinar with one word per language, after the amount: a
// price, a balance and a generation's cost read alike ("DZD" beside "DA" was seen).
TEST(MoneyText, OneDinarPerLanguageAfterTheAmount)
{
    const struct {
        Language language;
        const char* symbol;
    } cases[] = {{Language::en, "DA"}, {Language::fr, "DA"}, {Language::ar, "دج"}};
    for (const auto& c : cases) {
        const i18n::Translations& texts = selvo::testing::textsIn(c.language);
        EXPECT_EQ(dinarSymbol(texts), QString::fromUtf8(c.symbol));
        EXPECT_EQ(dinarsText(QStringLiteral("1,500"), texts), QStringLiteral("1,500 ") + QString::fromUtf8(c.symbol));
        // A balance or a deposit names its currency by code: the dinar's reads the same.
        EXPECT_EQ(currencyShown("DZD", texts), QString::fromUtf8(c.symbol));
        EXPECT_EQ(currencyShown("", texts), QString::fromUtf8(c.symbol));
        EXPECT_EQ(currencyShown("USD", texts), QStringLiteral("USD"));
        // A record's own symbol: the dinar's "DA" reads as the language names it.
        EXPECT_EQ(currencySymbolShown("DZD", "DA", texts), QString::fromUtf8(c.symbol));
        EXPECT_EQ(currencySymbolShown("EUR", "€", texts), QStringLiteral("€"));
        EXPECT_EQ(currencySymbolShown("EUR", "", texts), QStringLiteral("EUR"));
    }
}

// An amount in a language and how a step writes it.
struct AmountCase {
    double amount;
    Language language;
    QString shown;
};
const QString nnbsp(QChar(0x202F));

// Digits grouped as each language writes them, with a space before the dinar,
// whatever screen writes the amount (a badge's "12500 DA" beside "392,200 DA" was seen).
TEST(MoneyText, WholeDinarsGroupedAsTheLanguageWrites)
{
    const AmountCase cases[] = {
        {12500, Language::en, QStringLiteral("12,500 DA")},
        {12500, Language::fr, QStringLiteral("12") + nnbsp + QStringLiteral("500 DA")},
        {12500, Language::ar, QStringLiteral("12.500 دج")},
        {392200, Language::en, QStringLiteral("392,200 DA")},
        {1234567, Language::fr, QStringLiteral("1") + nnbsp + QStringLiteral("234") + nnbsp + QStringLiteral("567 DA")},
        {999, Language::ar, QStringLiteral("999 دج")},
        {0, Language::en, QStringLiteral("0 DA")},
        {1500.5, Language::en, QStringLiteral("1,501 DA")},   // halves away from zero
        {1500.4, Language::ar, QStringLiteral("1.500 دج")},
        {-2500.5, Language::en, QStringLiteral("-2,501 DA")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dinarsText(c.amount, selvo::testing::textsIn(c.language)), c.shown) << c.amount;
}

// A price or a rate with cents keeps them, grouped and pointed as the language
// writes them; a whole amount reads as the whole-dinar step writes it.
TEST(MoneyText, DecimalDinarsKeepTheirCents)
{
    const AmountCase cases[] = {
        {12.5, Language::en, QStringLiteral("12.5")},
        {12.5, Language::fr, QStringLiteral("12,5")},
        {12.5, Language::ar, QStringLiteral("12,5")},
        {1250.75, Language::en, QStringLiteral("1,250.75")},
        {1250.75, Language::fr, QStringLiteral("1") + nnbsp + QStringLiteral("250,75")},
        {1250.75, Language::ar, QStringLiteral("1.250,75")},
        {2500, Language::en, QStringLiteral("2,500")},
        {2500.004, Language::fr, QStringLiteral("2") + nnbsp + QStringLiteral("500")},  // under a cent
        {1999.999, Language::en, QStringLiteral("2,000")},
        {-0.25, Language::en, QStringLiteral("-0.25")},
        {0, Language::ar, QStringLiteral("0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dinarsDecimalDigits(c.amount, selvo::testing::textsIn(c.language)), c.shown) << c.amount;
}

}  // namespace
}  // namespace selvo::ui
