#pragma once

#include "selvo/core/json.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_calls.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_composition.h"

class QWidget;

namespace selvo::ui::voice {

class VoiceStudioState;

// The route's extras (`initialPrompt`, `initialStoreId`, `initialStoreName`,
// `initialProductId`, `initialProductName`) read from a JSON object; each
// absent when missing or not text.
[[nodiscard]] VoiceGenStart voiceGenStartFromExtra(const Json& extra);

// The voice-over studio of /tools/voiceGen: History and Generate tabs over a
// state of its own.
QWidget* createVoiceGenView(VoiceGenStart start, VoiceCallsRef calls, QWidget* parent = nullptr);
// The state of a view made by createVoiceGenView (tests).
[[nodiscard]] VoiceStudioState* voiceStudioStateOf(QWidget* view);

}  // namespace selvo::ui::voice
