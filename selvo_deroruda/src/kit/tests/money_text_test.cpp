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

}  // namespace
}  // namespace selvo::ui
