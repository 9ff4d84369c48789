#pragma once

#include <QString>

#include <optional>
#include <string>

namespace selvo {
struct StoreConfigs;
}

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The dinar as every amount of the application names it, in the language of
// `texts` ("DA" in English and French, "دج" in Arabic). A store's own amounts
// take its currency's symbol (`getCurrencySymbol`), this one standing in for a
// store that has none.
[[nodiscard]] const QString& dinarSymbol(const i18n::Translations& texts);
// An amount of dinars, its digits already written: "1,500 DA", "1500 دج".
[[nodiscard]] QString dinarsText(const QString& amount, const i18n::Translations& texts);
// A whole number of dinars (halves away from zero), its digits grouped as the
// language of `texts` writes them: "12,500", "12 500", "12.500".
[[nodiscard]] QString dinarsDigits(double amount, const i18n::Translations& texts);
// Such an amount with the dinar after it: "12,500 DA", "12 500 DA", "12.500 دج".
[[nodiscard]] QString dinarsText(double amount, const i18n::Translations& texts);
// An amount grouped as dinarsDigits, its cents kept when it has any: "12.5",
// "1,250.75", "1 250,75", "1.250,75".
[[nodiscard]] QString dinarsDecimalDigits(double amount, const i18n::Translations& texts);
// A currency an answer names by its code ("DZD", "USD"): the dinar as above, another by its code.
[[nodiscard]] QString currencyShown(const std::string& code, const i18n::Translations& texts);
// The symbol of a currency a record gives with its code (a store's, the platform's list):
// the dinar's as above whatever symbol the record holds, another's as given, else its code.
[[nodiscard]] QString currencySymbolShown(const std::string& code, const std::string& symbol,
                                          const i18n::Translations& texts);
// The name of a currency a record gives with its code: a code our tables know
// (rows keyed by the code in lower case) named in the language of `texts`,
// another by the name given, else its code.
[[nodiscard]] QString currencyNameShown(const std::string& code, const std::string& name,
                                        const i18n::Translations& texts);
// The symbol of a store's selected currency so; empty for a store without one.
[[nodiscard]] QString storeCurrencySymbol(const std::optional<StoreConfigs>& configs, const i18n::Translations& texts);

}  // namespace selvo::ui
