// Routes keep the keyboard focus inside while on top and give it back to
// the control that opened them; an escape handler replaces the plain dismiss.
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"
#include "selvo_deroruda/src/kit/widgets/filters/delete_confirmation_dialog.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace selvo::ui::testing {
namespace {

class RouteFocusTest : public KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        header = new QPushButton(QStringLiteral("Header"), window.get());
        header->move(0, 0);
        header->show();
        opener = new QToolButton(window.get());  // takes no focus when clicked
        opener->move(200, 200);
        opener->show();
        QObject::connect(opener, &QToolButton::clicked, window.get(), [this] {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            first = new QLineEdit;
            second = new QLineEdit;
            column->addWidget(first);
            column->addWidget(second);
            route = new DialogRoute({}, content);
            route->open(overlay());
        });
        header->setFocus();
        settle();
    }

    QPushButton* header = nullptr;
    QToolButton* opener = nullptr;
    QPointer<Route> route;
    QPointer<QLineEdit> first;
    QPointer<QLineEdit> second;
};

TEST_F(RouteFocusTest, FocusStaysInsideWhileOpenAndGoesBackToTheOpener)
{
    ASSERT_EQ(opener->focusPolicy() & Qt::ClickFocus, 0);
    click(opener);
    advance(200);
    ASSERT_TRUE(route);
    second->setFocus();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return second->hasFocus(); }));
    delete second.data();  // the focused control goes: the focus stays in the route
    settle();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == route || route->isAncestorOf(focus));
    header->setFocus();  // nothing behind the route takes it
    settle();
    EXPECT_FALSE(header->hasFocus());

    QTest::keyClick(first, Qt::Key_Escape);
    advance(200);
    EXPECT_FALSE(route);
    EXPECT_TRUE(opener->hasFocus());
}

// In a dialog, a click on a control that takes no focus (a tool button, a tab
// chip, an option chip, a painted card) or on the dialog's ground leaves the
// focus in the field being typed in; Tab still reaches each of them. A dialog
// opened from such a button by a click gives the focus back to that field, one
// opened from it by the keys to the button.
TEST_F(RouteFocusTest, ClicksOnControlsTakingNoFocusLeaveItInTheField)
{
    click(opener);
    advance(200);
    ASSERT_TRUE(route);
    QWidget* content = first->parentWidget();
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    int taps = 0;
    auto* tool = new QToolButton;
    tool->setObjectName(QStringLiteral("tool"));
    QPointer<Route> inner;
    QObject::connect(tool, &QToolButton::clicked, content, [&] {
        inner = new DialogRoute({}, new QLabel(QStringLiteral("Inner")));
        inner->open(overlay());
    });
    auto* chip = new TabChip({.label = QStringLiteral("Chip"), .onTap = [&] { ++taps; }});
    chip->setObjectName(QStringLiteral("chip"));
    auto* option = new OptionChip(QStringLiteral("Option"));
    option->setObjectName(QStringLiteral("option"));
    QObject::connect(option, &QAbstractButton::clicked, content, [&] { ++taps; });
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("card"));
    card->setFixedSize(120, 40);
    tapOnKeys(card, [&] { ++taps; });
    auto* ground = new QLabel(QStringLiteral("Ground"));
    for (QWidget* w : {static_cast<QWidget*>(tool), static_cast<QWidget*>(chip), static_cast<QWidget*>(option), card,
                       static_cast<QWidget*>(ground)})
        column->addWidget(w);
    setReadingTabOrder(route, {{content}});
    advance(200);

    first->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClicks(first, QStringLiteral("a"));
    for (QWidget* w : {static_cast<QWidget*>(chip), static_cast<QWidget*>(option), static_cast<QWidget*>(ground)}) {
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        click(w);
        EXPECT_EQ(QApplication::focusWidget(), first);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
    }
    QTest::mouseClick(card, Qt::LeftButton);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(first->text(), QStringLiteral("abbb"));
    EXPECT_EQ(taps, 2);  // the two chips ran their taps

    click(tool);
    advance(200);
    ASSERT_TRUE(inner);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_FALSE(inner);
    EXPECT_EQ(QApplication::focusWidget(), first) << "opened by a click";

    QList<QWidget*> reached;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        reached.append(QApplication::focusWidget());
    }
    for (QWidget* w : {static_cast<QWidget*>(tool), static_cast<QWidget*>(chip), static_cast<QWidget*>(option), card}) {
        EXPECT_TRUE(reached.contains(w)) << w->objectName().toStdString();
    }
    tool->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tool, Qt::Key_Space);
    advance(200);
    ASSERT_TRUE(inner);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(QApplication::focusWidget(), tool) << "opened by the keys";
}

