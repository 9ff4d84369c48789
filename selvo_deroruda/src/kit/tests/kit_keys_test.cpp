// The kit's keyboard rules as a desktop user meets them: what Enter presses in
// dialogs, overlays and pages, what Escape closes, the first click after a
// menu closes, the focus given back to the opener, what Tab stops at, and the
// focus mark.
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/kit/widgets/secret_input.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace selvo::ui::testing {
namespace {

class KitKeysTest : public KitFixture {
public:
    // A push button counting its presses.
    QPushButton* counted(const QString& name, QWidget* parent, int& presses)
    {
        auto* button = new QPushButton(name, parent);
        button->setObjectName(name);
        QObject::connect(button, &QPushButton::clicked, button, [&presses] { ++presses; });
        return button;
    }

    // Clicks the topmost widget at `p` of the window, as the window system would.
    void clickAt(QPoint p) const
    {
        QWidget* target = window->childAt(p);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window.get(), p));
        settle();
    }

    // A page over the whole of a 600 x 400 window in `language`.
    QWidget* openPage(Language language)
    {
        open(600, 400, language);
        auto* page = new QWidget(window.get());
        page->setGeometry(window->rect());
        return page;
    }

    // A 700 x 300 window in `language`: a "Before" button over a strip for chips.
    struct ChipPage {
        QVBoxLayout* column;
        QPushButton* before;
        QWidget* strip;
        QHBoxLayout* row;
    };
    ChipPage openChipPage(Language language)
    {
        open(700, 300, language);
        ChipPage page{new QVBoxLayout(window.get()), new QPushButton(QStringLiteral("Before"), window.get()),
                      new QWidget(window.get()), nullptr};
        page.row = new QHBoxLayout(page.strip);
        page.column->addWidget(page.before);
        page.column->addWidget(page.strip);
        return page;
    }

    // The control the window gives the key to.
    [[nodiscard]] QWidget* keyTarget() const
    {
        QWidget* focus = window->focusWidget();
        return focus ? focus : window.get();
    }
};

// Enter presses the button the place shows as its answer, and nothing when it
// shows none or more than one.
// A focused button disabled as it reaches its end (a stepper's +): Qt moves
// the focus on to the next button, which no one chose, so Enter still runs the
// place's main action.
// The arrows of a painted grid walk its items in reading order: Left and Right
// swap right to left, Down from above a shorter last row lands on the last
// item, nothing steps out of the items, and a list (one column) leaves Left
// and Right to its owner; the menu key is the menu key or Shift+F10 alone.
TEST(ItemKeys, ArrowsWalkAGridInReadingOrder)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int at, count, columns;
        Qt::LayoutDirection direction;
        std::optional<int> to;
    };
    const auto ltr = Qt::LeftToRight, rtl = Qt::RightToLeft;
    for (const Case& c : {Case{Qt::Key_Right, {}, 1, 7, 3, ltr, 2}, Case{Qt::Key_Right, {}, 1, 7, 3, rtl, 0},
                          Case{Qt::Key_Left, {}, 0, 7, 3, ltr, 0}, Case{Qt::Key_Left, {}, 6, 7, 3, rtl, 6},
                          Case{Qt::Key_Down, {}, 4, 7, 3, ltr, 6}, Case{Qt::Key_Down, {}, 2, 7, 3, ltr, 5},
                          Case{Qt::Key_Down, {}, 6, 7, 3, ltr, 6}, Case{Qt::Key_Up, {}, 1, 7, 3, ltr, 1},
                          Case{Qt::Key_Up, {}, 5, 7, 3, ltr, 2}, Case{Qt::Key_End, {}, 0, 7, 3, ltr, 6},
                          Case{Qt::Key_Home, {}, 5, 7, 3, rtl, 0}, Case{Qt::Key_Down, {}, 0, 3, 1, ltr, 1},
                          Case{Qt::Key_Right, {}, 0, 3, 1, ltr, std::nullopt},
                          Case{Qt::Key_Down, Qt::ShiftModifier, 0, 7, 3, ltr, std::nullopt},
                          Case{Qt::Key_Down, Qt::KeypadModifier, 0, 7, 3, ltr, 3},
                          Case{Qt::Key_Down, {}, -1, 7, 3, ltr, std::nullopt},
                          Case{Qt::Key_A, {}, 0, 7, 3, ltr, std::nullopt}}) {
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(itemStep(&press, c.at, c.count, c.columns, c.direction), c.to)
            << QKeySequence(c.key).toString().toStdString() << " from " << c.at << " of " << c.count << " in "
            << c.columns << (c.direction == rtl ? " rtl" : " ltr");
    }
    // Page Up and Page Down go a page of rows in the item's column, from the
    // first row to the first item and no further than the last; a view that
    // gives no page leaves them to its scrolling.
    struct PageCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int at, count, columns, pageRows;
        std::optional<int> to;
    };
    for (const PageCase& c : {PageCase{Qt::Key_PageDown, {}, 1, 30, 1, 4, 5}, PageCase{Qt::Key_PageDown, {}, 27, 30, 1, 4, 29},
                              PageCase{Qt::Key_PageUp, {}, 9, 30, 1, 4, 5}, PageCase{Qt::Key_PageUp, {}, 2, 30, 1, 4, 0},
                              PageCase{Qt::Key_PageDown, {}, 1, 30, 3, 2, 7}, PageCase{Qt::Key_PageDown, {}, 25, 30, 3, 2, 29},
                              PageCase{Qt::Key_PageUp, {}, 10, 30, 3, 2, 4}, PageCase{Qt::Key_PageUp, {}, 5, 30, 3, 2, 2},
                              PageCase{Qt::Key_PageUp, {}, 2, 30, 3, 2, 0}, PageCase{Qt::Key_PageDown, {}, 1, 30, 1, 0, std::nullopt},
                              PageCase{Qt::Key_PageDown, Qt::ShiftModifier, 1, 30, 1, 4, std::nullopt}}) {
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(itemStep(&press, c.at, c.count, c.columns, Qt::LeftToRight, c.pageRows), c.to)
            << QKeySequence(c.key).toString().toStdString() << " from " << c.at << " in " << c.columns << " by "
            << c.pageRows;
    }
    for (const auto& [key, modifiers, menu] : std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, bool>>{
             {Qt::Key_Menu, {}, true}, {Qt::Key_F10, Qt::ShiftModifier, true}, {Qt::Key_F10, {}, false},
             {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false}, {Qt::Key_Return, {}, false}}) {
        const QKeyEvent press(QEvent::KeyPress, key, modifiers);
        EXPECT_EQ(isMenuKey(&press), menu) << QKeySequence(key | modifiers).toString().toStdString();
    }
}

TEST_F(KitKeysTest, EnterAfterTheFocusedButtonIsDisabledRunsTheMainAction)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int main = 0;
    int other = 0;
    auto* card = new QWidget(window.get());
    auto* column = new QVBoxLayout(card);
    auto* plus = counted(QStringLiteral("+"), card, other);
    column->addWidget(plus);
    auto* cancel = counted(QStringLiteral("Cancel"), card, other);
    column->addWidget(cancel);
    auto* confirm = counted(QStringLiteral("Confirm"), card, main);
    markMainAction(confirm);
    column->addWidget(confirm);
    card->show();
    settle();
    plus->setFocus(Qt::TabFocusReason);
    plus->setEnabled(false);
    ASSERT_TRUE(cancel->hasFocus());
    QTest::keyClick(cancel, Qt::Key_Return);
    settle();
    EXPECT_EQ(main, 1);
    EXPECT_EQ(other, 0);
    // Once the user puts the focus there, Enter presses it.
    QTest::keyClick(cancel, Qt::Key_Backtab);
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(cancel->hasFocus());
    QTest::keyClick(cancel, Qt::Key_Return);
    settle();
    EXPECT_EQ(other, 1);
}

