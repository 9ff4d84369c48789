#pragma once

// The server request of the voice-over studio, handed in by the route;
// `sdkVoiceCalls` sends it through the SDK.

#include "selvo/actions/action_results.h"
#include "selvo/actions/actions.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace selvo::ui::voice {

// The request returns its task; the function object is not needed once it
// has returned.
struct VoiceCalls final {
    std::function<QCoro::Task<VoiceoverResult>(VoiceoverRequest request)> generateVoiceover;
};

using VoiceCallsRef = std::shared_ptr<const VoiceCalls>;

[[nodiscard]] VoiceCallsRef sdkVoiceCalls();

}  // namespace selvo::ui::voice