TEST_F(RouteFocusTest, AnEscapeHandlerRunsInPlaceOfTheDismiss)
{
    click(opener);
    advance(200);
    ASSERT_TRUE(route);
    int asked = 0;
    route->setEscapeHandler([&] { ++asked; });
    QTest::keyClick(first, Qt::Key_Escape);
    advance(200);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(route);
    EXPECT_FALSE(route->isCompleted());
    route->dismiss();
    advance(200);
    EXPECT_TRUE(opener->hasFocus());
}

// A dialog opened from a menu's row gives the focus back to the control the
// menu opened from, by the mouse or by the keys: the row's menu is a window
// of its own, gone by then.
TEST_F(RouteFocusTest, ADialogOpenedFromAMenuRowGivesTheFocusToTheMenusButton)
{
    auto* more = new QToolButton(window.get());
    more->setObjectName(QStringLiteral("rowMore"));
    more->setFocusPolicy(Qt::TabFocus);
    more->move(300, 100);
    more->show();
    auto* menu = new QMenu(window.get());
    menu->addAction(QStringLiteral("Edit"), window.get(), [this] { opener->click(); });
    QObject::connect(more, &QToolButton::clicked, menu, [more, menu] { popupUnder(menu, more); });
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "by the keys" : "by the mouse");
        header->setFocus(Qt::TabFocusReason);
        settle();
        if (byKeys) {
            more->setFocus(Qt::TabFocusReason);
            QTest::keyClick(more, Qt::Key_Space);
        } else {
            click(more);
        }
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return menu->isVisible(); }));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        advance(200);
        ASSERT_TRUE(route);
        // The window's focus: offscreen, no window is active again once a pop-up closed.
        QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
        advance(400);
        EXPECT_FALSE(route);
        EXPECT_EQ(window->focusWidget(), more) << (window->focusWidget() ? window->focusWidget()->metaObject()->className() : "none");
    }
}

// A panel opened before anything had the focus (at start, over a page still
// being built): the field the page focuses meanwhile has the focus once it closes.
TEST_F(RouteFocusTest, AFieldFocusedBelowWhileNothingCameBeforeHasTheFocusOnClose)
{
    header->clearFocus();
    settle();
    ASSERT_EQ(window->focusWidget(), nullptr);
    QPointer<Route> panel = new DrawerRoute({}, new QLabel(QStringLiteral("Get started")));
    panel->open(overlay());
    advance(200);
    auto* entry = new QLineEdit(window.get());
    entry->show();
    entry->setFocus();
    settle();
    EXPECT_FALSE(entry->hasFocus());  // kept inside the panel while it is up
    panel->dismiss();
    advance(400);
    EXPECT_FALSE(panel);
    EXPECT_TRUE(entry->hasFocus());
}

// A route whose content hides its focused control as it answers (a colour
// dialog's accept): Qt hands the focus on to the first of the window's chain,
// here the opener itself, and the route then gives it back there. It stays
// on the opener, never going on to the screen's first field.
TEST_F(RouteFocusTest, TheOpenerKeepsTheFocusWhenQtHandedItThereAsTheRouteAnswered)
{
    auto* field = new QLineEdit(window.get());  // the screen's first field, after the opener in the chain
    field->move(0, 60);
    field->show();
    QPointer<QSpinBox> spin;
    QObject::connect(header, &QPushButton::clicked, window.get(), [this, &spin] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(spin = new QSpinBox);
        route = new DialogRoute({}, content);
        route->open(overlay());
    });
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "dismissed");
        header->setFocus(Qt::TabFocusReason);
        QTest::keyClick(header, Qt::Key_Space);
        advance(200);
        ASSERT_TRUE(route);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return spin && spin->hasFocus(); }));
        spin->hide();
        if (answered)
            route->close(std::any(1));
        else
            route->dismiss();
        advance(400);
        EXPECT_FALSE(route);
        EXPECT_EQ(QApplication::focusWidget(), header);
    }
}

