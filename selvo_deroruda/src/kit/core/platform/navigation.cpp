#include "selvo_deroruda/src/kit/core/platform/navigation.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

Navigation* Navigation::of(const QObject* object)
{
    auto* scope = RootScope::of(object);
    return scope ? scope->holder<Navigation>() : nullptr;
}

}  // namespace selvo::ui
