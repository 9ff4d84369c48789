#pragma once

#include <chrono>

class QWidget;

namespace selvo::ui {

class Clock;

// Replaces `outgoing` by `incoming` (both children of one widget): a picture of
// the old content fades out (ease-in cubic) while the new one fades in
// (ease-out cubic) over `duration` on `clock`. `outgoing` is hidden at once and
// deleted later, since it may hold the button whose press changed the content.
void crossFade(QWidget* outgoing, QWidget* incoming, Clock* clock, std::chrono::milliseconds duration);

}  // namespace selvo::ui