// A button its own work disables while the question it opened is up (a bulk
// action of a list's selection bar) takes the focus back once that work ends,
// after the question closed, whether answered or not: not the control Qt
// handed the focus to as the button was disabled, though the user had been there.
TEST_F(RouteFocusTest, AnOpenerItsWorkDisabledTakesTheFocusBackOnceEnabled)
{
    auto* busy = new QPushButton(QStringLiteral("Delete"), window.get());
    busy->setObjectName(QStringLiteral("bulkDelete"));
    busy->move(0, 100);
    busy->show();
    QObject::connect(busy, &QPushButton::clicked, window.get(), [this, busy] {
        busy->setEnabled(false);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new QPushButton(QStringLiteral("Cancel")));
        route = new DialogRoute({}, content);
        route->onCompleted([busy = QPointer<QPushButton>(busy)](bool) {
            // The work goes on a turn after its question closed.
            QMetaObject::invokeMethod(busy, [busy] { busy->setEnabled(true); }, Qt::QueuedConnection);
        });
        route->open(overlay());
    });
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "dismissed");
        // The user was on the header before the button.
        QTest::mouseClick(header, Qt::LeftButton);
        ASSERT_TRUE(header->hasFocus());
        busy->setFocus(Qt::TabFocusReason);
        QTest::keyClick(busy, Qt::Key_Space);
        advance(200);
        ASSERT_TRUE(route);
        ASSERT_TRUE(selvo::testing::waitUntil([&] {
            QWidget* focus = QApplication::focusWidget();
            return route && focus && (focus == route || route->isAncestorOf(focus));
        }));
        if (answered)
            route->close(std::any(1));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        advance(400);
        EXPECT_FALSE(route);
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return busy->isEnabled() && busy->hasFocus(); }, 2000))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
}

