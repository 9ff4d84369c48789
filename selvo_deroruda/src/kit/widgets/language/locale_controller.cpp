#include "selvo_deroruda/src/kit/widgets/language/locale_controller.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

LocaleController* LocaleController::of(const QObject* object)
{
    RootScope* scope = RootScope::of(object);
    return scope ? scope->holder<LocaleController>() : nullptr;
}

}  // namespace selvo::ui
