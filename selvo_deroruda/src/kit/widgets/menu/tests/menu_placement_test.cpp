#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include "testing/pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace selvo::ui {
namespace {

TEST(MenuPlacement, PanelRectangles)
{
    const QRect anchor(100, 50, 40, 20);  // right edge at x = 140, bottom at y = 70
    const QSize screen(1000, 800);
    struct Case {
        MenuAlignment alignment;
        Qt::LayoutDirection direction;
        QSize natural;
        QRect expected;
    } cases[] = {
        {MenuAlignment::bottomLeft, Qt::LeftToRight, {200, 100}, {100, 70, 200, 100}},
        // right to left: hangs under the anchor's right edge, grows from its top-right corner
        {MenuAlignment::bottomLeft, Qt::RightToLeft, {200, 100}, {-60, 70, 200, 100}},
        {MenuAlignment::bottomRight, Qt::LeftToRight, {200, 100}, {-60, 70, 200, 100}},
        {MenuAlignment::bottomRight, Qt::RightToLeft, {200, 100}, {100, 70, 200, 100}},
        {MenuAlignment::topLeft, Qt::LeftToRight, {200, 100}, {100, -50, 200, 100}},
        {MenuAlignment::bottomCentre, Qt::RightToLeft, {200, 100}, {20, 70, 200, 100}},
        // limited to 90 % by 80 % of the screen, not moved
        {MenuAlignment::bottomLeft, Qt::LeftToRight, {2000, 2000}, {100, 70, 900, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment) * 10 + int(c.direction));
        EXPECT_EQ(menuGeometry(anchor, c.natural, screen, c.alignment, c.direction), c.expected);
    }
    EXPECT_EQ(menuAnchoring(MenuAlignment::bottomLeft, Qt::RightToLeft),
              (MenuAnchoring{{1, 1}, {1, 0}}));
}

// A panel that would cross the window's edge moves in by what crosses, keeping
// its size; one larger than the window keeps its top-left corner inside.
TEST(MenuPlacement, KeptInsideTheWindow)
{
    const QSize window(1280, 720);
    struct Case {
        const char* name;
        QRect placed;
        QRect expected;
    } cases[] = {
        {"inside stays", {100, 70, 200, 300}, {100, 70, 200, 300}},
        {"past the bottom moves up", {280, 165, 240, 590}, {280, 130, 240, 590}},
        {"past the end moves back", {1100, 200, 300, 100}, {980, 200, 300, 100}},
        {"right to left past the start moves forward", {-60, 70, 200, 100}, {0, 70, 200, 100}},
        {"above the top moves down", {100, -50, 200, 100}, {100, 0, 200, 100}},
        {"larger than the window", {500, 300, 1400, 900}, {0, 0, 1400, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptInside(c.placed, window), c.expected);
    }
}

// A pop-up goes on the side of its anchor with room for it (the other side
// when only that one has room, or more of it), cut to that room, and keeps
// the margin from the window's edges: it covers its anchor nowhere.
TEST(MenuPlacement, APopUpGoesBesideItsAnchorInsideTheMargin)
{
    constexpr int m = kMenuWindowMargin;
    const QSize datePanel(360, 520);
    const QSize small(200, 150);
    struct Case {
        const char* name;
        QSize window;
        QRect anchor;
        QSize natural;
        MenuAlignment alignment;
        MenuPlace expected;
    } cases[] = {
        {"1024x600, chip at the top, cut to the room below", {1024, 600}, {100, 120, 120, 36}, datePanel,
         MenuAlignment::bottomLeft, {{100, 156, 360, 600 - m - 156}, MenuAlignment::bottomLeft}},
        {"1024x600, chip at the bottom, above", {1024, 600}, {100, 520, 120, 36}, datePanel, MenuAlignment::bottomLeft,
         {{100, 40, 360, 480}, MenuAlignment::topLeft}},
        {"1024x600, small pop-up at the bottom, above", {1024, 600}, {100, 520, 120, 36}, small,
         MenuAlignment::bottomLeft, {{100, 370, 200, 150}, MenuAlignment::topLeft}},
        {"1024x600, small pop-up at the top, below", {1024, 600}, {100, 120, 120, 36}, small, MenuAlignment::bottomLeft,
         {{100, 156, 200, 150}, MenuAlignment::bottomLeft}},
        {"1920x1080, chip at the top, whole below", {1920, 1080}, {100, 120, 120, 36}, datePanel,
         MenuAlignment::bottomLeft, {{100, 156, 360, 520}, MenuAlignment::bottomLeft}},
        {"1920x1080, chip at the bottom, whole above", {1920, 1080}, {100, 1000, 120, 36}, datePanel,
         MenuAlignment::bottomLeft, {{100, 480, 360, 520}, MenuAlignment::topLeft}},
        {"low window, neither side whole, the larger one", {1024, 420}, {100, 200, 120, 36}, datePanel,
         MenuAlignment::bottomLeft, {{100, m, 360, 192}, MenuAlignment::topLeft}},
        {"opening upwards near the top, below instead", {1024, 600}, {100, 40, 120, 36}, small, MenuAlignment::topRight,
         {{20, 76, 200, 150}, MenuAlignment::bottomRight}},
        {"at the window's end, moved in to the margin", {1024, 600}, {900, 120, 100, 36}, datePanel,
         MenuAlignment::bottomLeft, {{1024 - m - 360, 156, 360, 436}, MenuAlignment::bottomLeft}},
        {"centred, only kept inside", {1024, 600}, {500, 580, 40, 20}, small, MenuAlignment::centre,
         {{420, 600 - m - 150, 200, 150}, MenuAlignment::centre}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuPlace placed = placeMenu(c.anchor, c.natural, c.window, c.alignment, Qt::LeftToRight);
        EXPECT_EQ(placed.rect, c.expected.rect);
        EXPECT_EQ(placed.alignment, c.expected.alignment);
        if (c.alignment != MenuAlignment::centre) {
            EXPECT_FALSE(placed.rect.intersects(c.anchor));
        }
    }
    // Right to left: the same side, hung from the anchor's right edge.
    EXPECT_EQ(placeMenu({600, 520, 120, 36}, small, {1024, 600}, MenuAlignment::bottomLeft, Qt::RightToLeft),
              (MenuPlace{{520, 370, 200, 150}, MenuAlignment::topLeft}));
}

enum class Rows { before, asItShows, grownWhileOpen };

// Opens `menu` under `anchor` through popupUnder, its long row added before,
// as it shows, or once it is open.
void showUnder(QMenu& menu, QWidget* anchor, Rows rows, int gap)
{
    const QString longRow = QStringLiteral("An entry much, much longer than its anchor");
    if (rows == Rows::asItShows)
        QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, longRow] { menu.addAction(longRow); });
    else
        menu.addAction(rows == Rows::before ? longRow : QStringLiteral("Short"));
    popupUnder(&menu, anchor, gap);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    if (rows == Rows::grownWhileOpen) {
        const int before = menu.width();
        menu.addAction(longRow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.width() > before; }));
    }
}

