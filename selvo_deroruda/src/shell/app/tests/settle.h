#pragma once

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "testing/run_task.h"

#include <QWidget>

namespace selvo::ui::testing {

// Whether an animation of the kit runs in a shown part of the window: an
// entrance, a page's transition, a slide, a panel going. The glowing edges'
// endless turn does not count.
inline bool animating()
{
    for (const Animation* animation : AppFixture::window->findChildren<Animation*>()) {
        if (!animation->isRunning())
            continue;
        const QObject* owner = animation->parent();
        while (owner && !owner->isWidgetType())
            owner = owner->parent();
        if (owner && (owner->inherits("selvo::ui::NiceContainer") || owner->inherits("selvo::ui::NiceMask")))
            continue;
        if (!owner || static_cast<const QWidget*>(owner)->isVisible())
            return true;
    }
    return false;
}

// Waits until the window's animations have run out, at most `timeoutMs` (a
// looping one, a spinner, holds it that long), then lets the last frame paint.
inline void settle(int timeoutMs)
{
    selvo::testing::waitUntil([] { return !animating(); }, timeoutMs);
    selvo::testing::spinOnce();
}

}  // namespace selvo::ui::testing
