#include "selvo_deroruda/src/ai/ai_kit/ai_kit_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

const i18n::Translations& aiKitTranslations(const QObject* context)
{
    return RootScope::translationsOf(context);
}

}  // namespace selvo::ui