// A panel that opens by itself (a guide after the sign-in) over a control the
// code or Qt gave the focus to: Escape gives the focus to the page's first
// field, else to nothing, never to that control the user did not reach.
TEST_F(RouteFocusTest, APanelOpenedByItselfGivesTheFocusToTheFirstFieldNotToAControlTheUserDidNotReach)
{
    // Opened over the window as it stands, closed with Escape: whether it went.
    const auto openAndEscape = [this] {
        QPointer<Route> panel = new DrawerRoute({}, new QPushButton(QStringLiteral("Next")));
        panel->open(overlay());
        advance(200);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        advance(400);
        return panel.isNull();
    };
    for (const bool withField : {true, false}) {
        SCOPED_TRACE(withField ? "a field on the page" : "no field on the page");
        std::unique_ptr<QLineEdit> field;
        if (withField) {
            field = std::make_unique<QLineEdit>(window.get());
            field->move(0, 300);
            field->show();
        }
        header->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_FALSE(focusReachedByUser(header));
        EXPECT_TRUE(openAndEscape());
        EXPECT_EQ(QApplication::focusWidget(), field.get());
        EXPECT_FALSE(header->hasFocus());
    }
    // A page without fields that marked its home: the home has it, whether the
    // code had put the focus there before the panel or elsewhere, or nowhere.
    auto home = std::make_unique<QToolButton>(window.get());
    home->setFocusPolicy(Qt::StrongFocus);
    home->move(0, 300);
    home->show();
    setFocusHome(home.get());
    for (QWidget* before : {static_cast<QWidget*>(header), static_cast<QWidget*>(home.get()), static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(before ? (before == home.get() ? "the home focused" : "the header focused") : "nothing focused");
        if (before)
            before->setFocus(Qt::OtherFocusReason);
        else if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        settle();
        EXPECT_TRUE(openAndEscape());
        EXPECT_EQ(QApplication::focusWidget(), home.get());
    }
    home.reset();
    // Where the user put the focus themselves, it goes back there.
    QTest::mouseClick(header, Qt::LeftButton);
    settle();
    ASSERT_TRUE(focusReachedByUser(header));
    EXPECT_TRUE(openAndEscape());
    EXPECT_TRUE(header->hasFocus());
}

// Enter answers a dialog from wherever the focus is, and every dialog opens
// with the cursor in its first field.
// A dialog without a text field gives the focus to its first field to choose
// in, not to a button, and Tab goes round its controls with no stop on the
// route itself.
TEST_F(RouteFocusTest, TheFirstChoiceFieldHasTheFocusAndTabGoesRoundTheControls)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const auto named = [column](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        column->addWidget(w);
        return w;
    };
    named(new QPushButton(QStringLiteral("Close")), "close");
    auto* country = static_cast<QComboBox*>(named(new QComboBox, "country"));
    country->addItems({QStringLiteral("Algeria"), QStringLiteral("Tunisia")});
    named(new QCheckBox(QStringLiteral("Remember")), "remember");
    named(new QPushButton(QStringLiteral("Save")), "save");
    QPointer<Route> opened = new DialogRoute({}, content);
    opened->open(overlay());
    advance(200);
    EXPECT_TRUE(country->hasFocus());

    QStringList walked;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QWidget* focus = QApplication::focusWidget();
        walked << (focus == opened ? QStringLiteral("the route") : focus ? focus->objectName() : QStringLiteral("none"));
    }
    EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), "remember save close country remember");
    opened->dismiss();
    advance(200);

    // Nothing to choose in: the route holds the focus, and the first Tab goes
    // to its first control (not to a mark round the route).
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    auto* close = new QPushButton(QStringLiteral("Close"));
    row->addWidget(close);
    row->addWidget(new QPushButton(QStringLiteral("Save")));
    QTest::mouseClick(header, Qt::LeftButton);  // the mouse last, as a click opens it
    opened = new DialogRoute({}, buttons);
    opened->open(overlay());
    advance(200);
    ASSERT_EQ(QApplication::focusWidget(), opened.data());
    QTest::keyClick(opened, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(close->hasFocus());
    opened->dismiss();
    advance(200);
}

