#pragma once

#include <QString>

#include <optional>

namespace selvo::i18n {
class TranslationsGValidatorsAr;
}

namespace selvo::ui {

using ValidatorTexts = i18n::TranslationsGValidatorsAr;

// The rules of the auth forms, each giving the first failing rule's text or
// nothing. One password rule and one e-mail limit serve sign-in, reset and
// sign-up, so every account that can be created can also sign in. The texts
// are the window's (`g.validators`).
inline constexpr int kPasswordMinLength = 8;
inline constexpr int kPasswordMaxLength = 32;
inline constexpr int kEmailMaxLength = 255;
inline constexpr int kNameMaxLength = 32;
inline constexpr int kPhoneMaxLength = 10;

[[nodiscard]] std::optional<QString> validateRequired(const QString& value, const ValidatorTexts& texts);
[[nodiscard]] std::optional<QString> validateEmail(const QString& value, const ValidatorTexts& texts);
[[nodiscard]] std::optional<QString> validatePassword(const QString& value, const ValidatorTexts& texts);
[[nodiscard]] std::optional<QString> validateName(const QString& value, const ValidatorTexts& texts);
[[nodiscard]] std::optional<QString> validatePhone(const QString& value, const ValidatorTexts& texts);

}  // namespace selvo::ui
