// Pop-ups and snack bars in a low window (a small laptop's 1024 x 600, the
// window's least 460 x 600): every row of a pop-up can be reached, and a snack
// bar leaves the field the merchant must correct in sight.

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <string>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

// Rows taller than a 500 high window's room, shorter than the screen (600
// high): Qt scrolls only a menu taller than its screen.
constexpr int kRowsHeight = 520;

class PopupRoom : public KitFixture {
protected:
    // Opens a window of `size` in the language of `direction`.
    void openAt(QSize size, Qt::LayoutDirection direction)
    {
        open(size.width(), size.height(), direction == Qt::RightToLeft ? Language::ar : Language::en);
        // At the screen's top (the offscreen screen is 800 x 600).
        window->setGeometry(QRect(QPoint(0, 0), size));
        settle();
    }
};

std::string rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A menu of rows 520 high opened from a control at the top or at the bottom of
// a window 500 high, lower than its screen, its rows text (the sheets' add column menu) or widgets (the filter
// bar's menu, a pin button in each row): it stays inside the window on the
// side of its control with the more room, and the keys and the wheel bring
// its last row into sight. A menu Qt cuts only at its screen hung past the
// window, its lower rows out of reach.
TEST_F(PopupRoom, everyRowOfALongMenuIsReachedInsideTheWindow)
{
    struct Popup {
        const char* name;
        // Makes the control at `at` (window coordinates) and opens its menu; answers the menu.
        std::function<QMenu*(QWidget* window, QPoint at)> open;
    };
    const Popup popups[] = {
        {"text rows",
         [](QWidget* window, QPoint at) {
             auto* button = new QPushButton(QStringLiteral("+"), window);
             button->setGeometry(QRect(at, QSize(40, 32)));
             button->show();
             auto* menu = new QMenu(button);
             for (int i = 0; menu->sizeHint().height() < kRowsHeight; ++i)
                 menu->addAction(QStringLiteral("Column %1").arg(i));
             popupUnder(menu, button);
             return menu;
         }},
        {"widget rows",
         [](QWidget* window, QPoint at) {
             auto* funnel = new FilterMenuButton(
                 [](QMenu* menu) {
                     for (int i = 0; menu->sizeHint().height() < kRowsHeight; ++i) {
                         auto* row = new FilterMenuRow(nullptr, QStringLiteral("Filter %1").arg(i),
                                                       {new PinButton(false, false)});
                         menu->addAction(new FilterMenuRowAction(row, menu));
                     }
                 },
                 Wording(QStringLiteral("Filters")), window);
             funnel->move(at);
             funnel->show();
             funnel->openMenu();
             return funnel->menu();
         }},
    };
    const QSize sizes[] = {{1024, 500}, {460, 500}};
    for (const Popup& popup : popups)
        for (const QSize size : sizes)
            for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
                for (const bool low : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4 %5")
                                     .arg(QLatin1String(popup.name))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(direction == Qt::RightToLeft ? u"rtl" : u"ltr")
                                     .arg(low ? u"control low" : u"control high")
                                     .toStdString());
                    openAt(size, direction);
                    const QPoint at(size.width() / 2 - 20, low ? size.height() - 120 : 90);
                    QMenu* menu = popup.open(window.get(), at);
                    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }, 2000));
                    settle();
                    const QRect room = QRect(window->mapToGlobal(QPoint(0, 0)), size)
                                           .adjusted(kMenuWindowMargin, kMenuWindowMargin, -kMenuWindowMargin,
                                                     -kMenuWindowMargin);
                    EXPECT_TRUE(room.contains(menu->geometry())) << rectText(menu->geometry());
                    const int anchorTop = window->mapToGlobal(at).y();
                    if (low)
                        EXPECT_LE(menu->geometry().bottom(), anchorTop) << rectText(menu->geometry());
                    else
                        EXPECT_GE(menu->geometry().top(), anchorTop + 32) << rectText(menu->geometry());
                    ASSERT_LT(menu->height(), menu->sizeHint().height()) << "the case needs a cut menu";

                    const QList<QAction*> rows = menu->actions();
                    for (int i = 0; i < rows.size(); ++i)
                        QTest::keyClick(menu, Qt::Key_Down);
                    ASSERT_EQ(menu->activeAction(), rows.last());
                    EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(rows.last())))
                        << rectText(menu->actionGeometry(rows.last()));
                    if (auto* row = qobject_cast<QWidgetAction*>(rows.last())) {
                        const QWidget* shown = row->defaultWidget();
                        EXPECT_TRUE(menu->rect().contains(shown->geometry())) << rectText(shown->geometry());
                    }
                    // Back at the top, the wheel brings the last row in too.
                    for (int i = 1; i < rows.size(); ++i)
                        QTest::keyClick(menu, Qt::Key_Up);
                    ASSERT_EQ(menu->activeAction(), rows.first());
                    for (int i = 0; i < 40 && !menu->rect().contains(menu->actionGeometry(rows.last())); ++i) {
                        const QPointF inside(menu->width() / 2.0, menu->height() / 2.0);
                        QWheelEvent wheel(inside, menu->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                                          Qt::NoModifier, Qt::NoScrollPhase, false);
                        QCoreApplication::sendEvent(menu, &wheel);
                    }
                    EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(rows.last())))
                        << rectText(menu->actionGeometry(rows.last()));
                    menu->close();
                }
}

