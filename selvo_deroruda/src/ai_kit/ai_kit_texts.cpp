#include "selvo_deroruda/src/ai_kit/ai_kit_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/core/root_scope.h"

namespace selvo::ui {

const i18n::Translations& aiKitTranslations(const QObject* context)
{
    if (const RootScope* scope = RootScope::of(context); scope && scope->translations())
        return scope->translations()->current();
    static const i18n::TranslationRoots fallback;
    return fallback.arabic();
}

}  // namespace selvo::ui