TEST_F(KitKeysTest, EnterPressesTheMainActionOfDialogsOverlaysAndPages)
{
    struct Built {
        QPointer<QWidget> pressAt;  // where Enter is pressed (the window's focus when null)
        QPointer<Route> route;
    };
    struct Case {
        const char* name;
        std::function<Built(int& main, int& other)> build;
        int main;   // presses of the button Enter should press
        int other;  // presses of any other button
    };
    const auto dialog = [this](QWidget* content) {
        auto* route = new DialogRoute({}, content);
        route->open(overlay());
        return route;
    };
    // A wizard's step: a chosen card, another one, and Next, each counting its presses.
    struct ChoiceStep {
        QWidget* content;
        QWidget* chosen;
        QWidget* other;
    };
    const auto choiceStep = [this](int& chosenTaps, int& otherTaps, int& nextPresses) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* chosen = new WizardChoiceCard(
            {.title = QStringLiteral("Token"), .selected = true, .onTap = [&chosenTaps] { ++chosenTaps; }}, content);
        auto* other = new WizardChoiceCard({.title = QStringLiteral("Sign in"), .onTap = [&otherTaps] { ++otherTaps; }}, content);
        auto* next = counted(QStringLiteral("Next"), content, nextPresses);
        markMainAction(next);
        for (QWidget* w : {static_cast<QWidget*>(chosen), static_cast<QWidget*>(other), static_cast<QWidget*>(next)})
            column->addWidget(w);
        return ChoiceStep{content, chosen, other};
    };
    const Case cases[] = {
        {"overlay: the default button beside a flat Decline and a flat link",
         [&](int& main, int& other) {
             auto* content = new QWidget;
             auto* column = new QVBoxLayout(content);
             auto* link = counted(QStringLiteral("Privacy"), content, other);
             link->setFlat(true);
             auto* decline = counted(QStringLiteral("Decline"), content, other);
             decline->setFlat(true);
             auto* agree = counted(QStringLiteral("Agree"), content, main);
             agree->setDefault(true);
             for (QWidget* w : {static_cast<QWidget*>(link), static_cast<QWidget*>(decline), static_cast<QWidget*>(agree)})
                 column->addWidget(w);
             return Built{nullptr, dialog(content)};
         },
         1, 0},
        {"dialog: the only emphasised button beside a text-styled Cancel, Enter in a field",
         [&](int& main, int& other) {
             auto* content = new QWidget;
             auto* column = new QVBoxLayout(content);
             auto* name = new QLineEdit(QStringLiteral("Amina"), content);
             auto* cancel = counted(QStringLiteral("Cancel"), content, other);
             cancel->setProperty("variant", QStringLiteral("text"));
             auto* save = counted(QStringLiteral("Save"), content, main);
             save->setProperty("variant", QStringLiteral("tonal"));
             column->addWidget(name);
             column->addWidget(cancel);
             column->addWidget(save);
             return Built{name, dialog(content)};
         },
         1, 0},
        {"dialog: its marked Save disabled beside an emphasised Upload: Enter presses neither",
         [&](int&, int& other) {
             auto* content = new QWidget;
             auto* column = new QVBoxLayout(content);
             column->addWidget(counted(QStringLiteral("Upload"), content, other));
             auto* save = counted(QStringLiteral("Save"), content, other);
             markMainAction(save);
             save->setEnabled(false);
             column->addWidget(save);
             return Built{nullptr, dialog(content)};
         },
         0, 0},
        {"dialog: two emphasised buttons and no main action: Enter presses neither",
         [&](int&, int& other) {
             auto* content = new QWidget;
             auto* column = new QVBoxLayout(content);
             column->addWidget(counted(QStringLiteral("Keep"), content, other));
             column->addWidget(counted(QStringLiteral("Delete"), content, other));
             return Built{nullptr, dialog(content)};
         },
         0, 0},
        {"page: a panel's marked save, Enter in one of its fields",
         [&](int& main, int& other) {
             auto* panel = new QWidget(window.get());
             closeOnEscape(panel, [] {});  // a side panel: its own key scope
             auto* column = new QVBoxLayout(panel);
             auto* field = new QLineEdit(panel);
             column->addWidget(field);
             column->addWidget(counted(QStringLiteral("Add product"), panel, other));
             auto* save = counted(QStringLiteral("Save order"), panel, main);
             markMainAction(save);
             column->addWidget(save);
             panel->setGeometry(0, 0, 400, 300);
             panel->show();
             auto* elsewhere = counted(QStringLiteral("Save settings"), window.get(), other);  // another part's
             markMainAction(elsewhere);
             elsewhere->move(500, 500);
             elsewhere->show();
             return Built{field, nullptr};
         },
         1, 0},
        {"page: a field beside a side panel does not press the panel's save",
         [&](int&, int& other) {
             auto* panel = new QWidget(window.get());
             closeOnEscape(panel, [] {});
             auto* column = new QVBoxLayout(panel);
             auto* save = counted(QStringLiteral("Save order"), panel, other);
             markMainAction(save);
             column->addWidget(save);
             panel->setGeometry(400, 0, 400, 300);
             panel->show();
             auto* filter = new QLineEdit(window.get());
             filter->setGeometry(0, 0, 200, 40);
             filter->show();
             return Built{filter, nullptr};
         },
         0, 0},
        {"page: a screen without fields, nothing focused, presses its marked Confirm",
         [&](int& main, int& other) {
             auto* card = new QWidget(window.get());
             auto* column = new QVBoxLayout(card);
             column->addWidget(counted(QStringLiteral("Cancel"), card, other));
             auto* confirm = counted(QStringLiteral("Confirm"), card, main);
             markMainAction(confirm);
             column->addWidget(confirm);
             card->show();
             window->setFocus();
             return Built{window.get(), nullptr};
         },
         1, 0},
        {"page: the focused tool button takes Enter",
         [&](int& main, int& other) {
             auto* icon = new QToolButton(window.get());
             QObject::connect(icon, &QToolButton::clicked, icon, [&main] { ++main; });
             icon->show();
             auto* save = counted(QStringLiteral("Save"), window.get(), other);
             markMainAction(save);
             save->move(100, 100);
             save->show();
             return Built{icon, nullptr};
         },
         1, 0},
        {"page: a field that answers Enter itself keeps it",
         [&](int& main, int& other) {
             auto* search = new QLineEdit(window.get());
             QObject::connect(search, &QLineEdit::returnPressed, search, [&main] { ++main; });
             search->show();
             auto* save = counted(QStringLiteral("Save"), window.get(), other);
             markMainAction(save);
             save->move(100, 100);
             save->show();
             return Built{search, nullptr};
         },
         1, 0},
        {"page: a Cancel Qt focused as the window became active does not take Enter from the marked Confirm",
         [&](int& main, int& other) {
             auto* card = new QWidget(window.get());
             auto* column = new QVBoxLayout(card);
             auto* cancel = counted(QStringLiteral("Cancel"), card, other);
             column->addWidget(cancel);
             auto* confirm = counted(QStringLiteral("Confirm"), card, main);
             markMainAction(confirm);
             column->addWidget(confirm);
             card->show();
             settle();
             cancel->setFocus(Qt::ActiveWindowFocusReason);  // what Qt does with no focus on activation
             return Built{cancel, nullptr};
         },
         1, 0},
        {"dialog: Enter on a wizard step's chosen card presses Next",
         [&](int& main, int& other) {
             const ChoiceStep step = choiceStep(other, other, main);
             return Built{step.chosen, dialog(step.content)};
         },
         1, 0},
        {"dialog: Enter on a card not chosen chooses it and goes no further",
         [&](int& main, int& other) {
             const ChoiceStep step = choiceStep(other, main, other);
             return Built{step.other, dialog(step.content)};
         },
         1, 0},
        {"page under a dialog: Enter the dialog passes on never reaches the page",
         [&](int& main, int& other) {
             auto* save = counted(QStringLiteral("Save page"), window.get(), other);
             markMainAction(save);
             save->show();
             auto* content = new QWidget;
             auto* column = new QVBoxLayout(content);
             auto* code = new QLineEdit(content);
             QObject::connect(code, &QLineEdit::returnPressed, code, [&main] { ++main; });
             column->addWidget(code);
             column->addWidget(counted(QStringLiteral("Verify"), content, other));
             column->addWidget(counted(QStringLiteral("Resend"), content, other));
             return Built{code, dialog(content)};
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600);
        int main = 0;
        int other = 0;
        const Built built = c.build(main, other);
        advance(200);
        if (built.pressAt && built.pressAt != window.get() && !built.pressAt->hasFocus())
            built.pressAt->setFocus();
        settle();
        QTest::keyClick(built.pressAt ? built.pressAt.data() : keyTarget(), Qt::Key_Return);
        settle();
        EXPECT_EQ(main, c.main);
        EXPECT_EQ(other, c.other);
        if (built.route && !built.route->isCompleted())
            built.route->dismiss();
        advance(200);
    }
}

// A menu: Escape closes it (and only it), and the first click after it closes
// reaches the control under it, even while the menu is still fading out.
TEST_F(KitKeysTest, EscapeClosesAMenuAndTheNextClickActs)
{
    struct Case {
        const char* name;
        bool inDialog;        // the menu opens inside a dialog
        int waitAfterEscape;  // ms of the close run before the click
    };
    const Case cases[] = {
        {"on a page, clicked at once", false, 0},
        {"on a page, clicked once closed", false, 300},
        {"inside a dialog, which stays open", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600);
        int pressed = 0;
        auto* below = counted(QStringLiteral("Sidebar item"), window.get(), pressed);
        below->setGeometry(20, 300, 200, 40);
        below->show();
        MenuController controller;
        auto* anchor = new QPushButton(QStringLiteral("Profile"));
        auto* content = new QWidget;
        content->setFixedSize(260, 320);  // covers the sidebar item once open
        QWidget* host = window.get();
        QPointer<Route> route;
        if (c.inDialog) {
            auto* dialogContent = new QWidget;
            dialogContent->setFixedSize(300, 80);
            route = new DialogRoute({}, dialogContent);
            route->open(overlay());
            host = dialogContent;
        }
        QPointer<Menu> menu = new Menu(anchor, content, &controller, host);
        menu->setGeometry(20, 10, 120, 40);
        menu->show();
        controller.open();
        advance(300);
        ASSERT_TRUE(controller.isOpen());

        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        EXPECT_FALSE(controller.isOpen());
        if (c.inDialog) {
            ASSERT_TRUE(route);
            EXPECT_FALSE(route->isCompleted());
            route->dismiss();
            advance(300);
        }
        if (c.waitAfterEscape)
            advance(c.waitAfterEscape);
        clickAt(below->geometry().center());
        EXPECT_EQ(pressed, 1);
        advance(300);
        delete menu.data();  // gone with the dialog, if it was in one
    }
}

// Closing a dialog gives the focus back to the control that opened it, when
// that control is still there; otherwise it stays off the page's first control.
TEST_F(KitKeysTest, ClosingGivesTheFocusBackToTheOpener)
{
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget* page)> opener;  // made on the page, opens the dialog when clicked
        bool byKeyboard;                                // opened with Space after Tab, not a click
        bool busyWhileOpening = false;                  // disabled while its work runs, as a Test button
        Qt::Key key = Qt::Key_Space;                    // pressing it after Tab
        bool embeddedDialog = false;  // a QDialog inside, which hides its focused field on Escape before the close
    };
    const auto button = [](QWidget* page) -> QWidget* { return new QPushButton(QStringLiteral("Test webhook"), page); };
    const auto list = [](QWidget* page) -> QWidget* {
        auto* states = new QListWidget(page);
        states->addItems({QStringLiteral("Adrar"), QStringLiteral("Chlef"), QStringLiteral("Laghouat")});
        return states;
    };
    const Case cases[] = {
        {"a button, clicked", button, false},
        {"a button, reached with Tab and pressed with Space", button, true},
        {"a painted list's row, clicked", list, false},
        {"a Test button disabled while it works, the focus moved on meanwhile", button, false, true},
        {"a button pressed with Enter, the dialog a picker of Qt's", button, true, false, Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(800, 600);
        auto* column = new QVBoxLayout(window.get());
        auto* home = new QPushButton(QStringLiteral("Open My Store"), window.get());
        column->addWidget(home);
        QWidget* opener = c.opener(window.get());
        column->addWidget(opener);
        column->addStretch(1);
        QPointer<Route> route;
        const auto openDialog = [&] {
            auto* content = new QWidget;
            auto* inner = new QVBoxLayout(content);
            QWidget* fields = content;
            if (c.embeddedDialog) {
                auto* picker = new QDialog(content);
                picker->setWindowFlags(Qt::Widget);
                new QVBoxLayout(picker);
                inner->addWidget(picker);
                fields = picker;
            }
            fields->layout()->addWidget(new QLineEdit(fields));
            route = new DialogRoute({}, content);
            if (auto* picker = content->findChild<QDialog*>())
                QObject::connect(picker, &QDialog::finished, route, [r = route] { r->dismiss(); });
            route->open(overlay());
            if (auto* picker = content->findChild<QDialog*>())
                picker->show();
        };
        if (auto* push = qobject_cast<QPushButton*>(opener))
            QObject::connect(push, &QPushButton::clicked, push, [&, push, busy = c.busyWhileOpening] {
                if (busy)
                    push->setEnabled(false);  // Qt hands the focus on to the next control
                openDialog();
                if (busy)
                    QMetaObject::invokeMethod(push, [push] { push->setEnabled(true); }, Qt::QueuedConnection);
            });
        else
            QObject::connect(static_cast<QListWidget*>(opener), &QListWidget::itemClicked, opener, openDialog);
        settle();
        home->setFocus(Qt::TabFocusReason);
        if (c.byKeyboard) {
            QTest::keyClick(home, Qt::Key_Tab);
            ASSERT_TRUE(opener->hasFocus());
            QTest::keyClick(opener, c.key);
        } else if (auto* states = qobject_cast<QListWidget*>(opener)) {
            const QRect row = states->visualItemRect(states->item(1));
            QTest::mouseClick(states->viewport(), Qt::LeftButton, {}, row.center());
        } else {
            QTest::mouseClick(opener, Qt::LeftButton);
        }
        advance(200);
        ASSERT_TRUE(route);
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        advance(200);
        EXPECT_FALSE(route);
        EXPECT_TRUE(opener->hasFocus()) << (window->focusWidget() ? qPrintable(window->focusWidget()->objectName()) : "none");
    }
}