TEST_F(RouteFocusTest, EnterRunsTheMainActionAndTheFirstFieldHasTheCursor)
{
    struct Opened {
        QPointer<Route> route;
        QPointer<QWidget> first;    // the field expected to have the cursor, if any
        QPointer<QWidget> pressAt;  // where Enter is pressed (the focus when null)
    };
    struct Case {
        const char* name;
        std::function<Opened(int& answered)> open;
        int answers;     // the main action's runs after Enter
        bool completed;  // the route ended
    };
    const auto formWith = [this](bool answersReturnItself, bool secondFocused) {
        return [this, answersReturnItself, secondFocused](int& answered) {
            auto* fields = new QWidget;
            auto* column = new QVBoxLayout(fields);
            auto* label = new QLabel(QStringLiteral("Test code"));
            auto* code = new QLineEdit(QStringLiteral("CODE"));
            auto* next = new QLineEdit;
            column->addWidget(label);
            column->addWidget(code);
            column->addWidget(next);
            if (answersReturnItself)  // a form that moves on to the next field itself
                QObject::connect(code, &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
            FormDialog::Options options;
            options.title = QStringLiteral("Send test event");
            options.fields = fields;
            options.showCancelButton = true;
            options.onSubmit = [&answered]() -> QCoro::Task<std::any> {
                ++answered;
                co_return std::any(true);
            };
            Route* made = openFormDialog(window.get(), new FormDialog(std::move(options)));
            return Opened{made, code, secondFocused ? next : nullptr};
        };
    };
    const Case cases[] = {
        {"form: Enter in its first field submits", formWith(false, false), 1, true},
        {"form: Enter in another field submits", formWith(false, true), 1, true},
        {"form: a field that answers Enter itself keeps it", formWith(true, false), 0, false},
        {"confirmation without fields: Enter confirms",
         [this](int& answered) {
             Route* made = showConfirmDialog(window.get(), QStringLiteral("Disconnect?"), [&answered] { ++answered; });
             return Opened{made, nullptr, nullptr};
         },
         1, true},
        {"confirmation: Enter on Cancel cancels",
         [this](int& answered) {
             Route* made = showConfirmDialog(window.get(), QStringLiteral("Disconnect?"), [&answered] { ++answered; });
             auto* cancel = made->findChild<QPushButton*>(QStringLiteral("confirmDialogCancel"));
             cancel->setFocus();
             return Opened{made, nullptr, cancel};
         },
         0, true},
        {"a result with one OK button: Enter closes it",
         [this](int& answered) {
             auto* ok = new QPushButton(QStringLiteral("OK"));
             Route* made = showIconDialog(window.get(), new QLabel(QStringLiteral("Result")),
                                          new QLabel(QStringLiteral("200")), {ok});
             QObject::connect(ok, &QPushButton::clicked, made, [made, &answered] {
                 ++answered;
                 made->dismiss();
             });
             return Opened{made, nullptr, nullptr};
         },
         1, true},
        {"a side panel's only chip is not pressed by Enter",
         [this](int& answered) {
             auto* panel = new QWidget;
             auto* column = new QVBoxLayout(panel);
             auto* chip = new QPushButton(QStringLiteral("Connect"));
             column->addWidget(chip);
             QObject::connect(chip, &QPushButton::clicked, panel, [&answered] { ++answered; });
             auto* made = new DrawerRoute({}, panel);
             made->open(overlay());
             return Opened{made, nullptr, nullptr};
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int answered = 0;
        const Opened opened = c.open(answered);
        advance(200);
        settle();
        ASSERT_TRUE(opened.route);
        if (opened.first && !opened.pressAt) {
            EXPECT_TRUE(opened.first->hasFocus());
        }
        if (opened.pressAt)
            opened.pressAt->setFocus();
        QWidget* target = opened.pressAt ? opened.pressAt.data() : QApplication::focusWidget();
        ASSERT_TRUE(target);
        EXPECT_TRUE(target == opened.route || opened.route->isAncestorOf(target));
        QTest::keyClick(target, Qt::Key_Return);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return answered == c.answers; }));
        advance(200);
        EXPECT_EQ(answered, c.answers);
        EXPECT_EQ(!opened.route || opened.route->isCompleted(), c.completed);
        if (opened.route && !opened.route->isCompleted())
            opened.route->dismiss();
        advance(200);
    }
}

// A dialog that goes with the control it was opened from (a field rebuilt
// while its picker is open) gives the focus back once that control is gone,
// never to it while it is being deleted: Qt would keep the focus on the freed
// widget, and the next key would reach it.
TEST_F(RouteFocusTest, ADialogGoingWithItsOpenerNeverGivesTheFocusToTheOpenerBeingDeleted)
{
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> dialogs = {
        {"date picker", [](QWidget* c) { (void)showDatePicker(c, QDate(2026, 3, 1), QDate(2000, 1, 1), QDate(2100, 1, 1)); }},
        {"time picker", [](QWidget* c) { (void)showTimePicker(c, QTime(9, 30)); }},
        {"date range sheet", [](QWidget* c) { (void)showDateRangePickerSheet(c, {}); }},
        {"delete question", [](QWidget* c) { (void)DeleteConfirmationDialog::show(c, Wording(QStringLiteral("Delete?"))); }},
    };
    for (const auto& [name, open] : dialogs) {
        SCOPED_TRACE(name);
        auto* field = new QPushButton(QStringLiteral("Pick"), window.get());
        field->move(200, 300);
        field->show();
        QObject::connect(field, &QPushButton::clicked, field, [field, open = open] { open(field); });
        click(field);
        advance(300);
        QPointer<Route> shown = topRoute();
        ASSERT_TRUE(shown);
        if (!shown->isAncestorOf(QApplication::focusWidget()))
            shown->setFocus();
        ASSERT_TRUE(selvo::testing::waitUntil([&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == shown || shown->isAncestorOf(focus));
        }));
        const void* gone = field;
        delete field;
        EXPECT_NE(static_cast<const void*>(QApplication::focusWidget()), gone);
        advance(400);
        EXPECT_FALSE(shown);
        EXPECT_NE(static_cast<const void*>(QApplication::focusWidget()), gone);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
