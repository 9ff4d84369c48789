#pragma once

// The rules the languages, currencies and countries pages share with their
// embeddable editors, apart from any widget.

#include "selvo/reference/country.h"
#include "selvo/reference/currency.h"
#include "selvo/stores/store_configs.h"
#include "selvo/stores/store_language_config.h"
#include "selvo/stores/store_update.h"

#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui::store_settings {

using LanguageList = std::vector<StoreLanguageConfig>;

// The 24 offered languages, in their fixed order (right to left: ar, ur, fa, he).
[[nodiscard]] const LanguageList& offeredLanguages();
// The offered languages whose code is not in `working`, in table order.
[[nodiscard]] LanguageList languagesToOffer(const LanguageList& working);
// The sheet's search: all for an empty text; else those whose code, English
// or native name, lower-cased, contains the lower-cased text (not trimmed).
[[nodiscard]] LanguageList matchingLanguages(const LanguageList& offered, const QString& search);

// The working list and its default.
struct LanguageChoice {
    LanguageList languages;
    std::optional<std::string> defaultLanguage;
    bool operator==(const LanguageChoice&) const = default;
};
// Appended at the end; it becomes the default when there is none.
[[nodiscard]] LanguageChoice withLanguageAdded(LanguageChoice choice, StoreLanguageConfig language);
// Every language of the code leaves; a removed default passes to the first
// remaining language, or to none.
[[nodiscard]] LanguageChoice withLanguageRemoved(LanguageChoice choice, const std::string& code);
// False when languages are listed without a default ("Please select a default language").
[[nodiscard]] bool canSaveLanguages(const LanguageChoice& choice);
// The working list once the store's own list went from `base` (what it was
// taken from) to `theirs`: see mergedChoice below.
[[nodiscard]] LanguageChoice mergedChoice(const LanguageChoice& base, const LanguageChoice& mine,
                                          const LanguageChoice& theirs);
// The update: the base configs (the empty record without any) with the
// languages and default replaced; every other key as stored.
[[nodiscard]] StoreUpdate languagesUpdate(const std::optional<StoreConfigs>& base, const LanguageChoice& choice);

// A custom language from the dialog's texts: the code trimmed and lower-cased,
// the names trimmed. The code is data only (never a path or a format).
enum class CustomLanguageError { emptyField, alreadyAdded };
struct CustomLanguage {
    std::optional<StoreLanguageConfig> language;
    std::optional<CustomLanguageError> error;
};
[[nodiscard]] CustomLanguage customLanguage(const QString& code, const QString& name, const QString& nativeName,
                                            bool rtl, const LanguageList& working);

// A working set of currency or country codes (insertion order, no repeats)
// and its default.
struct CodeChoice {
    std::vector<std::string> codes;
    std::optional<std::string> defaultCode;
    bool operator==(const CodeChoice&) const = default;
};
// The codes of a stored list in stored order, repeats dropped, and its default.
[[nodiscard]] CodeChoice currencyChoiceOf(const std::optional<StoreConfigs>& configs);
[[nodiscard]] CodeChoice countryChoiceOf(const std::optional<StoreConfigs>& configs);
// Appended unless present; it becomes the default when there is none.
[[nodiscard]] CodeChoice withCodeAdded(CodeChoice choice, const std::string& code);
// The code leaves; a removed default passes to the first remaining code, or to none.
[[nodiscard]] CodeChoice withCodeRemoved(CodeChoice choice, const std::string& code);
// The working set once the store's own set went from `base` (what it was taken
// from) to `theirs`, written elsewhere: `theirs` without the codes removed here
// and with those added here at the end; the default chosen here, else theirs
// (the first code when it left). Unchanged here: `theirs` as it is.
[[nodiscard]] CodeChoice mergedChoice(const CodeChoice& base, const CodeChoice& mine, const CodeChoice& theirs);
// A working choice that follows its store: `theirs` as it is the first time
// (`taken` none), later merged with what was changed here since (mergedChoice);
// `taken` becomes `theirs`.
template <typename Choice>
void followStore(Choice& working, std::optional<Choice>& taken, const Choice& theirs)
{
    if (taken && *taken == theirs)
        return;
    working = taken ? mergedChoice(*taken, working, theirs) : theirs;
    taken = theirs;
}
// What a save sends over the store's `theirs` as it is when the write leaves.
template <typename Choice>
[[nodiscard]] Choice choiceOver(const Choice& working, const std::optional<Choice>& taken, const Choice& theirs)
{
    return taken ? mergedChoice(*taken, working, theirs) : working;
}
// How many of the codes name an entry of the reference codes: an editor offers
// Delete only while at least two do, so the last shown entry never goes.
[[nodiscard]] std::size_t resolvedCount(const std::vector<std::string>& codes, const std::vector<std::string>& reference);

// The store currencies rebuilt from the reference list: its order, only the
// selected codes, the symbol falling back to the code, precision = decimals,
// the rate as listed.
[[nodiscard]] List<StoreCurrencyConfig> storeCurrencies(const std::vector<Currency>& reference,
                                                       const std::vector<std::string>& selected);
// Why the currencies may not be saved: nothing rebuilt (never an empty list,
// "Please select at least one currency"), or a default missing from the
// rebuilt list ("Please select a default currency").
enum class CurrencySaveError { noCurrency, noDefault };
[[nodiscard]] std::optional<CurrencySaveError> currencySaveError(const List<StoreCurrencyConfig>& rebuilt,
                                                                const std::optional<std::string>& defaultCode);
[[nodiscard]] StoreUpdate currenciesUpdate(const std::optional<StoreConfigs>& base, List<StoreCurrencyConfig> currencies,
                                           const std::optional<std::string>& defaultCode);

// The store countries rebuilt from the reference list: its order, only the
// selected codes, the native name taken from the name.
[[nodiscard]] List<StoreCountryConfig> storeCountries(const std::vector<Country>& reference,
                                                     const std::vector<std::string>& selected);
// False when countries are listed without a default ("Please select a default country").
[[nodiscard]] bool canSaveCountries(const CodeChoice& choice);
[[nodiscard]] StoreUpdate countriesUpdate(const std::optional<StoreConfigs>& base, List<StoreCountryConfig> countries,
                                          const std::optional<std::string>& defaultCode);

// The flag emoji of a two-letter country code ("dz" and "DZ": the regional
// indicators D and Z); the white flag for any other length.
[[nodiscard]] QString countryFlag(const QString& code);

}  // namespace selvo::ui::store_settings