// A list whose rows a save or a test makes anew: the focus goes back to the
// control of the opener's name at its place, once the route has closed or
// after, until the user goes on; the mark shows around it.
TEST_F(KitKeysTest, TheFocusGoesBackToTheOpenersPlaceWhenItsRowIsMadeAnew)
{
    enum class Rebuild { none, beforeOpen, whileOpen, afterClose };
    struct Case {
        const char* name;
        Rebuild rebuild;
        bool clickFirst = false;       // the user clicks elsewhere between the close and the rebuild
        bool routeAfterClose = false;  // the page opens a route by itself after the close
        bool backOnRow = true;         // the focus ends on row 1's Edit
    };
    const Case cases[] = {
        {"nothing rebuilt", Rebuild::none},
        {"rows made anew before the dialog opens (a Test showing its progress)", Rebuild::beforeOpen},
        {"rows made anew while the dialog is up", Rebuild::whileOpen},
        {"rows made anew just after the close", Rebuild::afterClose},
        {"a click elsewhere first: the user's choice stands", Rebuild::afterClose, true, false, false},
        {"a route the page opens after the close keeps its focus", Rebuild::afterClose, false, true, false},
    };
    for (const Language language : {Language::en, Language::ar})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == Language::ar ? " (ar)" : " (en)"));
            open(800, 600, language);
            auto* page = new QWidget(window.get());
            page->setGeometry(window->rect());
            page->show();
            auto* pageColumn = new QVBoxLayout(page);
            auto* search = new QLineEdit(page);
            search->setObjectName(QStringLiteral("search"));
            pageColumn->addWidget(search);
            auto* list = new QWidget(page);
            auto* rows = new QVBoxLayout(list);
            pageColumn->addWidget(list);
            pageColumn->addStretch(1);
            QPointer<Route> route;
            const auto openDialog = [&] {
                auto* content = new QWidget;
                content->setAutoFillBackground(true);
                content->setMinimumSize(500, 400);  // covers the list
                (new QVBoxLayout(content))->addWidget(new QLineEdit(content));
                route = new DialogRoute({}, content);
                route->open(overlay());
            };
            std::function<void()> fill;
            fill = [&] {
                for (QWidget* old : list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    delete old;
                for (int i = 0; i < 3; ++i) {
                    auto* row = new QWidget(list);
                    row->setObjectName(QStringLiteral("statusRow-%1").arg(i));
                    auto* line = new QHBoxLayout(row);
                    line->addWidget(new QLabel(QStringLiteral("Status %1").arg(i), row), 1);
                    auto* edit = new QToolButton(row);
                    edit->setObjectName(QStringLiteral("statusEdit"));
                    edit->setProperty("row", i);
                    edit->setFixedSize(38, 38);
                    line->addWidget(edit);
                    rows->addWidget(row);
                    QObject::connect(edit, &QToolButton::clicked, list, [&] {
                        if (c.rebuild != Rebuild::beforeOpen)
                            return openDialog();
                        QMetaObject::invokeMethod(list, [&] {
                            fill();  // the pressed button goes before the answer opens the dialog
                            openDialog();
                        }, Qt::QueuedConnection);
                    });
                }
                settle();
            };
            fill();
            const auto rowEdit = [&](int i) {
                return list->findChild<QWidget*>(QStringLiteral("statusRow-%1").arg(i))->findChild<QToolButton*>();
            };
            QTest::mouseClick(rowEdit(1), Qt::LeftButton);
            advance(200);
            ASSERT_TRUE(route);
            if (c.rebuild == Rebuild::whileOpen)
                fill();
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
            advance(200);
            ASSERT_FALSE(route);
            if (c.clickFirst)
                QTest::mouseClick(search, Qt::LeftButton);
            QPointer<Route> later;
            if (c.routeAfterClose) {
                auto* content = new QWidget;
                (new QVBoxLayout(content))->addWidget(new QLineEdit(content));
                later = new DialogRoute({}, content);
                later->open(overlay());
            }
            if (c.rebuild == Rebuild::afterClose) {
                fill();
                advance(50);
            }
            QWidget* focus = window->focusWidget();
            const std::string held = focus ? focus->objectName().toStdString() : "none";
            if (c.backOnRow) {
                ASSERT_EQ(focus, rowEdit(1)) << held;
                EXPECT_EQ(focusRingTarget(), rowEdit(1));
                // The mark is drawn where the dialog stood a moment ago.
                QWidget* ring = window->findChild<QWidget*>(QStringLiteral("focusRing"));
                ASSERT_TRUE(ring && ring->isVisible());
                const QImage shown = window->grab().toImage();
                const QColor primary = RootScope::themeOf(window.get()).colors.primary;
                int marked = 0;
                const QRect band = ring->geometry();
                for (int x = band.left(); x <= band.right(); ++x)
                    for (int y : {band.top() + 1, band.top() + 2, band.bottom() - 1, band.bottom() - 2}) {
                        const QColor at = shown.pixelColor(x, y);
                        marked += std::abs(at.red() - primary.red()) + std::abs(at.green() - primary.green()) +
                                      std::abs(at.blue() - primary.blue()) < 90;
                    }
                EXPECT_GT(marked, 20);
            } else if (c.routeAfterClose) {
                ASSERT_TRUE(later);
                EXPECT_TRUE(focus && later->isAncestorOf(focus)) << held;
                later->dismiss();
            } else {
                EXPECT_EQ(focus, search) << held;
            }
            advance(300);
        }
}

// Tab walks a screen's parts in order and each part by where its controls
// stand, from the start side: right to left in Arabic.
TEST_F(KitKeysTest, TabWalksTheShellInReadingOrder)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(800, 600, language);
        auto* shell = new QWidget(window.get());
        shell->setGeometry(window->rect());
        shell->show();
        auto* row = new QHBoxLayout(shell);
        auto* sidebar = new QWidget(shell);
        auto* side = new QVBoxLayout(sidebar);
        auto* column = new QVBoxLayout;
        auto* bar = new QWidget(shell);
        auto* barRow = new QHBoxLayout(bar);
        auto* pageBox = new QWidget(shell);
        auto* pageColumn = new QVBoxLayout(pageBox);
        row->addWidget(sidebar);
        column->addWidget(bar);
        column->addWidget(pageBox, 1);
        row->addLayout(column, 1);
        const auto button = [](const QString& name, QWidget* parent) {
            auto* b = new QPushButton(name, parent);
            b->setObjectName(name);
            return b;
        };
        // Made out of reading order, as the shell makes them: the page's fields
        // first (its own order: name, then phone), the app bar's actions before
        // the header the store brings, the sidebar rebuilt last.
        auto* phone = new QLineEdit(pageBox);
        phone->setObjectName(QStringLiteral("phone"));
        auto* name = new QLineEdit(pageBox);
        name->setObjectName(QStringLiteral("name"));
        pageColumn->addWidget(phone);
        pageColumn->addWidget(name);
        QWidget::setTabOrder(name, phone);
        barRow->addStretch(1);
        barRow->addWidget(button(QStringLiteral("profile"), bar));
        barRow->insertWidget(0, button(QStringLiteral("openMyStore"), bar));
        auto* head = new QHBoxLayout;
        head->addWidget(new QLabel(QStringLiteral("selvo"), sidebar), 1);
        head->addWidget(button(QStringLiteral("collapse"), sidebar));
        side->addLayout(head);
        // The entries scroll, as the sidebar's do.
        auto* scroll = new QScrollArea(sidebar);
        auto* entries = new QWidget;
        auto* entryColumn = new QVBoxLayout(entries);
        scroll->setWidget(entries);
        scroll->setWidgetResizable(true);
        side->addWidget(scroll);
        entryColumn->addWidget(button(QStringLiteral("orders"), entries));
        setReadingTabOrder(shell, {{sidebar}, {bar}, {pageBox, false}});
        entryColumn->addWidget(button(QStringLiteral("settings"), entries));  // a later rebuild's entry
        settle();

        // The shell's parts in reading order: the sidebar, then the app bar from its start.
        const QStringList shellOrder = {QStringLiteral("collapse"), QStringLiteral("orders"), QStringLiteral("settings"),
                                        QStringLiteral("openMyStore"), QStringLiteral("profile")};
        QStringList walked;
        phone->setFocus();
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
        }
        const qsizetype start = walked.indexOf(QStringLiteral("collapse"));
        ASSERT_GE(start, 0) << walked.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(walked.mid(start, shellOrder.size()), shellOrder) << walked.join(QLatin1Char(' ')).toStdString();
        window->findChild<QWidget*>(QStringLiteral("profile"))->setFocus();
        QTest::keyClick(keyTarget(), Qt::Key_Backtab);
        EXPECT_EQ(window->focusWidget()->objectName(), QStringLiteral("openMyStore"));
        // The sidebar stands at the start side in both directions.
        const bool rtl = language == Language::ar;
        EXPECT_EQ(rtl, sidebar->geometry().left() > pageBox->geometry().left());
    }
}

// A page that lays its own order keeps it inside a shell read by place, also
// when the page was made before the shell (a link opened at the start).
TEST_F(KitKeysTest, APagesOwnOrderHoldsInsideTheShellWhicheverCameFirst)
{
    for (const bool pageFirst : {true, false}) {
        SCOPED_TRACE(pageFirst ? "page first" : "shell first");
        open(600, 400, Language::en);
        auto* shell = new QWidget(window.get());
        shell->setGeometry(0, 0, 600, 400);
        auto* column = new QVBoxLayout(shell);
        auto* page = new QWidget(shell);
        auto* pageColumn = new QVBoxLayout(page);
        auto* top = new QPushButton(QStringLiteral("top"), shell);
        top->setObjectName(QStringLiteral("top"));
        column->addWidget(top);
        column->addWidget(page, 1);
        // The page's bar floats over its list, as the products page's does.
        auto* list = new QLineEdit(page);
        list->setObjectName(QStringLiteral("list"));
        auto* bar = new QPushButton(QStringLiteral("bar"), page);
        bar->setObjectName(QStringLiteral("bar"));
        pageColumn->addWidget(list);
        bar->raise();
        shell->show();
        const auto pageOrder = [&] { setReadingTabOrder(page, {{bar, false}, {list, false}}); };
        if (pageFirst)
            pageOrder();
        setReadingTabOrder(shell, {{top}, {page}});
        if (!pageFirst)
            pageOrder();
        settle();
        bar->move(list->pos());  // over the list's top: by place the list would come first

        top->setFocus(Qt::TabFocusReason);
        QStringList walked;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
        }
        EXPECT_EQ(walked, (QStringList{QStringLiteral("bar"), QStringLiteral("list")}));
    }
}