// A menu the window holds whole but the side of its control does not (the
// orders filter menu at 1280 x 720) shows whole, moved in over its control.
TEST_F(PopupRoom, aMenuTheWindowHoldsShowsWhole)
{
    openAt({800, 600}, Qt::LeftToRight);
    auto* button = new QPushButton(QStringLiteral("+"), window.get());
    button->setGeometry(380, 300, 40, 32);
    button->show();
    auto* menu = new QMenu(button);
    for (int i = 0; menu->sizeHint().height() < 400; ++i)
        menu->addAction(QStringLiteral("Column %1").arg(i));
    popupUnder(menu, button);
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }, 2000));
    settle();
    EXPECT_EQ(menu->height(), menu->sizeHint().height());
    const QRect room = QRect(window->mapToGlobal(QPoint(0, 0)), QSize(800, 600))
                           .adjusted(kMenuWindowMargin, kMenuWindowMargin, -kMenuWindowMargin, -kMenuWindowMargin);
    EXPECT_TRUE(room.contains(menu->geometry())) << rectText(menu->geometry());
}

// A drop-down of many entries near the bottom of a window lower than its
// screen: Qt kept its list on the screen only, past the window's bottom. It
// stays inside the window, its chosen entry in sight, in both directions.
TEST_F(PopupRoom, aDropDownsListStaysInsideTheWindow)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        openAt({460, 480}, direction);
        auto* box = new QComboBox(window.get());
        for (int i = 1; i <= 58; ++i)
            box->addItem(QStringLiteral("%1 Wilaya").arg(i));
        box->setMaxVisibleItems(40);
        box->setCurrentIndex(57);
        box->setGeometry(20, 400, 420, 36);
        box->show();
        settle();
        box->showPopup();
        QWidget* list = box->view()->window();
        ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }, 2000));
        settle();
        const QRect room = QRect(window->mapToGlobal(QPoint(0, 0)), QSize(460, 480))
                               .adjusted(kMenuWindowMargin, kMenuWindowMargin, -kMenuWindowMargin, -kMenuWindowMargin);
        EXPECT_TRUE(room.contains(list->geometry())) << rectText(list->geometry());
        const QRect current = box->view()->visualRect(box->view()->currentIndex());
        const QRect shown = box->view()->viewport()->rect();
        EXPECT_TRUE(current.top() >= shown.top() && current.bottom() <= shown.bottom())
            << rectText(current) << " in " << rectText(shown);
        box->hidePopup();
    }
}

// A failed save's message in a dialog of the least window: the bar lifted
// above the buttons lay on the last field (the amount to correct, just above
// them). It keeps off the field with the focus and the field showing a
// problem; a field off its way leaves it just above the buttons.
TEST_F(PopupRoom, aSnackBarLeavesTheFieldToCorrectInSight)
{
    struct Case {
        const char* name;
        int fieldTop;  // the amount field's top, 48 high; Save below it
        bool focused;
        bool invalid;
    } cases[] = {
        {"the focused field above the buttons", 480, true, false},
        {"the field showing a problem above the buttons", 480, false, true},
        {"a field off its way", 60, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAt({460, 600}, Qt::LeftToRight);
        auto* amount = new QLineEdit(QStringLiteral("2500.0"), window.get());
        amount->setGeometry(20, c.fieldTop, 420, 48);
        auto* save = new QPushButton(QStringLiteral("Save"), window.get());
        save->setGeometry(300, 544, 140, 44);
        amount->show();
        save->show();
        if (c.focused)
            amount->setFocus(Qt::OtherFocusReason);
        if (c.invalid)
            setFieldInvalid(amount, true);
        settle();
        showErrorSnackBar(window.get(), QStringLiteral("The amount must be a number."));
        advance(250);
        ASSERT_NE(scope->snackBars()->current(), nullptr);
        const QRect bar = scope->snackBars()->current()->barRect();
        EXPECT_FALSE(bar.intersects(amount->geometry())) << rectText(bar) << " over " << rectText(amount->geometry());
        EXPECT_FALSE(bar.intersects(save->geometry())) << rectText(bar);
        EXPECT_TRUE(window->rect().contains(bar)) << rectText(bar);
        if (c.fieldTop < 300) {
            EXPECT_GT(bar.bottom(), save->geometry().top() - 20) << "lifted past the buttons: " << rectText(bar);
        }
        advance(3000 + 200);
        delete amount;
        delete save;
    }
}

// A field that takes the focus while the bar shows (a dialog opened under it)
// moves the bar off it.
TEST_F(PopupRoom, aSnackBarMovesOffAFieldFocusedWhileItShows)
{
    openAt({460, 600}, Qt::LeftToRight);
    auto* save = new QPushButton(QStringLiteral("Save"), window.get());
    save->setGeometry(300, 544, 140, 44);
    save->show();
    showErrorSnackBar(window.get(), QStringLiteral("Check the amount."));
    advance(250);
    const QRect before = scope->snackBars()->current()->barRect();
    auto* amount = new QLineEdit(window.get());
    amount->setGeometry(before.adjusted(0, 0, 0, 0));
    amount->show();
    amount->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(waitUntil(
        [&] {
            return scope->snackBars()->current() &&
                   !scope->snackBars()->current()->barRect().intersects(amount->geometry());
        },
        2000));
}

}  // namespace
}  // namespace selvo::ui::testing
