// Pop-up menus open inside the window they belong to.

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <gtest/gtest.h>

#include <QMenu>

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

}  // namespace
}  // namespace selvo::ui::testing
