#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"

#include <QWidget>

namespace selvo::ui::testing {

// Whether an animation of the kit runs in a shown part of `window`: an
// entrance, a page's transition, a slide, a panel going (one that has left the
// overlay's list but still shows among them). The glowing edges' endless turn
// does not count.
inline bool animatesIn(const QWidget* window)
{
    for (const Animation* animation : window->findChildren<Animation*>()) {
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

}  // namespace selvo::ui::testing
