#pragma once

// The rules the languages, currencies and countries pages share with their
// embeddable editors, apart from any widget.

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

// The flag emoji of a two-letter country code ("dz" and "DZ": the regional
// indicators D and Z); the white flag for any other length.
[[nodiscard]] QString countryFlag(const QString& code);

}  // namespace selvo::ui::store_settings
