#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include <QMenu>
#include <QRect>
#include <QWidget>

#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

namespace selvo::ui::testing {

// Whether `menu` opened from `anchor`'s start edge: its left edge on the
// anchor's left to right, its right edge on the anchor's right to left (above
// or below it, as the window leaves room), kept the pop-up margin inside the
// window when the anchor stands nearer its side than that.
inline ::testing::AssertionResult opensFromStartEdge(const QMenu* menu, const QWidget* anchor)
{
    const QRect under(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect placed = menu->geometry();
    const bool rtl = anchor->isRightToLeft();
    const QRect window(anchor->window()->mapToGlobal(QPoint(0, 0)), anchor->window()->size());
    const int margin = selvo::ui::kMenuWindowMargin;
    if (rtl ? placed.right() == std::min(under.right(), window.right() - margin)
            : placed.left() == std::max(under.left(), window.left() + margin))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the menu at " << placed.x() << "," << placed.y() << " " << placed.width()
                                         << "x" << placed.height() << " under the control at " << under.x() << ","
                                         << under.y() << " " << under.width() << "x" << under.height()
                                         << (rtl ? ", right to left" : "");
}

}  // namespace selvo::ui::testing
