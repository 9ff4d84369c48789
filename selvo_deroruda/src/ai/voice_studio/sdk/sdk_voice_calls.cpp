// The voice-over studio's request through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/ai/voice_studio/voice_calls.h"

#include "selvo/selvo.h"

namespace selvo::ui::voice {

VoiceCallsRef sdkVoiceCalls()
{
    auto calls = std::make_shared<VoiceCalls>();
    calls->generateVoiceover = [](VoiceoverRequest request) { return sv.actions.generateVoiceover(std::move(request)); };
    return calls;
}

}  // namespace selvo::ui::voice