// A menu opened under a control hangs from the control's start edge, a gap
// below it: Qt grows a pop-up rightwards from its point in either direction.
// In a narrow window, a control near the window's end side (its start side in
// right to left) has its menu moved back inside the window, the pop-up margin in from its side, rather than out of
// it beside it. So does a menu filled as it shows or grown while open.
TEST(MenuPlacement, PopupUnderHangsFromTheStartEdgeInsideTheWindow)
{
    struct Case {
        const char* name;
        QRect window;
        int anchorLeft;  // in left to right; mirrored in right to left
        bool movedIn;
    } cases[] = {
        {"wide window, control in the middle", {0, 0, 700, 400}, 300, false},
        {"narrow window, control at the end side", {200, 0, 460, 400}, 380, true},
    };
    for (const Case& c : cases)
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
            for (const Rows rows : {Rows::before, Rows::asItShows, Rows::grownWhileOpen}) {
                SCOPED_TRACE(::testing::Message() << c.name << ", direction " << int(direction) << ", rows " << int(rows));
                QWidget window;
                window.setLayoutDirection(direction);
                window.setGeometry(c.window);
                auto* anchor = new QPushButton(QStringLiteral("Period"), &window);
                const int left = direction == Qt::LeftToRight ? c.anchorLeft : c.window.width() - c.anchorLeft - 60;
                anchor->setGeometry(left, 40, 60, 30);
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                QMenu menu(anchor);
                ASSERT_NO_FATAL_FAILURE(showUnder(menu, anchor, rows, 4));
                const QRect under(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
                const QRect room(window.mapToGlobal(QPoint(0, 0)), window.size());
                ASSERT_GT(menu.width(), under.width());
                EXPECT_EQ(menu.geometry().top(), under.bottom() + 1 + 4);
                if (c.movedIn)
                    EXPECT_TRUE(QTest::qWaitFor([&] {
                        return room.marginsRemoved(QMargins(kMenuWindowMargin, 0, kMenuWindowMargin, 0))
                            .contains(menu.geometry());
                    }))
                        << "menu at " << menu.geometry().left() << ".." << menu.geometry().right() << ", window at "
                        << room.left() << ".." << room.right();
                else if (direction == Qt::LeftToRight)
                    EXPECT_EQ(menu.geometry().left(), under.left());
                else
                    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.geometry().right() == under.right(); }))
                        << menu.geometry().right() << " against " << under.right();
                menu.close();
            }
}