// A dialog's fields scroll above its buttons: Tab walks every field, those
// scrolled out of view too, before the buttons under the scroll area.
TEST_F(KitKeysTest, TabWalksScrolledFieldsBeforeTheButtonsUnderThem)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(600, 400, language);
        auto* dialog = new QWidget(window.get());
        dialog->setGeometry(50, 50, 400, 260);
        auto* column = new QVBoxLayout(dialog);
        auto* scroll = new QScrollArea(dialog);
        scroll->setFixedHeight(120);
        scroll->setWidgetResizable(true);
        auto* fields = new QWidget;
        auto* fieldColumn = new QVBoxLayout(fields);
        const auto field = [fields, fieldColumn](const QString& name) {
            auto* edit = new QLineEdit(fields);
            edit->setObjectName(name);
            fieldColumn->addWidget(edit);
        };
        field(QStringLiteral("appId"));
        field(QStringLiteral("token"));
        fieldColumn->addSpacing(400);  // the rest lies far below the buttons until scrolled to
        field(QStringLiteral("departure"));
        field(QStringLiteral("agent"));
        scroll->setWidget(fields);
        column->addWidget(scroll);
        auto* buttons = new QHBoxLayout;
        for (const QString& name : {QStringLiteral("cancel"), QStringLiteral("save")}) {
            auto* button = new QPushButton(name, dialog);
            button->setObjectName(name);
            buttons->addWidget(button);
        }
        column->addLayout(buttons);
        dialog->show();
        setReadingTabOrder(dialog, {{dialog}});
        settle();

        window->findChild<QWidget*>(QStringLiteral("appId"))->setFocus();
        QStringList walked;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
        }
        // The buttons' row is mirrored right to left: cancel stands at the start side in both.
        EXPECT_EQ(walked, QStringList({QStringLiteral("token"), QStringLiteral("departure"), QStringLiteral("agent"),
                                       QStringLiteral("cancel"), QStringLiteral("save")}))
            << walked.join(QLatin1Char(' ')).toStdString();
    }
}

// A page's bar floating over the bottom of its scroll area (the area gives it
// room through its viewport's margins): the area's controls come first, then
// the bar's, in both directions.
TEST_F(KitKeysTest, TabWalksAPagesContentBeforeTheBarFloatingOverIt)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(600, 400, language);
        auto* page = new QWidget(window.get());
        page->setGeometry(0, 0, 600, 400);
        auto* scroll = new QScrollArea(page);
        scroll->setGeometry(page->rect().adjusted(20, 0, -20, 0));  // the bar reaches further, to the edges
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (const QString& name : {QStringLiteral("selectAll"), QStringLiteral("tile")}) {
            auto* button = new QPushButton(name, content);
            button->setObjectName(name);
            column->addWidget(button);
        }
        column->addStretch(1);
        scroll->setWidget(content);
        auto* bar = new QWidget(page);
        bar->setGeometry(0, 340, 600, 60);
        auto* line = new QHBoxLayout(bar);
        line->setContentsMargins(8, 8, 8, 8);
        for (const QString& name : {QStringLiteral("previous"), QStringLiteral("next")}) {
            auto* button = new QPushButton(name, bar);
            button->setObjectName(name);
            button->setFixedWidth(120);
            line->addWidget(button);
            if (name == QStringLiteral("previous"))
                line->addStretch(1);
        }
        page->show();
        setReadingTabOrder(page, {{page}});
        settle();

        window->findChild<QWidget*>(QStringLiteral("selectAll"))->setFocus(Qt::TabFocusReason);
        QStringList walked;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
        }
        EXPECT_EQ(walked, QStringList({QStringLiteral("tile"), QStringLiteral("previous"), QStringLiteral("next")}))
            << walked.join(QLatin1Char(' ')).toStdString();
        QStringList back;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(keyTarget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
        }
        EXPECT_EQ(back, QStringList({QStringLiteral("previous"), QStringLiteral("tile")}))
            << back.join(QLatin1Char(' ')).toStdString();
    }
}

// A row reads in the direction its own widget lays it out, not the window's:
// a bar laid left to right in Arabic (a form made in English, an account
// number's row) reads from its left, one laid right to left in English (a
// dialog whose texts are Arabic in every language) from its right, and a
// part inside the row laid its own way reads its own way there.
TEST_F(KitKeysTest, TabReadsARowInTheDirectionItIsLaidOut)
{
    struct Case {
        const char* name;
        Language language;
        std::optional<Qt::LayoutDirection> bar;
    };
    for (const Case& c : {Case{"English", Language::en, {}}, Case{"Arabic", Language::ar, {}},
                          Case{"a left to right bar in Arabic", Language::ar, Qt::LeftToRight},
                          Case{"a right to left bar in English", Language::en, Qt::RightToLeft}}) {
        SCOPED_TRACE(c.name);
        QWidget* page = openPage(c.language);
        auto* column = new QVBoxLayout(page);
        auto* field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("field"));
        column->addWidget(field);
        auto* bar = new QWidget(page);
        if (c.bar)
            bar->setLayoutDirection(*c.bar);
        column->addWidget(bar);
        auto* row = new QHBoxLayout(bar);
        const auto button = [](const QString& name, QWidget* parent) {
            auto* b = new QPushButton(name, parent);
            b->setObjectName(name);
            return b;
        };
        row->addWidget(button(QStringLiteral("cancel"), bar));
        // A pair that reads left to right whatever the bar does (a number and its copy button).
        auto* pair = new QWidget(bar);
        pair->setLayoutDirection(Qt::LeftToRight);
        auto* pairRow = new QHBoxLayout(pair);
        pairRow->addWidget(button(QStringLiteral("first"), pair));
        pairRow->addWidget(button(QStringLiteral("second"), pair));
        row->addWidget(pair);
        row->addWidget(button(QStringLiteral("save"), bar));
        page->show();
        setReadingTabOrder(page, {{page}});
        settle();

        QStringList walked;
        field->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
        }
        EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), "cancel first second save");
        QTest::keyClick(keyTarget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(window->focusWidget()->objectName().toStdString(), "second");
    }
}

// Columns standing side by side read each to its end before the next, in both
// directions and both directions of writing, whether they are widgets or plain
// layouts, in a box or a grid, and a form beside a list; fields standing in
// rows across (a grid of single fields, fields with their labels above them)
// still read row by row.
TEST_F(KitKeysTest, TabReadsEachColumnToItsEndBeforeTheNext)
{
    struct Case {
        const char* name;
        std::function<void(QWidget* page)> build;
        const char* order;  // Tab from the first, in reading order
    };
    const auto field = [](QWidget* parent, const char* name) -> QWidget* {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    // A column of fields, in a widget of its own or (without a parent) as a plain layout.
    const auto column = [field](QWidget* page, std::initializer_list<const char*> names, bool own) {
        QWidget* holder = own ? new QWidget(page) : page;
        auto* box = own ? new QVBoxLayout(holder) : new QVBoxLayout;
        for (const char* name : names)
            box->addWidget(field(holder, name));
        box->addStretch(1);
        return std::pair<QWidget*, QVBoxLayout*>(own ? holder : nullptr, box);
    };
    const Case cases[] = {
        {"two columns of their own",
         [&](QWidget* page) {
             auto* row = new QHBoxLayout(page);
             row->addWidget(column(page, {"name", "phone", "address"}, true).first);
             row->addWidget(column(page, {"status", "courier"}, true).first);
         },
         "name phone address status courier"},
        {"two columns as plain layouts",
         [&](QWidget* page) {
             auto* row = new QHBoxLayout(page);
             row->addLayout(column(page, {"name", "phone", "address"}, false).second);
             row->addLayout(column(page, {"status", "courier"}, false).second);
         },
         "name phone address status courier"},
        {"a form beside a list, under a header",
         [&](QWidget* page) {
             auto* outer = new QVBoxLayout(page);
             outer->addWidget(field(page, "search"));
             auto* row = new QHBoxLayout;
             auto* list = new QListWidget(page);
             list->setObjectName(QStringLiteral("list"));
             row->addWidget(list);
             auto* form = column(page, {"title", "price"}, false).second;
             auto* save = new QPushButton(QStringLiteral("Save"), page);
             save->setObjectName(QStringLiteral("save"));
             form->addWidget(save);
             row->addLayout(form);
             outer->addLayout(row);
         },
         "search list title price save"},
        {"two columns in the cells of a grid",
         [&](QWidget* page) {
             auto* grid = new QGridLayout(page);
             grid->addWidget(column(page, {"name", "phone"}, true).first, 0, 0);
             grid->addWidget(column(page, {"status", "courier"}, true).first, 0, 1);
             grid->addWidget(field(page, "note"), 1, 0, 1, 2);
         },
         "name phone status courier note"},
        {"a grid of single fields reads by rows",
         [&](QWidget* page) {
             auto* grid = new QGridLayout(page);
             grid->addWidget(field(page, "first"), 0, 0);
             grid->addWidget(field(page, "last"), 0, 1);
             grid->addWidget(field(page, "phone"), 1, 0);
             grid->addWidget(field(page, "email"), 1, 1);
             grid->setRowStretch(2, 1);
         },
         "first last phone email"},
        {"fields with their labels above them read by rows",
         [&](QWidget* page) {
             auto* outer = new QVBoxLayout(page);
             for (const auto& pair : {std::pair{"min", "max"}, std::pair{"from", "to"}}) {
                 auto* row = new QHBoxLayout;
                 for (const char* name : {pair.first, pair.second}) {
                     auto* cell = new QVBoxLayout;
                     cell->addWidget(new QLabel(QString::fromLatin1(name), page));
                     cell->addWidget(field(page, name));
                     row->addLayout(cell);
                 }
                 outer->addLayout(row);
             }
             outer->addStretch(1);
         },
         "min max from to"},
    };
    for (const Language language : {Language::en, Language::ar})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == Language::ar ? " ar" : " en"));
            QWidget* page = openPage(language);
            c.build(page);
            page->show();
            setReadingTabOrder(page, {{page}});
            settle();
            const QStringList order = QString::fromLatin1(c.order).split(QLatin1Char(' '));
            window->findChild<QWidget*>(order.front())->setFocus(Qt::TabFocusReason);
            QStringList walked{order.front()};
            for (qsizetype i = 1; i < order.size(); ++i) {
                QTest::keyClick(keyTarget(), Qt::Key_Tab);
                walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
            }
            EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), c.order);
            QStringList back{walked.back()};
            for (qsizetype i = 1; i < order.size(); ++i) {
                QTest::keyClick(keyTarget(), Qt::Key_Backtab, Qt::ShiftModifier);
                back.prepend(window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
            }
            EXPECT_EQ(back.join(QLatin1Char(' ')).toStdString(), c.order) << "Shift+Tab back from the last";
            setReadingTabOrder(page, {});
            delete page;
        }
}

