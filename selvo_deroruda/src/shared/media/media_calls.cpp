#include "selvo_deroruda/src/shared/media/media_calls.h"

#include "selvo_deroruda/src/kit/core/scope_calls.h"

namespace selvo::ui {

MediaCallsRef mediaCallsOf(const QObject* object)
{
    MediaCallsRef calls = scopeCalls<MediaCalls>(object);
    return calls ? calls : sdkMediaCalls();
}

}  // namespace selvo::ui
