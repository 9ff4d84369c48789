#pragma once

#include "selvo_deroruda/src/shell/auth/auth_state.h"

#include <optional>

class QObject;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The translation tree of the scope above `object` (the application's outside a scope).
[[nodiscard]] const i18n::Translations& profileTexts(const QObject* object);
// The user of a state's session, whatever the state's kind; none without one.
[[nodiscard]] std::optional<User> sessionUserOf(const AuthStatePtr& state);

}  // namespace selvo::ui
