#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// The one-time auth-code sign-in at "/auth/code": shows whose account the
// code belongs to and, once confirmed, signs in with it and goes on to
// `redirect` ("/stores" when empty). A code is offered at most once per run.
[[nodiscard]] QWidget* createAuthCodeAutoLoginView(const QString& authCode, std::optional<QString> redirect,
                                                   QWidget* parent = nullptr);

// Forgets the codes confirmed in this run (tests).
void resetAttemptedAuthCodes();

}  // namespace selvo::ui