// A panel over a page walks round inside itself both ways: Tab from its last
// control goes to its first, Shift+Tab from its first to its last (it went
// out to the page's control before it in the chain, and back to the first).
TEST_F(KitKeysTest, TabAndShiftTabWalkRoundInsideAPanel)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(900, 600, language);
        auto* page = new QWidget(window.get());
        page->setGeometry(0, 0, 400, 600);
        auto* pageAction = new QPushButton(QStringLiteral("Page"), page);
        pageAction->setObjectName(QStringLiteral("pageAction"));
        page->show();
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        for (const char* name : {"first", "last"}) {
            auto* button = new QPushButton(QString::fromLatin1(name), body);
            button->setObjectName(QString::fromLatin1(name));
            column->addWidget(button);
        }
        Route* panel = openPanel(window.get(), new StandardPanelContent(body, {.mode = PanelMode::panel, .showCloseButton = false}),
                                 {.mode = PanelMode::panel});
        advance(400);
        body->findChild<QWidget*>(QStringLiteral("first"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(keyTarget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(window->focusWidget()->objectName().toStdString(), "last");
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget()->objectName().toStdString(), "first");
        panel->dismiss();
        advance(400);
    }
}

// A part that makes its buttons anew on a language switch, as a view renders
// its rows again in the new language: the old ones retired.
class RemadeOnLanguage final : public QWidget {
public:
    RemadeOnLanguage(QStringList names, QWidget* parent = nullptr) : QWidget(parent), m_names(std::move(names))
    {
        m_column = new QVBoxLayout(this);
        make();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            make();
        QWidget::changeEvent(event);
    }

private:
    void make()
    {
        retireLayoutItems(m_column);
        for (const QString& name : m_names) {
            auto* button = new QToolButton(this);
            button->setObjectName(name);
            button->setFocusPolicy(Qt::StrongFocus);
            m_column->addWidget(button);
        }
    }

    QStringList m_names;
    QVBoxLayout* m_column = nullptr;
};

// A panel whose rows are made anew on a language switch, over a page that
// makes its own button anew first: the new rows join the window's focus
// chain behind the page's new button. Tab from the panel's close button still
// walks the rows, and Shift+Tab back, never leaving the panel (which would
// send the focus back to its first control, the close button, for ever).
TEST_F(KitKeysTest, TabWalksAPanelsRowsMadeAnewOnALanguageSwitch)
{
    for (const Language language : {Language::fr, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "to ar" : "to fr");
        open(900, 600, Language::en);
        auto* page = new RemadeOnLanguage({QStringLiteral("pageAction")}, window.get());
        page->setGeometry(0, 0, 400, 600);
        page->show();
        auto* rows = new RemadeOnLanguage({QStringLiteral("metaPixel"), QStringLiteral("tiktokPixel"), QStringLiteral("googleSheets")});
        Route* panel = openPanel(window.get(), new StandardPanelContent(rows, {.mode = PanelMode::panel}),
                                 {.mode = PanelMode::panel});
        advance(400);
        rows->findChild<QWidget*>(QStringLiteral("tiktokPixel"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(keyTarget(), Qt::Key_Shift);
        selvo::testing::runTask(scope->setLanguage(language));
        advance(400);
        QWidget* close = panel->findChild<QWidget*>(QStringLiteral("panelCloseButton"));
        ASSERT_NE(close, nullptr);
        const auto walk = [&](Qt::Key key) {
            close->setFocus(Qt::TabFocusReason);
            QStringList walked;
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(keyTarget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* focus = window->focusWidget();
                walked << (!focus ? QStringLiteral("nothing") : panel->isAncestorOf(focus) ? focus->objectName()
                                                                                         : QStringLiteral("out:") + focus->objectName());
            }
            return walked.join(QLatin1Char(' ')).toStdString();
        };
        EXPECT_EQ(walk(Qt::Key_Tab), "metaPixel tiktokPixel googleSheets panelCloseButton");
        EXPECT_EQ(walk(Qt::Key_Backtab), "googleSheets tiktokPixel metaPixel panelCloseButton");
        panel->dismiss();
        advance(400);
    }
}

// Tab and Shift+Tab leave a multi-line form box as any field, a code editor
// keeps Tab as its text, and a box veiling its fields while they load is no
// stop of its own.
TEST_F(KitKeysTest, TabLeavesFormBoxesAndPassesOverContainers)
{
    struct Step {
        Qt::Key key;
        const char* focus;  // after the key
    };
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget* page, QVBoxLayout* column)> build;  // answers where the walk starts
        std::vector<Step> steps;
        bool tabTyped;  // the box the walk starts in holds a typed tab
    };
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    const Case cases[] = {
        {"a plain multi-line box of a form",
         [&](QWidget* page, QVBoxLayout* column) {
             column->addWidget(named(new QLineEdit(page), "name"));
             auto* address = named(new QPlainTextEdit(QStringLiteral("Rue 5"), page), "address");
             column->addWidget(address);
             column->addWidget(named(new QPushButton(QStringLiteral("Save"), page), "save"));
             return address;
         },
         {{Qt::Key_Tab, "save"}, {Qt::Key_Backtab, "address"}, {Qt::Key_Backtab, "name"}},
         false},
        {"a rich multi-line box of a form",
         [&](QWidget* page, QVBoxLayout* column) {
             auto* notes = named(new QTextEdit(page), "notes");
             column->addWidget(notes);
             column->addWidget(named(new QPushButton(QStringLiteral("Save"), page), "save"));
             return notes;
         },
         {{Qt::Key_Tab, "save"}, {Qt::Key_Backtab, "notes"}},
         false},
        {"a code editor keeps Tab as text",
         [&](QWidget* page, QVBoxLayout* column) {
             auto* code = new QPlainTextEdit(page);
             named(code, "code");
             keepTabAsText(code);
             column->addWidget(code);
             column->addWidget(named(new QPushButton(QStringLiteral("Run"), page), "run"));
             return code;
         },
         {{Qt::Key_Tab, "code"}},
         true},
        {"a loading box around a step's fields",
         [&](QWidget* page, QVBoxLayout* column) {
             auto* name = named(new QLineEdit(page), "name");
             column->addWidget(name);
             auto* step = new QWidget;
             auto* fields = new QVBoxLayout(step);
             fields->addWidget(named(new QLineEdit(step), "phone"));
             fields->addWidget(named(new QPushButton(QStringLiteral("Next"), step), "next"));
             column->addWidget(named(new LoadingBox(step, false, page), "stepBox"));
             column->addWidget(named(new QPushButton(QStringLiteral("Cancel"), page), "cancel"));
             return name;
         },
         {{Qt::Key_Tab, "phone"}, {Qt::Key_Tab, "next"}, {Qt::Key_Tab, "cancel"}, {Qt::Key_Backtab, "next"}},
         false},
    };
    for (const Language language : {Language::en, Language::ar})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == Language::ar ? " ar" : " en"));
            QWidget* page = openPage(language);
            auto* column = new QVBoxLayout(page);
            QWidget* start = c.build(page, column);
            page->show();
            settle();
            start->setFocus(Qt::TabFocusReason);
            for (const Step& step : c.steps) {
                QTest::keyClick(keyTarget(), step.key);
                settle();
                EXPECT_EQ(window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"),
                          QString::fromLatin1(step.focus))
                    << QTest::toString(step.key);
            }
            const auto* box = qobject_cast<QPlainTextEdit*>(start);
            const auto* rich = qobject_cast<QTextEdit*>(start);
            const QString text = box ? box->toPlainText() : rich ? rich->toPlainText() : QString();
            EXPECT_EQ(text.contains(QLatin1Char('\t')), c.tabTyped);
        }
}

// A key field's eye is a Tab stop right after the field, on the field's side
// in Arabic too (the field reads from the left), and Space shows or hides.
TEST_F(KitKeysTest, TheEyeOfAKeyFieldIsReachedWithTab)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        QWidget* page = openPage(language);
        auto* column = new QVBoxLayout(page);
        auto* name = new QLineEdit(page);
        name->setObjectName(QStringLiteral("name"));
        column->addWidget(name);
        auto* key = new QLineEdit(page);
        key->setObjectName(QStringLiteral("key"));
        maskWithReveal(key, page);
        column->addWidget(key);
        auto* save = new QPushButton(QStringLiteral("Save"), page);
        save->setObjectName(QStringLiteral("save"));
        column->addWidget(save);
        page->show();
        settle();
        name->setFocus(Qt::TabFocusReason);
        const auto focused = [this] { return window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"); };
        QStringList walked;
        for (const Qt::Key step : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}) {
            QTest::keyClick(keyTarget(), step);
            settle();
            walked << focused();
        }
        EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), "key keyRevealButton save keyRevealButton");
        for (const QLineEdit::EchoMode echo : {QLineEdit::Normal, QLineEdit::Password}) {
            QTest::keyClick(keyTarget(), Qt::Key_Space);
            settle();
            EXPECT_EQ(key->echoMode(), echo);
            EXPECT_EQ(focused(), QStringLiteral("keyRevealButton"));
        }
    }
}

// A round icon button that paints itself (a sign-in provider's).
class RoundButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawEllipse(rect());
    }
};

// The focus mark stands around what the keyboard focused, in its shape, and
// goes with a click; fields mark themselves; a scroll area is no Tab stop.
TEST_F(KitKeysTest, TheFocusMarkFollowsTheKeyboardOnly)
{
    auto* column = new QVBoxLayout(window.get());
    auto* scroll = new QScrollArea(window.get());
    auto* body = new QWidget;
    auto* fields = new QVBoxLayout(body);
    auto* name = new QLineEdit(body);
    auto* country = new QComboBox(body);
    country->addItems({QStringLiteral("Algeria"), QStringLiteral("Tunisia")});
    auto* save = new QPushButton(QStringLiteral("Save"), body);
    save->setFixedHeight(40);
    auto* close = new QToolButton(body);
    close->setFixedSize(38, 38);
    auto* round = new RoundButton(body);
    round->setFixedSize(50, 50);
    round->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(country), static_cast<QWidget*>(save),
                       static_cast<QWidget*>(close), static_cast<QWidget*>(round)})
        fields->addWidget(w);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll);
    settle();
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);

    name->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(focusRingTarget(), nullptr);  // a field shows its own border

    QTest::keyClick(name, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(country->hasFocus());
    EXPECT_EQ(focusRingTarget(), country);
    EXPECT_DOUBLE_EQ(focusRingRadius(country), 14);
    QTest::keyClick(country, Qt::Key_Tab);
    settle();
    EXPECT_EQ(focusRingTarget(), save);
    EXPECT_DOUBLE_EQ(focusRingRadius(save), 20);  // a pill
    QTest::keyClick(save, Qt::Key_Tab);
    settle();
    EXPECT_EQ(focusRingTarget(), close);
    EXPECT_DOUBLE_EQ(focusRingRadius(close), 19);  // a circle
    EXPECT_DOUBLE_EQ(focusRingRadius(round), 25);
    QToolButton square;  // a larger tool button keeps the theme's corners: a rounded square
    square.setFixedSize(56, 56);
    EXPECT_DOUBLE_EQ(focusRingRadius(&square), 19);
    QWidget* ring = window->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(QRect(close->mapTo(window.get(), QPoint()), close->size())));

    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    EXPECT_TRUE(save->hasFocus());
    EXPECT_EQ(focusRingTarget(), nullptr);
    EXPECT_FALSE(ring->isVisible());
}

