// The switcher's menu panel belongs to the switcher from the start: a switcher
// made and dropped before it is ever shown (the app bar's compact one) takes
// its panel with it.
#include "selvo_deroruda/src/shell/dashboard/store_switcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include <memory>

namespace selvo::ui {
namespace {

QList<QWidget*> switcherPanels()
{
    QList<QWidget*> panels;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("storeSwitcherMenu"))
            panels << widget;
    return panels;
}

TEST(StoreSwitcherPanel, GoesWithASwitcherNeverShown)
{
    for (const auto mode : {NavigationSidebarItemMode::square, NavigationSidebarItemMode::full}) {
        const QList<QWidget*> before = switcherPanels();
        auto switcher = std::make_unique<StoreSwitcher>(mode);
        QPointer<QWidget> panel;
        for (QWidget* widget : switcherPanels())
            if (!before.contains(widget))
                panel = widget;
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        switcher.reset();
        EXPECT_EQ(panel, nullptr) << "the panel outlived its switcher";
    }
}

}  // namespace
}  // namespace selvo::ui
