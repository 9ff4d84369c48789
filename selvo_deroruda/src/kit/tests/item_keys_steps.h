#pragma once

// Steps of the tests of a painted list's keys: reaching an item from the keys,
// taking the mark away as a click elsewhere does, and whether an item is in
// sight.

#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <functional>

namespace selvo::ui::testing {

// A way a list comes to hold the focus with no item shown as current (`leave`
// brings it there), the key then pressed twice, and the item current.
struct UnseenCurrent {
    const char* what;
    Qt::Key key;
    std::function<void()> leave;
    int current;
};

// Focuses `list` by the code in its active window, then Home and `steps`
// presses of `step`: the keys put the list on an item, its mark showing.
inline ::testing::AssertionResult walkFromTheKeys(QWidget* list, int steps, Qt::Key step)
{
    installFocusRing(qApp);  // a test of a list alone: no app made it yet
    QWidget* window = list->window();
    window->activateWindow();  // a menu closed leaves none active here
    if (!selvo::testing::waitUntil([&] { return QApplication::activeWindow() == window; }))
        return ::testing::AssertionFailure() << "the window is not active";
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(list, step);
    if (!showsFocusMark(list))
        return ::testing::AssertionFailure() << "no mark after the keys";
    return ::testing::AssertionSuccess();
}

// A click on the window's own background: the mark goes, the focus stays.
inline void clickAside(QWidget* window)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(1, 1));
    QCoreApplication::processEvents();
}

// Whether half of `item`, in `paintedOn`'s coordinates, shows in `room` (a
// scroll area's viewport).
[[nodiscard]] inline bool halfInView(const QWidget* paintedOn, const QRect& item, const QWidget* room)
{
    const QRect at = item.translated(paintedOn->mapTo(room, QPoint(0, 0)));
    return (room->rect() & at).height() * 2 >= at.height();
}

}  // namespace selvo::ui::testing