// The mark takes the colour its surface asks for (a card filled with the
// primary colour, where a primary mark would not show), else the primary.
TEST_F(KitKeysTest, TheMarkTakesTheColourOfItsSurface)
{
    auto* column = new QVBoxLayout(window.get());
    auto* plain = new QPushButton(QStringLiteral("Plain"), window.get());
    auto* card = new QWidget(window.get());
    card->setProperty("focusRingColor", QColor(Qt::white));
    auto* inCard = new QPushButton(QStringLiteral("Deposit"), card);
    (new QVBoxLayout(card))->addWidget(inCard);
    column->addWidget(plain);
    column->addWidget(card);
    column->addStretch(1);
    settle();
    const QColor primary = scope->theme().colors.primary;
    EXPECT_EQ(focusRingColor(plain), primary);
    EXPECT_EQ(focusRingColor(inCard), QColor(Qt::white));

    plain->setFocus(Qt::MouseFocusReason);
    for (const auto& [key, to, colour] : {std::tuple{Qt::Key_Tab, inCard, QColor(Qt::white)},
                                          std::tuple{Qt::Key_Backtab, plain, primary}}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
        ASSERT_EQ(focusRingTarget(), to);
        auto* ring = window->findChild<QWidget*>(QStringLiteral("focusRing"));
        ASSERT_NE(ring, nullptr);
        const QImage drawn = ring->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2).rgb(), colour.rgb()) << to->text().toStdString();
    }
}

// A filled button with no room around it (a bar of its own height) gets the
// mark just inside its edge, where a mark of the fill's colour would not show:
// the edge's pixels change when it takes the focus.
TEST_F(KitKeysTest, TheMarkInsideAFilledButtonShows)
{
    auto* column = new QVBoxLayout(window.get());
    auto* before = new QPushButton(QStringLiteral("Before"), window.get());
    auto* bar = new QWidget(window.get());
    bar->setFixedHeight(40);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* filled = new QPushButton(QStringLiteral("Add draft"), bar);
    filled->setFixedHeight(40);
    const QColor primary = scope->theme().colors.primary;
    filled->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px; }")
                              .arg(primary.name()));
    row->addWidget(filled);
    column->addWidget(before);
    column->addWidget(bar);
    column->addStretch(1);
    settle();
    const auto edge = [&] {
        const QImage shot = window->grab(QRect(filled->mapTo(window.get(), QPoint()), filled->size())).toImage();
        QList<QColor> line;
        for (int y = 0; y < 7; ++y)
            line << shot.pixelColor(shot.width() / 2, y);
        return line;
    };
    const QList<QColor> plain = edge();
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    settle();
    ASSERT_EQ(focusRingTarget(), filled);
    const QList<QColor> marked = edge();
    int changed = 0;
    for (qsizetype y = 0; y < plain.size(); ++y) {
        const QColor a = plain[y], b = marked[y];
        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 120)
            ++changed;
    }
    EXPECT_GT(changed, 0) << "the mark does not show on the button's fill";
}

// A control that paints its own mark asks the kit whether to: only where the
// keys put the focus, never after a click, nor on the opener a click closed
// a dialog back to; the kit draws no second ring around it.
TEST_F(KitKeysTest, APaintedMarkShowsOnlyWhereTheKeysPutTheFocus)
{
    auto* column = new QVBoxLayout(window.get());
    auto* before = new QPushButton(QStringLiteral("Before"), window.get());
    auto* painted = new RoundButton(window.get());
    painted->setFixedSize(40, 40);
    painted->setFocusPolicy(Qt::StrongFocus);
    painted->setProperty("ownFocusMark", true);
    auto* after = new QPushButton(QStringLiteral("After"), window.get());
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(painted), static_cast<QWidget*>(after)})
        column->addWidget(w);
    settle();

    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(painted->hasFocus());
    EXPECT_TRUE(showsFocusMark(painted));
    EXPECT_EQ(focusRingTarget(), nullptr);  // its own mark only

    QTest::mouseClick(painted, Qt::LeftButton);  // a click on it takes the mark away
    settle();
    EXPECT_TRUE(painted->hasFocus());
    EXPECT_FALSE(showsFocusMark(painted));

    QTest::keyClick(painted, Qt::Key_Tab);
    QTest::keyClick(after, Qt::Key_Backtab);
    settle();
    EXPECT_TRUE(showsFocusMark(painted));

    QTest::mouseClick(after, Qt::LeftButton);
    settle();
    EXPECT_FALSE(showsFocusMark(painted));
    EXPECT_FALSE(showsFocusMark(after));  // clicked: focused, unmarked
    // Opened by a click and closed by a click: the focus goes back by code.
    QTest::mouseClick(painted, Qt::LeftButton);
    after->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(after, Qt::LeftButton);
    painted->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_TRUE(painted->hasFocus());
    EXPECT_FALSE(showsFocusMark(painted));
    EXPECT_EQ(focusRingTarget(), nullptr);
}

// After a key, the mark follows the code only while that key is handled, or
// where the user's keys were: a control that focuses itself once an answer
// came (a page shown after a keyboard sign-in) gets none.
// Runs `answer` once the loop has waited for new events since the key: an
// answer that came after the key was handled. A timer alone does not say so
// where the loop finds its message already there and never waits (Windows).
void answerAfterTheLoopWaited(QObject* context, std::function<void()> answer)
{
    auto waited = std::make_shared<QMetaObject::Connection>();
    *waited = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, context,
                               [waited, context, answer = std::move(answer)] {
                                   QObject::disconnect(*waited);
                                   QTimer::singleShot(0, context, answer);
                               });
}

// Returns once the loop has waited for new events: a key an earlier test
// pressed is over, so focus given by the code now is no answer to it.
void waitForTheLoopToWait()
{
    bool waited = false;
    const QMetaObject::Connection c = QObject::connect(QAbstractEventDispatcher::instance(),
                                                       &QAbstractEventDispatcher::aboutToBlock, [&waited] { waited = true; });
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return waited; }));
    QObject::disconnect(c);
}

TEST_F(KitKeysTest, TheFocusMarkAfterAnAnswerStandsOnlyWhereTheUserWas)
{
    auto* column = new QVBoxLayout(window.get());
    auto* signIn = new QPushButton(QStringLiteral("Sign in"), window.get());
    auto* other = new QPushButton(QStringLiteral("Other"), window.get());
    auto* panel = new QWidget(window.get());  // takes the focus itself when shown
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setFixedSize(120, 80);
    for (QWidget* w : {static_cast<QWidget*>(signIn), static_cast<QWidget*>(other), panel})
        column->addWidget(w);
    QObject::connect(signIn, &QPushButton::clicked, other, [other] { other->setFocus(Qt::OtherFocusReason); });
    settle();
    signIn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(signIn, Qt::Key_Space);  // the key's own handling moves the focus: marked
    settle();
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(focusRingTarget(), other);

    // The answer comes on a later turn of the loop.
    answerAfterTheLoopWaited(panel, [panel] { panel->setFocus(Qt::OtherFocusReason); });
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return panel->hasFocus(); }));
    settle();
    EXPECT_EQ(focusRingTarget(), nullptr);

    // Given back to where the user was, after an answer too: marked.
    answerAfterTheLoopWaited(other, [other] { giveFocusBack(other); });
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return other->hasFocus(); }));
    settle();
    EXPECT_EQ(focusRingTarget(), other);
}

// A painted entry that answers a click, as a sidebar's: a rebuild on tap makes
// it anew under the same name.
class PaintedEntry : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {200, 44}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawRoundedRect(QRectF(rect()).adjusted(6, 2, -6, -2), 12, 12);
    }
};

// Painted controls made keyboard-reachable: Tab stops with the mark in their
// body's shape, Space and Enter tap them, a click leaves the focus where it
// was, and a tap that rebuilds the entries keeps the focus on the new one.
TEST_F(KitKeysTest, PaintedControlsTapWithTheKeys)
{
    auto* column = new QVBoxLayout(window.get());
    auto* field = new QLineEdit(window.get());
    field->setObjectName(QStringLiteral("field"));
    column->addWidget(field);
    auto* list = new QWidget(window.get());
    auto* entries = new QVBoxLayout(list);
    column->addWidget(list);
    column->addStretch(1);
    int taps = 0;
    std::function<void()> build = [&] {
        while (QLayoutItem* item = entries->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const QString& name : {QStringLiteral("orders"), QStringLiteral("products")}) {
            auto* entry = new PaintedEntry(list);
            entry->setObjectName(name);
            entry->setProperty("focusMargins", QVariant::fromValue(QMargins(6, 2, 6, 2)));
            tapOnKeys(entry, [&, name] {
                ++taps;
                if (name == QStringLiteral("products"))
                    QMetaObject::invokeMethod(list, [&] { build(); }, Qt::QueuedConnection);  // marks the chosen one anew
            });
            entries->addWidget(entry);
        }
    };
    build();
    settle();

    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    auto* orders = window->findChild<QWidget*>(QStringLiteral("orders"));
    ASSERT_TRUE(orders->hasFocus());
    ASSERT_EQ(focusRingTarget(), orders);
    QWidget* ring = window->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    const QRect body = QRect(orders->mapTo(window.get(), QPoint()), orders->size()).adjusted(6, 2, -6, -2);
    EXPECT_TRUE(ring->geometry().contains(body));
    EXPECT_LT(ring->width(), orders->width());  // around the body, not the row

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        const std::unique_ptr<char[]> name(QTest::toString(key));  // QTest hands over the text
        SCOPED_TRACE(name.get());
        const int before = taps;
        QTest::keyClick(orders, key);
        EXPECT_EQ(taps, before + 1);
    }
    QTest::keyClick(orders, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(taps, 3);  // a modified Enter is someone else's

    QTest::keyClick(orders, Qt::Key_Tab);
    QPointer<QWidget> products = window->findChild<QWidget*>(QStringLiteral("products"));
    ASSERT_TRUE(products && products->hasFocus());
    QTest::keyClick(products, Qt::Key_Return);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !products; }));
    EXPECT_TRUE(selvo::testing::waitUntil([&] {
        QWidget* focus = window->focusWidget();
        return focus && focus->objectName() == QStringLiteral("products");
    }));

    field->setFocus(Qt::MouseFocusReason);
    auto* again = window->findChild<QWidget*>(QStringLiteral("orders"));
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());  // a click leaves the focus where it was
}