// A menu opened under a control near the window's bottom opens above it
// instead, the same gap between them, where there is room there.
TEST(MenuPlacement, PopupUnderOpensAboveAControlNearTheWindowsBottom)
{
    QWidget window;
    window.setGeometry(0, 0, 600, 400);
    auto* anchor = new QPushButton(QStringLiteral("Period"), &window);
    anchor->setGeometry(100, 340, 80, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu menu(anchor);
    for (int i = 0; i < 6; ++i)
        menu.addAction(QStringLiteral("Entry %1").arg(i));
    popupUnder(&menu, anchor, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    const QRect under(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    EXPECT_EQ(menu.geometry().bottom(), under.top() - 1 - 4);
    EXPECT_FALSE(menu.geometry().intersects(under));
    menu.close();
}

// A menu under its button: a click opens it filled, from the button's start
// edge; a second click on the button closes it (the press that closed it does
// not reach the button to open it again); Escape gives the focus back to the
// button the keys opened it from.
TEST(MenuPlacement, OpensMenuUnderItsButton)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        QWidget window;
        window.setLayoutDirection(direction);
        window.setGeometry(0, 0, 700, 400);
        auto* field = new QLineEdit(&window);
        field->setGeometry(20, 40, 200, 30);
        auto* button = new QToolButton(&window);
        button->setText(QStringLiteral("More"));
        button->setGeometry(300, 40, 60, 30);
        QMenu menu(button);
        int filled = 0;
        opensMenuUnder(button, &menu, [&] {
            if (menu.isEmpty())
                menu.addAction(QStringLiteral("An entry much longer than its button"));
            ++filled;
        }, 4);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
        // Through the window, as the user's click comes: while the menu shows, it has the press first.
        const QPoint centre = button->geometry().center();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
        EXPECT_EQ(filled, 1);
        EXPECT_FALSE(menu.testAttribute(Qt::WA_NoMouseReplay));
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_EQ(menu.geometry().top(), under.bottom() + 1 + 4);
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(menu.geometry().left(), under.left());
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return menu.geometry().right() == under.right(); }));
        // The press that closes it is not given again to the button (where the platform gives a
        // press that closed a pop-up to the widget under it, its click would reopen the menu).
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_FALSE(menu.isVisible());
        EXPECT_TRUE(menu.testAttribute(Qt::WA_NoMouseReplay));
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(filled, 1);
        // A click delivered to the button itself while the menu shows closes it too.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
        EXPECT_FALSE(menu.testAttribute(Qt::WA_NoMouseReplay));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(filled, 2);

        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
        QTest::keyClick(&menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
}

