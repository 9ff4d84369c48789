#pragma once

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/window_motion.h"
#include "testing/run_task.h"

#include <QWidget>

namespace selvo::ui::testing {

// Whether an animation of the kit runs in a shown part of the window.
inline bool animating()
{
    return animatesIn(AppFixture::window.get());
}

// Waits until the window's animations have run out, at most `timeoutMs` (a
// looping one, a spinner, holds it that long), then lets the last frame paint.
inline void settle(int timeoutMs)
{
    selvo::testing::waitUntil([] { return !animating(); }, timeoutMs);
    selvo::testing::spinOnce();
}

}  // namespace selvo::ui::testing