// A scroll area whose content is a Tab stop itself (a painted grid taking the
// keys) walks as that stop, in its place.
TEST_F(KitKeysTest, AScrolledContentThatTakesTheKeysIsOneStop)
{
    auto* column = new QVBoxLayout(window.get());
    auto* before = new QPushButton(QStringLiteral("Before"));
    before->setObjectName(QStringLiteral("before"));
    column->addWidget(before);
    auto* scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("grid"));
    grid->setFocusPolicy(Qt::StrongFocus);
    scroll->setWidget(grid);
    column->addWidget(scroll);
    auto* after = new QPushButton(QStringLiteral("After"));
    after->setObjectName(QStringLiteral("after"));
    column->addWidget(after);
    settle();
    QStringList names;
    for (QWidget* w : controlsInReadingOrder(window.get()))
        names << w->objectName();
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "before grid after");
}

// The wizards' choice cards, template tiles and any card one can click are
// Tab stops that Space and Enter pick, once each (a caller giving the card its
// own keys replaces the card's); a card with nothing to pick is no stop, nor is
// one holding controls of its own.
TEST_F(KitKeysTest, WizardCardsArePickedWithTheKeys)
{
    auto* column = new QVBoxLayout(window.get());
    auto* field = new QLineEdit(window.get());
    column->addWidget(field);
    QStringList picked;
    auto* choice = new WizardChoiceCard({.title = QStringLiteral("Short"), .description = QStringLiteral("One screen"),
                                         .onTap = [&] { picked << QStringLiteral("choice"); }});
    auto* tile = new LandingPageTemplateCard({.name = QStringLiteral("Bold"), .onTap = [&] { picked << QStringLiteral("tile"); }});
    auto* shownOnly = new WizardChoiceCard({.title = QStringLiteral("Shown only")});
    auto* card = new SelvoCard({.onTap = [&] { picked << QStringLiteral("card"); }});
    card->setFixedHeight(40);
    tapOnKeys(card, [&] { picked << QStringLiteral("card's own keys"); });
    auto* plainCard = new SelvoCard;
    plainCard->setFixedHeight(40);
    auto* holding = new SelvoCard({.onTap = [&] { picked << QStringLiteral("holding"); }});
    auto* inside = new QPushButton(QStringLiteral("Edit"));
    holding->contentLayout()->addWidget(inside);
    auto* after = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{choice, tile, shownOnly, card, plainCard, holding, after})
        column->addWidget(w);
    settle();

    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(choice->hasFocus());
    QTest::keyClick(choice, Qt::Key_Space);
    QTest::keyClick(choice, Qt::Key_Tab);
    ASSERT_TRUE(tile->hasFocus());
    QTest::keyClick(tile, Qt::Key_Return);
    QTest::keyClick(tile, Qt::Key_Tab);
    ASSERT_TRUE(card->hasFocus());
    QTest::keyClick(card, Qt::Key_Space);
    QTest::keyClick(card, Qt::Key_Tab);
    EXPECT_TRUE(inside->hasFocus()) << "a card holding a control leaves the stop to it";
    QTest::keyClick(inside, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(picked, (QStringList{QStringLiteral("choice"), QStringLiteral("tile"), QStringLiteral("card's own keys")}));
}

// A list painting its own mark in its viewport, as the product rows do; it
// notes whether its last paint showed the mark.
class MarkedList final : public QAbstractScrollArea {
public:
    explicit MarkedList(QWidget* parent) : QAbstractScrollArea(parent)
    {
        setProperty("ownFocusMark", true);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(80);
    }
    bool paintedMark = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintedMark = showsFocusMark(this);
        QPainter p(viewport());
        if (paintedMark)
            p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QAbstractScrollArea::focusOutEvent(event);
        viewport()->update();
    }
};

// A click takes the mark away wherever it lands, also on a painted control
// that leaves the focus where it was (a tile that is a Tab stop, a card that
// takes no focus): the kit's ring goes, and a control's own mark is painted
// away where the control paints it (a list's viewport). The keys bring it back.
TEST_F(KitKeysTest, AClickOnAPaintedControlTakesTheMarkAway)
{
    auto* column = new QVBoxLayout(window.get());
    auto* field = new QLineEdit(window.get());
    auto* button = new QPushButton(QStringLiteral("Button"), window.get());
    auto* list = new MarkedList(window.get());
    auto* tile = new PaintedEntry(window.get());
    int taps = 0;
    tapOnKeys(tile, [&taps] { ++taps; });
    auto* card = new PaintedEntry(window.get());
    card->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(button), static_cast<QWidget*>(list),
                       static_cast<QWidget*>(tile), static_cast<QWidget*>(card)})
        column->addWidget(w);
    column->addStretch(1);
    settle();

    struct Case {
        QWidget* marked;
        QWidget* clicked;
    };
    for (const Case& c : {Case{button, tile}, Case{button, card}, Case{list, tile}, Case{list, card}}) {
        SCOPED_TRACE(std::string(c.marked == list ? "list" : "button") + (c.clicked == tile ? " / tile" : " / card"));
        field->setFocus(Qt::MouseFocusReason);
        settle();
        for (int i = 0; i < 3 && !c.marked->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(c.marked->hasFocus());
        if (c.marked == list) {
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return list->paintedMark; }));
            EXPECT_EQ(focusRingTarget(), nullptr);  // its own mark only
        } else {
            ASSERT_EQ(focusRingTarget(), button);
        }

        QTest::mouseClick(c.clicked, Qt::LeftButton);
        settle();
        EXPECT_TRUE(c.marked->hasFocus());  // the click left the focus where it was
        EXPECT_FALSE(showsFocusMark(c.marked));
        EXPECT_EQ(focusRingTarget(), nullptr);
        if (c.marked == list) {
            EXPECT_TRUE(selvo::testing::waitUntil([&] { return !list->paintedMark; }));
        }
    }
    EXPECT_EQ(taps, 0);  // a click is the tile's own, not a tap of the keys

    // The next Tab marks where it lands.
    QTest::keyClick(list, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(tile->hasFocus());
    EXPECT_EQ(focusRingTarget(), tile);
}

// A painted list holding the focus acts on its current item only while the
// mark shows and the item is in sight: half of it in view, or all the view
// shows of it. The first key marks a list a click or the code focused; a list
// whose item went takes its mark off, the focus staying.
TEST_F(KitKeysTest, AKeyActsOnlyOnAnItemShownAsCurrent)
{
    auto* area = new QScrollArea(window.get());
    area->setGeometry(0, 0, 400, 300);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* items = new QWidget;
    items->resize(400, 1000);
    items->setFocusPolicy(Qt::TabFocus);
    items->setProperty("ownFocusMark", true);
    area->setWidget(items);
    area->show();
    settle();

    waitForTheLoopToWait();
    items->setFocus(Qt::OtherFocusReason);  // by the code: no mark
    settle();
    ASSERT_TRUE(items->hasFocus());
    const QRectF top(0, 0, 400, 100);
    EXPECT_FALSE(currentItemShown(items, top));
    EXPECT_TRUE(showsFocusMark(items)) << "the first key marks the list";
    EXPECT_TRUE(currentItemShown(items, top));

    struct Case {
        const char* what;
        QRectF item;
        int scrolled;
        bool shown;
    };
    for (const Case& c : {Case{"in view", {0, 100, 400, 100}, 0, true}, Case{"half in view", {0, 250, 400, 100}, 0, true},
                          Case{"a sliver in view", {0, 270, 400, 100}, 0, false},
                          Case{"scrolled away", {0, 0, 400, 100}, 400, false},
                          Case{"scrolled to", {0, 450, 400, 100}, 400, true},
                          Case{"taller than the view", {0, 0, 400, 900}, 300, true},
                          Case{"below the view's end", {0, 300, 400, 100}, 0, false}}) {
        SCOPED_TRACE(c.what);
        area->verticalScrollBar()->setValue(c.scrolled);
        settle();
        EXPECT_EQ(currentItemShown(items, c.item), c.shown);
        EXPECT_TRUE(showsFocusMark(items));
    }

    area->verticalScrollBar()->setValue(0);
    dropFocusMark(items);
    settle();
    EXPECT_TRUE(items->hasFocus());
    EXPECT_FALSE(showsFocusMark(items));
    EXPECT_FALSE(currentItemShown(items, top));
    EXPECT_TRUE(currentItemShown(items, top));
}

// A row of tab chips is one Tab stop, the selected chip; the arrows walk the
// row in reading order (Left and Right swapped right to left), Space and Enter
// pick, a click leaves the focus where it was, and the chip paints its mark
// only where the keys put the focus.
TEST_F(KitKeysTest, ATabChipRowIsOneStopTheArrowsWalk)
{
    struct Case {
        Language language;
        Qt::Key forward;
        Qt::Key back;
    };
    for (const Case& c : {Case{Language::en, Qt::Key_Right, Qt::Key_Left}, Case{Language::ar, Qt::Key_Left, Qt::Key_Right}}) {
        SCOPED_TRACE(c.language == Language::ar ? "ar" : "en");
        const auto [column, before, strip, row] = openChipPage(c.language);
        std::vector<TabChip*> chips;
        int picked = 1;
        for (int i = 0; i < 4; ++i) {
            auto* chip = new TabChip({.label = QStringLiteral("Tab %1").arg(i), .selected = i == picked, .onTap = [&chips, &picked, i] {
                picked = i;
                for (std::size_t j = 0; j < chips.size(); ++j)
                    chips[j]->setSelected(int(j) == i);
            }}, strip);
            chip->setObjectName(QStringLiteral("chip%1").arg(i));
            chips.push_back(chip);
            row->addWidget(chip);
        }
        row->addStretch(1);
        auto* after = new QPushButton(QStringLiteral("After"), window.get());
        column->addWidget(after);
        column->addStretch(1);
        settle();
        // Reading order is the layout's: right to left in Arabic.
        const bool rtl = c.language == Language::ar;
        EXPECT_TRUE(rtl ? chips[1]->x() < chips[0]->x() : chips[1]->x() > chips[0]->x());

        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        settle();
        ASSERT_TRUE(chips[1]->hasFocus());
        EXPECT_TRUE(showsFocusMark(chips[1]));
        EXPECT_EQ(focusRingTarget(), nullptr);  // its own mark, seen on the filled pill
        QTest::keyClick(chips[1], Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus());
        QTest::keyClick(after, Qt::Key_Backtab);
        EXPECT_TRUE(chips[1]->hasFocus());

        // The arrows move the focus, not the selection, and stop at the row's ends.
        const std::vector<std::pair<Qt::Key, int>> steps{{c.forward, 2}, {c.forward, 3}, {c.forward, 3},
                                                         {c.back, 2},    {c.back, 1},    {c.back, 0},
                                                         {c.back, 0},    {c.forward, 1}, {c.forward, 2}};
        for (const auto& [key, to] : steps) {
            QTest::keyClick(QApplication::focusWidget(), key);
            settle();
            ASSERT_TRUE(chips[std::size_t(to)]->hasFocus()) << to;
            EXPECT_TRUE(showsFocusMark(chips[std::size_t(to)]));
        }
        EXPECT_EQ(picked, 1);
        // Leaving the row from a chip the arrows reached: Tab goes on, Backtab comes back to the selected one.
        QTest::keyClick(chips[2], Qt::Key_Tab);
        ASSERT_TRUE(after->hasFocus());
        QTest::keyClick(after, Qt::Key_Backtab);
        ASSERT_TRUE(chips[1]->hasFocus());
        QTest::keyClick(chips[1], Qt::Key_Backtab);
        EXPECT_TRUE(before->hasFocus());

        // Space and Enter pick the focused chip, which then is the row's stop.
        QTest::keyClick(before, Qt::Key_Tab);
        QTest::keyClick(chips[1], c.forward);
        QTest::keyClick(chips[2], Qt::Key_Space);
        EXPECT_EQ(picked, 2);
        QTest::keyClick(chips[2], c.forward);
        QTest::keyClick(chips[3], Qt::Key_Return);
        EXPECT_EQ(picked, 3);
        QTest::keyClick(chips[3], Qt::Key_Tab);
        QTest::keyClick(after, Qt::Key_Backtab);
        EXPECT_TRUE(chips[3]->hasFocus());

        // A click picks and leaves the focus where it was, unmarked.
        after->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(chips[0], Qt::LeftButton);
        settle();
        EXPECT_EQ(picked, 0);
        EXPECT_TRUE(after->hasFocus());
        EXPECT_FALSE(showsFocusMark(after));
        QTest::keyClick(after, Qt::Key_Backtab);
        EXPECT_TRUE(chips[0]->hasFocus());
    }
}

