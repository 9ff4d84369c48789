#pragma once

#include <QWidget>

namespace selvo::ui::voice {

class VoiceStudioState;

// The History tab: running tasks then the entries, newest first, painted in
// one list; the empty state when there is nothing.
QWidget* createVoiceHistoryTab(VoiceStudioState* state, QWidget* parent = nullptr);

}  // namespace selvo::ui::voice
