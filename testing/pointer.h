#pragma once

// The pointer of a test: QTest's clicks on widgets leave it where it was.

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace selvo::testing {

// Moves the pointer onto `at` in `widget`, as a hand does before it presses: a
// menu takes no press where the pointer stood when it opened, and none at all
// while no pointer was ever seen (Qt 6.8). Delivered at once: nothing queued
// runs before the click that follows.
inline void pointAt(QWidget* widget, QPoint at)
{
    QWindow* handle = widget->window()->windowHandle();
    if (!handle)
        return;
    const QPoint local = widget->mapTo(widget->window(), at);
    qt_handleMouseEvent(handle, local, handle->mapToGlobal(local), QTestPrivate::qtestMouseButtons, Qt::NoButton,
                        QEvent::MouseMove, {}, ++QTest::lastMouseTimestamp);
}

// Clicks `at` in `widget` with the pointer moved there first, as a merchant's is.
inline void clickAt(QWidget* widget, QPoint at)
{
    pointAt(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

}  // namespace selvo::testing
