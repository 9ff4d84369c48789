#pragma once

#include <QString>

#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Both accept an empty value (a required check comes first) and otherwise
// answer the slug message of `texts` when the value does not fit.
[[nodiscard]] std::optional<QString> slugValidator(const i18n::Translations& texts, const std::optional<QString>& value);
[[nodiscard]] std::optional<QString> domainValidator(const i18n::Translations& texts, const std::optional<QString>& value);

// "P-" and 8 random capital letters or digits; uniqueness is not checked.
[[nodiscard]] QString skug();

}  // namespace selvo::ui
