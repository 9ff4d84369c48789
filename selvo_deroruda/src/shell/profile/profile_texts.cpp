#include "selvo_deroruda/src/shell/profile/profile_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

const i18n::Translations& profileTexts(const QObject* object)
{
    return RootScope::translationsOf(object);
}

Wording profileText(const QString& (ProfileSection::*text)() const)
{
    return sectionText([](const i18n::Translations& t) -> const auto& { return t.app().auth().user().profile(); }, text);
}

std::optional<User> sessionUserOf(const AuthStatePtr& state)
{
    if (!state || !state->response())
        return std::nullopt;
    return state->response()->user;
}

}  // namespace selvo::ui
