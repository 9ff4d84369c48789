#include "selvo_deroruda/src/kit/core/platform/feedback_entry.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

FeedbackEntry* FeedbackEntry::of(const QObject* object)
{
    auto* scope = RootScope::of(object);
    return scope ? scope->holder<FeedbackEntry>() : nullptr;
}

}  // namespace selvo::ui
