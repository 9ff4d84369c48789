#pragma once

#include <QString>

class QWidget;

namespace selvo::ui {

enum class AuthForm { signin, signup };

// The form of the /auth screen for its `form` query value: "signup" gives the
// sign-up form, anything else (or none) the sign-in form.
[[nodiscard]] AuthForm authFormFromQuery(const QString& form);

// The /auth screen. Reaches AuthBloc, Navigation, UrlLauncher, AppLinks and
// the push service through the root scope of `parent`'s window.
QWidget* createAuthView(AuthForm form, QWidget* parent = nullptr);

// Asks the merchant to confirm signing out; on confirmation opens the
// sign-out screen above the current page (createLogoutView in a full-window
// overlay entry of the root view, closed by its Cancel or back button).
void showConfirmLogoutDialog(QWidget* context);

// The sign-out screen: revokes the push token, clears the signed-in
// preferences, signs out, then clears AuthBloc and goes to "/".
QWidget* createLogoutView(QWidget* parent = nullptr);

}  // namespace selvo::ui
