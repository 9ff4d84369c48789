#pragma once

// A send whose answer was lost where the platform keeps nothing to look for
// (a webhook's registration, a pixel's event, an AI run answered at once): the
// screen keeps what the merchant gave and tells plainly that it may have gone
// through, a warning with nothing to press, so that sending it again is the
// merchant's own choice and never a retry the screen offers. Such a failure
// is one that answerLost (the SDK's) tells.

#include "selvo/core/answer_lost.h"
#include "selvo_deroruda/src/kit/core/wording.h"

class QWidget;

namespace selvo::ui {

// "No answer came back: this may have gone through. …", in the language it is read in.
[[nodiscard]] Wording mayHaveGoneThroughWording();

// The warning bar that tells it, over `context`.
void showMayHaveGoneThrough(QWidget* context);

}  // namespace selvo::ui
