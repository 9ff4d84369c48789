#include "selvo_deroruda/src/kit/core/built_from.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

namespace selvo::ui {

ViewLook viewLookOf(const QWidget* view)
{
    const Theme& theme = RootScope::themeOf(view);
    return {&RootScope::translationsOf(view), theme.seed.rgba(), theme.isDark(), theme.baseFamily};
}

}  // namespace selvo::ui
