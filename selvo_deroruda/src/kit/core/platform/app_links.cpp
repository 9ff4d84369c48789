#include "selvo_deroruda/src/kit/core/platform/app_links.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

AppLinks* AppLinks::of(const QObject* object)
{
    auto* scope = RootScope::of(object);
    return scope ? scope->holder<AppLinks>() : nullptr;
}

}  // namespace selvo::ui
