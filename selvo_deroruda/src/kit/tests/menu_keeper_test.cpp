// Pop-up menus open inside the window they belong to, and run what a click picks.

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "testing/pointer.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QMenu>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

using MenuKeeperTest = KitFixture;

// Qt keeps a menu on the screen only: one opened near the window's corner
// (the orders funnel's menu at 1280 x 720) hung past the window's bottom.
// The root scope keeps every menu inside.
TEST_F(MenuKeeperTest, AMenuOpenedNearTheWindowsCornerStaysInside)
{
    window->setGeometry(0, 0, 600, 400);
    settle();
    const QRect inside = window->geometry();
    for (const QPoint at : {QPoint(560, 360), QPoint(20, 380), QPoint(590, 10)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        QMenu menu(window.get());
        for (int i = 0; i < 10; ++i)
            menu.addAction(QStringLiteral("Delivery Service Filter %1").arg(i));
        menu.popup(window->mapToGlobal(at));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return menu.isVisible(); }, 2000));
        EXPECT_TRUE(inside.contains(menu.geometry())) << menu.geometry().x() << "," << menu.geometry().y() << " "
                                                      << menu.width() << "x" << menu.height();
        menu.close();
    }
    // One that fits where it opens is left where it opens.
    QMenu small(window.get());
    small.addAction(QStringLiteral("Sync Orders"));
    const QPoint at = window->mapToGlobal(QPoint(100, 100));
    small.popup(at);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return small.isVisible(); }, 2000));
    EXPECT_EQ(small.geometry().topLeft(), at);
}

// A row's menu opened from the keys a second time lands where it was, under
// the pointer left on the entry clicked the first time: Qt took the click
// there for one that closes the menu, and "Copy product" opened nothing.
TEST_F(MenuKeeperTest, AMenuTheKeysOpenedRunsTheEntryUnderAStillPointer)
{
    window->setGeometry(0, 0, 600, 400);
    auto* button = new QPushButton(QStringLiteral("More"), window.get());
    button->setGeometry(40, 40, 120, 32);
    QMenu menu(window.get());
    int copies = 0;
    menu.addAction(QStringLiteral("Copy product"), [&copies] { ++copies; });
    menu.addAction(QStringLiteral("Delete"));
    opensMenuUnder(button, &menu);
    settle();
    // The pointer moved there as a hand moves it (Qt reads it from the cursor or the last move, by version).
    const auto clickAt = [](QWidget* widget, QPoint at) {
        QCursor::setPos(widget->mapToGlobal(at));
        selvo::testing::clickAt(widget, at);
    };
    const auto openByKeys = [&] {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        return selvo::testing::waitUntil([&] { return menu.isVisible(); }, 2000);
    };
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(openByKeys());
        clickAt(&menu, menu.actionGeometry(menu.actions().first()).center());
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return copies == time; }, 2000)) << copies;
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return !menu.isVisible(); }, 2000));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