// One menu for several buttons (a form's fields): a press on another button
// while it shows is left to that button, whose click opens it under itself.
TEST(MenuPlacement, AMenuSharedByButtonsMovesToTheOneClicked)
{
    QWidget window;
    window.setGeometry(0, 0, 700, 400);
    auto* first = new QToolButton(&window);
    first->setGeometry(40, 40, 80, 30);
    auto* second = new QToolButton(&window);
    second->setGeometry(300, 40, 80, 30);
    QMenu menu(&window);
    menu.addAction(QStringLiteral("A row"));
    QWidget* filledFor = nullptr;
    opensMenuUnder(first, &menu, [&] { filledFor = first; });
    opensMenuUnder(second, &menu, [&] { filledFor = second; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, first->geometry().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    EXPECT_EQ(filledFor, first);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, second->geometry().center());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.testAttribute(Qt::WA_NoMouseReplay));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, second->geometry().center());
    // Where the platform gives that press to the button, its click follows; here it is sent.
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    EXPECT_EQ(filledFor, second);
    EXPECT_EQ(menu.geometry().top(), second->mapToGlobal(QPoint(0, second->height())).y());
    // Its own button still closes it.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, second->geometry().center());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(menu.testAttribute(Qt::WA_NoMouseReplay));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, second->geometry().center());
}

// An anchor that is no button, opening a new menu on each release (a chip):
// the press on it that closes its menu is kept from it.
TEST(MenuPlacement, APressOnItsAnchorClosesAMenuWithoutReopeningIt)
{
    class Chip final : public QWidget {
    public:
        using QWidget::QWidget;
        int opened = 0;
        QPointer<QMenu> menu;

    protected:
        void mouseReleaseEvent(QMouseEvent*) override
        {
            menu = new QMenu(this);
            menu->addAction(QStringLiteral("A row"));
            ++opened;
            popupUnder(menu, this);
        }
    };
    QWidget window;
    window.setGeometry(0, 0, 700, 400);
    auto* chip = new Chip(&window);
    chip->setGeometry(40, 40, 120, 30);
    auto* other = new QWidget(&window);
    other->setGeometry(300, 40, 120, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QPoint centre = chip->geometry().center();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip->menu && chip->menu->isVisible(); }));
    QPointer<QMenu> first = chip->menu;
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->testAttribute(Qt::WA_NoMouseReplay));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(chip->opened, 1);
    // A press elsewhere is left to the widget under it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chip->menu && chip->menu->isVisible(); }));
    QPointer<QMenu> second = chip->menu;
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, other->geometry().center());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(second->testAttribute(Qt::WA_NoMouseReplay));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, other->geometry().center());
}

// A menu the keys opened before any pointer crossed the program's windows: a
// click on an entry runs it (the first press of such a run used to close it).
TEST(MenuPlacement, AMenuOpenedFromTheKeysRunsTheEntryClicked)
{
    QWidget window;
    window.setGeometry(0, 0, 500, 300);
    auto* button = new QToolButton(&window);
    button->setText(QStringLiteral("More"));
    button->setGeometry(40, 40, 80, 30);
    QMenu menu(&window);
    menu.addAction(QStringLiteral("First"));
    QAction* second = menu.addAction(QStringLiteral("Second"));
    QSignalSpy triggered(second, &QAction::triggered);
    opensMenuUnder(button, &menu);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    selvo::testing::clickAt(&menu, menu.actionGeometry(second).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }));
    EXPECT_EQ(triggered.count(), 1);
}

TEST(MenuPlacement, ControllerNotifiesOnlyOnChange)
{
    MenuController controller;
    QSignalSpy changes(&controller, &MenuController::changed);
    controller.close();
    EXPECT_EQ(changes.count(), 0);
    controller.open();
    controller.open();
    EXPECT_TRUE(controller.isOpen());
    EXPECT_EQ(changes.count(), 1);
    controller.toggle();
    EXPECT_FALSE(controller.isOpen());
    EXPECT_EQ(changes.count(), 2);
}

}  // namespace
}  // namespace selvo::ui
