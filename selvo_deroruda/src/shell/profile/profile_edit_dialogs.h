#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {

class Route;

// Saves one typed value; completes once the server accepted it, fails with the request's error.
using ProfileSaveAction = std::function<QCoro::Task<>(QString value)>;
using PasswordSaveAction = std::function<QCoro::Task<>(QString oldPassword, QString newPassword)>;

enum class ProfileField { name, email, phone };

// The single-field edit dialogs of the profile screen. They stay open after a
// save, showing the outcome in a status card and a snack bar.
Route* showEditFieldDialog(QWidget* context, ProfileField field, std::optional<QString> initial, ProfileSaveAction save);
Route* showChangePasswordDialog(QWidget* context, PasswordSaveAction save);

// Longest accepted text per field (the e-mail as long as sign-up accepts).
[[nodiscard]] int maximumLength(ProfileField field);

}  // namespace selvo::ui
