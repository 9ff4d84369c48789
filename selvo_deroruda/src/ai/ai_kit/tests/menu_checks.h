#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <QRect>
#include <QWidget>

namespace selvo::ui::testing {

// Whether `menu` opened from `anchor`'s start edge: its left edge on the
// anchor's left to right, its right edge on the anchor's right to left (above
// or below it, as the window leaves room).
inline ::testing::AssertionResult opensFromStartEdge(const QMenu* menu, const QWidget* anchor)
{
    const QRect under(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect placed = menu->geometry();
    const bool rtl = anchor->isRightToLeft();
    if (rtl ? placed.right() == under.right() : placed.left() == under.left())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the menu at " << placed.x() << "," << placed.y() << " " << placed.width()
                                         << "x" << placed.height() << " under the control at " << under.x() << ","
                                         << under.y() << " " << under.width() << "x" << under.height()
                                         << (rtl ? ", right to left" : "");
}

}  // namespace selvo::ui::testing
