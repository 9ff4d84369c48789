#pragma once

#include <QRect>
#include <QWidget>

#include <optional>

namespace selvo::ui::voice {

class VoiceStudioState;

// The History tab: running tasks then the entries, newest first, painted in
// one list; the empty state when there is nothing.
QWidget* createVoiceHistoryTab(VoiceStudioState* state, QWidget* parent = nullptr);

// Where the tab's painted list (`voiceHistoryList`) shows the share button of
// its newest stored voice-over, in the list's coordinates; none without one.
[[nodiscard]] std::optional<QRect> voiceHistoryShareRect(const QWidget* list);

}  // namespace selvo::ui::voice
