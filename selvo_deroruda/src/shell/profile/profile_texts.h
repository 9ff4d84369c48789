#pragma once

#include "selvo_deroruda/src/shell/auth/auth_state.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <optional>

class QObject;

namespace selvo::i18n {
class Translations;
class TranslationsAppAuthUserProfileAr;
}

namespace selvo::ui {

// The translation tree of the scope above `object` (the application's outside a scope).
[[nodiscard]] const i18n::Translations& profileTexts(const QObject* object);
using ProfileSection = i18n::TranslationsAppAuthUserProfileAr;
// One text of the profile's section, as a Wording.
[[nodiscard]] Wording profileText(const QString& (ProfileSection::*text)() const);
// The user of a state's session, whatever the state's kind; none without one.
[[nodiscard]] std::optional<User> sessionUserOf(const AuthStatePtr& state);

}  // namespace selvo::ui
