#include "selvo_deroruda/src/shell/profile/profile_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

const i18n::Translations& profileTexts(const QObject* object)
{
    return RootScope::translationsOf(object);
}

std::optional<User> sessionUserOf(const AuthStatePtr& state)
{
    if (!state || !state->response())
        return std::nullopt;
    return state->response()->user;
}

}  // namespace selvo::ui
