#pragma once

#include <QString>

#include <optional>

namespace selvo::ui {

// The rules of the auth forms, each giving the first failing rule's text or
// nothing. One password rule and one e-mail limit serve sign-in, reset and
// sign-up, so every account that can be created can also sign in.
inline constexpr int kPasswordMinLength = 8;
inline constexpr int kPasswordMaxLength = 32;
inline constexpr int kEmailMaxLength = 255;
inline constexpr int kNameMaxLength = 32;
inline constexpr int kPhoneMaxLength = 10;

[[nodiscard]] std::optional<QString> validateRequired(const QString& value);
[[nodiscard]] std::optional<QString> validateEmail(const QString& value);
[[nodiscard]] std::optional<QString> validatePassword(const QString& value);
[[nodiscard]] std::optional<QString> validateName(const QString& value);
[[nodiscard]] std::optional<QString> validatePhone(const QString& value);

}  // namespace selvo::ui