// A row with nothing selected is entered at its first chip; the chips of a
// part inside a strip given to setTabChipRow walk with the strip's own; a pick
// that rebuilds the chips keeps the focus on the new one of its name, selected
// or not (a filter toggled off).
TEST_F(KitKeysTest, TabChipRowsAcrossPartsAndRebuilds)
{
    const auto [column, before, strip, row] = openChipPage(Language::ar);
    column->addStretch(1);
    auto* first = new TabChip({.label = QStringLiteral("Details")}, strip);
    row->addWidget(first);
    auto* part = new QWidget(strip);
    auto* partRow = new QHBoxLayout(part);
    partRow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(part);
    auto* last = new TabChip({.label = QStringLiteral("New")}, strip);
    row->addWidget(last);
    setTabChipRow(strip);
    std::set<int> on;
    std::function<void()> build = [&] {
        while (QLayoutItem* item = partRow->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < 2; ++i) {
            auto* chip = new TabChip({.label = QStringLiteral("Page %1").arg(i), .selected = on.contains(i), .onTap = [&, i] {
                if (!on.erase(i))
                    on.insert(i);
                QMetaObject::invokeMethod(part, [&] { build(); }, Qt::QueuedConnection);
            }}, part);
            chip->setObjectName(QStringLiteral("page%1").arg(i));
            partRow->addWidget(chip);
        }
    };
    build();
    settle();

    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Left);
    const auto focusedName = [&] {
        QWidget* focus = window->focusWidget();
        return focus ? focus->objectName() : QString();
    };
    EXPECT_EQ(focusedName(), QStringLiteral("page0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(focusedName(), QStringLiteral("page1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Right);

    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "picked" : "unpicked");
        QPointer<QWidget> page = QApplication::focusWidget();
        ASSERT_TRUE(page && page->objectName() == QStringLiteral("page1"));
        QTest::keyClick(page, Qt::Key_Space);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return !page; }));
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return focusedName() == QStringLiteral("page1"); }));
        EXPECT_EQ(on.contains(1), selected);
    }
    EXPECT_TRUE(showsFocusMark(window->focusWidget()));
    // Out and back in: the selected chip again once one is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(before->hasFocus());
    on.insert(0);
    build();
    settle();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("page0"));
}

// A chip the keys reach in a row scrolling sideways is scrolled into view, in
// a plain scroll area and in the kit's one with arrows, right to left too.
TEST_F(KitKeysTest, TheKeysScrollAChipRowToTheChipTheyReach)
{
    for (const Language language : {Language::en, Language::ar}) {
        for (const bool kits : {false, true}) {
            SCOPED_TRACE(std::string(language == Language::ar ? "ar" : "en") + (kits ? " kit's area" : " plain area"));
            open(500, 200, language);
            auto* column = new QVBoxLayout(window.get());
            auto* before = new QPushButton(QStringLiteral("Before"), window.get());
            column->addWidget(before);
            auto* strip = new QWidget;
            auto* row = new QHBoxLayout(strip);
            std::vector<TabChip*> chips;
            for (int i = 0; i < 8; ++i) {
                chips.push_back(new TabChip({.label = QStringLiteral("Category %1").arg(i), .selected = i == 0}, strip));
                row->addWidget(chips.back());
            }
            row->setSizeConstraint(QLayout::SetFixedSize);
            QScrollArea* area = kits ? new ScrollableArea(Qt::Horizontal, strip, window.get()) : new QScrollArea(window.get());
            if (!kits)
                area->setWidget(strip);
            area->setFixedHeight(strip->sizeHint().height() + 4);
            column->addWidget(area);
            column->addStretch(1);
            settle();
            ASSERT_GT(strip->width(), area->viewport()->width());
            const auto shown = [&](const QWidget* chip) {
                const QRect at(chip->mapTo(area->viewport(), QPoint(0, 0)), chip->size());
                return area->viewport()->rect().contains(at);
            };
            before->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            ASSERT_TRUE(chips[0]->hasFocus());
            EXPECT_TRUE(shown(chips[0]));
            const Qt::Key forward = language == Language::ar ? Qt::Key_Left : Qt::Key_Right;
            const Qt::Key back = language == Language::ar ? Qt::Key_Right : Qt::Key_Left;
            for (std::size_t i = 1; i < chips.size(); ++i) {
                QTest::keyClick(chips[i - 1], forward);
                ASSERT_TRUE(chips[i]->hasFocus());
                EXPECT_TRUE(selvo::testing::waitUntil([&] { return shown(chips[i]); })) << i;
            }
            for (std::size_t i = chips.size() - 1; i > 0; --i)
                QTest::keyClick(chips[i], back);
            ASSERT_TRUE(chips[0]->hasFocus());
            EXPECT_TRUE(selvo::testing::waitUntil([&] { return shown(chips[0]); }));
        }
    }
}

// Tab through a row of buttons scrolling sideways shows each it lands on
// whole, both ways and right to left too (Qt's own scroll takes the bar of a
// right-to-left area for a left-to-right one's).
TEST_F(KitKeysTest, TabScrollsASidewaysRowToTheButtonItReaches)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        open(500, 200, language);
        auto* column = new QVBoxLayout(window.get());
        auto* before = new QPushButton(QStringLiteral("Before"), window.get());
        column->addWidget(before);
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        std::vector<QPushButton*> buttons;
        for (int i = 0; i < 8; ++i) {
            buttons.push_back(new QPushButton(QStringLiteral("Category %1").arg(i), strip));
            buttons.back()->setFocusPolicy(Qt::StrongFocus);
            row->addWidget(buttons.back());
        }
        auto* area = new QScrollArea(window.get());
        area->setWidgetResizable(true);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(strip);
        column->addWidget(area);
        auto* after = new QPushButton(QStringLiteral("After"), window.get());
        column->addWidget(after);
        settle();
        ASSERT_GT(strip->width(), area->viewport()->width());
        const auto shown = [&](const QWidget* button) {
            const QRect at(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
            return area->viewport()->rect().contains(at);
        };
        before->setFocus(Qt::MouseFocusReason);
        for (QPushButton* button : buttons) {
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            ASSERT_TRUE(button->hasFocus()) << button->text().toStdString();
            EXPECT_TRUE(shown(button)) << button->text().toStdString();
        }
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        ASSERT_TRUE(after->hasFocus());
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            QTest::keyClick(keyTarget(), Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_TRUE((*it)->hasFocus()) << (*it)->text().toStdString();
            EXPECT_TRUE(shown(*it)) << (*it)->text().toStdString();
        }
    }
}

// The first Tab from a focus the user has not seen: Qt's own pick as the
// window became active gives way to the first control in reading order; a
// home the code chose is marked where it stands (also one painting its own
// mark); after a click Tab moves on.
TEST_F(KitKeysTest, TheFirstTabFromAFocusNotSeenYet)
{
    struct Case {
        const char* name;
        const char* focused;
        Qt::FocusReason reason;  // MouseFocusReason: clicked; NoFocusReason: nothing focused
        QStringList walked;      // the focus after each Tab
    };
    const Case cases[] = {
        {"nothing focused", "third", Qt::NoFocusReason, {"first", "second", "third"}},
        {"picked by Qt on activation", "third", Qt::ActiveWindowFocusReason, {"first", "second", "third"}},
        {"a home the code chose", "second", Qt::OtherFocusReason, {"second", "third", "first"}},
        {"a home the code chose that paints its own mark", "painted", Qt::OtherFocusReason, {"painted", "third", "first"}},
        {"clicked", "second", Qt::MouseFocusReason, {"third", "first", "second"}},
    };
    for (const Language language : {Language::en, Language::ar})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == Language::ar ? " ar" : " en"));
            QWidget* page = openPage(language);
            auto* row = new QHBoxLayout(page);
            // Made against reading order: the chain holds them third, second, first.
            for (const char* name : {"third", "second", "first"}) {
                auto* b = new QPushButton(QString::fromLatin1(name), page);
                b->setObjectName(QString::fromLatin1(name));
                row->insertWidget(0, b);
            }
            if (QLatin1String(c.focused) == QLatin1String("painted")) {  // in the second's place
                QWidget* second = page->findChild<QWidget*>(QStringLiteral("second"));
                auto* painted = new RoundButton(page);
                painted->setObjectName(QStringLiteral("painted"));
                painted->setFixedSize(40, 40);
                painted->setFocusPolicy(Qt::StrongFocus);
                painted->setProperty("ownFocusMark", true);
                delete row->replaceWidget(second, painted);
                delete second;
            }
            setReadingTabOrder(page, {{page}});
            page->show();
            settle();
            auto* focused = window->findChild<QWidget*>(QString::fromLatin1(c.focused));
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));  // no key yet
            if (c.reason == Qt::MouseFocusReason)
                QTest::mouseClick(focused, Qt::LeftButton);
            else if (c.reason != Qt::NoFocusReason)
                focused->setFocus(c.reason);
            settle();
            ASSERT_EQ(focused->hasFocus(), c.reason != Qt::NoFocusReason);
            EXPECT_EQ(focusRingTarget(), nullptr);
            QStringList walked;
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(keyTarget(), Qt::Key_Tab);
                settle();
                QWidget* focus = window->focusWidget();
                walked << (focus ? focus->objectName() : QStringLiteral("none"));
                EXPECT_EQ(focusRingTarget(), focus && focus->property("ownFocusMark").toBool() ? nullptr : focus);
                EXPECT_TRUE(showsFocusMark(focus));
            }
            EXPECT_EQ(walked.join(QLatin1Char(' ')), c.walked.join(QLatin1Char(' ')));
        }
}

}  // namespace
}  // namespace selvo::ui::testing
