#pragma once

#include <QString>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The dinar as every amount of the application names it, in the language of
// `texts` ("DZD", "DA", "دج"). A store's own amounts take its currency's symbol
// (`getCurrencySymbol`), with this one standing in for a store that has none.
[[nodiscard]] const QString& dinarSymbol(const i18n::Translations& texts);
// An amount of dinars, its digits already written: "1,500 DZD", "1 500 DA", "1500 دج".
[[nodiscard]] QString dinarsText(const QString& amount, const i18n::Translations& texts);

}  // namespace selvo::ui
