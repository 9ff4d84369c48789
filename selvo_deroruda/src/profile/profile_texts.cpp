#include "selvo_deroruda/src/profile/profile_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/core/root_scope.h"

namespace selvo::ui {

const i18n::Translations& profileTexts(const QObject* object)
{
    if (const RootScope* scope = RootScope::of(object); scope && scope->translations())
        return scope->translations()->current();
    static const i18n::TranslationRoots fallback;
    return fallback.arabic();
}

std::optional<User> sessionUserOf(const AuthStatePtr& state)
{
    if (!state || !state->response())
        return std::nullopt;
    return state->response()->user;
}

}  // namespace selvo::ui
