// A dialog or side panel holding typed edits asks before the merchant's way
// out closes it; its own save closes it without a question.
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/form_panel.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

class LeaveQuestionTest : public KitFixture {
public:
    // A form with one field, asking while the field differs from what it opened with.
    QWidget* makeForm()
    {
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        field = new QLineEdit(QStringLiteral("opened"), form);
        field->setObjectName(QStringLiteral("field"));
        column->addWidget(field);
        askBeforeLeavingEdits(form, [f = field, opened = field->text()] { return f && f->text() != opened; });
        return form;
    }

    Route* openSidePanel()
    {
        Route* route = openPanel(window.get(), new StandardPanelContent(makeForm(), {.mode = PanelMode::panel}));
        advance(300);
        return route;
    }

    Route* openDialog()
    {
        FormDialog::Options options;
        options.title = [](const i18n::Translations&) { return QStringLiteral("Form"); };
        options.fields = makeForm();
        options.showCancelButton = true;
        options.onSubmit = []() -> QCoro::Task<std::any> { co_return std::any(1); };
        Route* route = openFormDialog(window.get(), new FormDialog(std::move(options)));
        advance(300);
        return route;
    }

    // A click on the barrier, at the window's start edge, clear of a dialog or a side panel.
    void clickBarrier(Route* route) const { QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, window->height() / 2)); }

    [[nodiscard]] QPushButton* questionButton(const char* name) const
    {
        const Route* top = topRoute();
        return top ? top->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    }

    QPointer<QLineEdit> field;
};

TEST_F(LeaveQuestionTest, eachWayOutOfAnEditedRouteAsksAndOnlyConfirmClosesIt)
{
    enum class Way { escape, barrier, closeChip, dialogCancel, dialogClose };
    enum class Answer { confirm, cancel, escapeOnQuestion, noEdits };
    const struct {
        const char* name;
        Way way;
    } ways[] = {
        {"Escape in the field", Way::escape},
        {"the barrier", Way::barrier},
        {"the side panel's close chip", Way::closeChip},
        {"the dialog's Cancel", Way::dialogCancel},
        {"the dialog's close button", Way::dialogClose},
    };
    for (const auto& way : ways)
        for (const Answer answer : {Answer::confirm, Answer::cancel, Answer::escapeOnQuestion, Answer::noEdits}) {
            SCOPED_TRACE(std::string(way.name) + " / answer " + std::to_string(int(answer)));
            TearDown();
            SetUp();
            const bool dialog = way.way == Way::dialogCancel || way.way == Way::dialogClose;
            QPointer<Route> route = dialog ? openDialog() : openSidePanel();
            ASSERT_TRUE(field);
            field->setFocus(Qt::TabFocusReason);
            if (answer != Answer::noEdits)
                QTest::keyClicks(field, QStringLiteral(" typed"));
            const QString typed = field->text();
            switch (way.way) {
            case Way::escape:
                QTest::keyClick(field, Qt::Key_Escape);
                break;
            case Way::barrier:
                clickBarrier(route);
                break;
            case Way::closeChip:
                click(route->findChild<QToolButton*>(QStringLiteral("panelCloseButton")));
                break;
            case Way::dialogCancel:
                click(route->findChild<QPushButton*>(QStringLiteral("formDialogCancel")));
                break;
            case Way::dialogClose:
                click(route->findChild<QToolButton*>(QStringLiteral("formDialogClose")));
                break;
            }
            advance(300);
            if (answer == Answer::noEdits) {
                EXPECT_TRUE(!route || route->isCompleted()) << "closed without a question";
                continue;
            }
            ASSERT_TRUE(route && !route->isCompleted()) << "the question holds the route";
            QPushButton* confirm = questionButton("confirmAccept");
            ASSERT_NE(confirm, nullptr) << "the question shows";
            switch (answer) {
            case Answer::confirm:
                click(confirm);
                break;
            case Answer::cancel:
                click(questionButton("confirmCancel"));
                break;
            case Answer::escapeOnQuestion:
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
                break;
            case Answer::noEdits:
                break;
            }
            ASSERT_TRUE(selvo::testing::waitUntil([&] {
                advance(100);
                return questionButton("confirmAccept") == nullptr;
            }));
            if (answer == Answer::confirm) {
                EXPECT_TRUE(!route || route->isCompleted());
                continue;
            }
            ASSERT_TRUE(route && !route->isCompleted()) << "Cancel keeps the route";
            EXPECT_EQ(field->text(), typed);
            // The focus stays where the merchant had it: the field, or the control clicked inside.
            QWidget* focus = QApplication::focusWidget();
            if (way.way == Way::escape || way.way == Way::barrier)
                EXPECT_EQ(focus, field.data());
            else
                EXPECT_TRUE(focus && route->isAncestorOf(focus) && focus != route.data());
        }
}

TEST_F(LeaveQuestionTest, aSaveOrTheProgramClosesAnEditedRouteWithoutAsking)
{
    for (const bool dialogSave : {true, false}) {
        SCOPED_TRACE(dialogSave ? "the dialog's own submit" : "a dismiss after a save");
        TearDown();
        SetUp();
        QPointer<Route> route = dialogSave ? openDialog() : openSidePanel();
        QTest::keyClicks(field, QStringLiteral(" typed"));
        if (dialogSave)
            click(route->findChild<QPushButton*>(QStringLiteral("formDialogSubmit")));
        else
            route->dismiss();
        ASSERT_TRUE(selvo::testing::waitUntil([&] {
            advance(100);
            return !route || route->isCompleted();
        }));
        EXPECT_EQ(questionButton("confirmAccept"), nullptr);
    }
}

// A kit form dialog or panel asks by itself before a way out drops what the
// merchant typed; what the program fills in, before or after it shows, is no
// edit, and a dialog that holds no work of the merchant's asks nothing.
TEST_F(LeaveQuestionTest, aFormFrameAsksBeforeDroppingWhatTheMerchantTyped)
{
    enum class Frame { dialog, panel };
    enum class Way { escape, barrier, cancel, save, escapeWhileSaving };
    enum class Fill {
        typed,             // the merchant typed in a field there at opening
        typedInLaterField, // in a field made once an answer arrived
        none,
        answerArrives,     // the program sets a field after the frame showed
        answerMakesField,  // the program adds a filled field after it showed
        optedOut,          // typed, in a dialog that is no form of the merchant's work
        pictureChosen,     // a field of another kind (a picture) told of a choice
        pictureChosenBack, // and then that it holds what it opened with
    };
    const struct {
        const char* name;
        Fill fill;
        bool asks;
    } fills[] = {
        {"typed", Fill::typed, true},
        {"typed in a field made later", Fill::typedInLaterField, true},
        {"nothing typed", Fill::none, false},
        {"the program set a field after showing", Fill::answerArrives, false},
        {"the program made a filled field after showing", Fill::answerMakesField, false},
        {"typed in a dialog left silent", Fill::optedOut, false},
        {"a picture chosen", Fill::pictureChosen, true},
        {"a picture chosen, then the one before", Fill::pictureChosenBack, false},
    };
    for (const Frame frame : {Frame::dialog, Frame::panel})
        for (const auto& fill : fills)
            for (const Way way : {Way::escape, Way::barrier, Way::cancel, Way::save, Way::escapeWhileSaving})
                for (const bool confirm : {true, false}) {
                    const bool saving = way == Way::save || way == Way::escapeWhileSaving;
                    if (!confirm && (!fill.asks || saving))
                        continue;  // no question to answer
                    SCOPED_TRACE(std::string(frame == Frame::dialog ? "dialog / " : "panel / ") + fill.name + " / way "
                                 + std::to_string(int(way)) + (confirm ? " / Confirm" : " / Cancel"));
                    TearDown();
                    SetUp();
                    auto* fields = new QWidget;
                    auto* column = new QVBoxLayout(fields);
                    QPointer<QLineEdit> opened = new QLineEdit(QStringLiteral("filled at opening"), fields);
                    column->addWidget(opened);
                    auto* picture = new QWidget(fields);
                    column->addWidget(picture);
                    const auto save = [c = &clock]() -> QCoro::Task<std::any> {
                        co_await ClockDelay{c, milliseconds(1000)};
                        co_return std::any(1);
                    };
                    QPointer<Route> route;
                    if (frame == Frame::dialog) {
                        route = openFormDialog(window.get(), new FormDialog({.fields = fields,
                                                                              .onSubmit = save,
                                                                              .showCancelButton = true,
                                                                              .askBeforeLeavingEdits = fill.fill != Fill::optedOut}));
                    } else {
                        route = openPanel(window.get(), new FormPanel({.fields = fields,
                                                                       .onSubmit = save,
                                                                       .askBeforeLeavingEdits = fill.fill != Fill::optedOut}));
                    }
                    advance(300);
                    QPointer<QLineEdit> field = opened;
                    switch (fill.fill) {
                    case Fill::answerArrives:
                        opened->setText(QStringLiteral("the answer"));
                        break;
                    case Fill::answerMakesField:
                    case Fill::typedInLaterField:
                        field = new QLineEdit(QStringLiteral("the answer"), fields);
                        column->addWidget(field);
                        advance(100);
                        break;
                    case Fill::pictureChosen:
                        noteChosenIn(picture);
                        break;
                    case Fill::pictureChosenBack:
                        noteChosenIn(picture);
                        noteChosenIn(picture, false);
                        break;
                    default:
                        break;
                    }
                    click(field);
                    ASSERT_EQ(QApplication::focusWidget(), field.data());
                    if (fill.fill == Fill::typed || fill.fill == Fill::typedInLaterField || fill.fill == Fill::optedOut)
                        QTest::keyClicks(field, QStringLiteral(" typed"));
                    const QString held = field->text();
                    const QString buttons = frame == Frame::dialog ? QStringLiteral("formDialog") : QStringLiteral("formPanel");
                    if (way == Way::escape)
                        QTest::keyClick(field, Qt::Key_Escape);
                    else if (way == Way::barrier)
                        clickBarrier(route);
                    else
                        click(route->findChild<QPushButton*>(buttons + (saving ? "Submit" : "Cancel")));
                    // What was typed is on its way: nothing to lose.
                    if (way == Way::escapeWhileSaving)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    advance(300);
                    if (!fill.asks || saving) {
                        EXPECT_EQ(questionButton("confirmAccept"), nullptr) << "closes without a question";
                        EXPECT_TRUE(selvo::testing::waitUntil([&] {
                            advance(100);
                            return !route || route->isCompleted();
                        }));
                        continue;
                    }
                    ASSERT_TRUE(route && !route->isCompleted()) << "the question holds the frame";
                    ASSERT_NE(questionButton("confirmAccept"), nullptr) << "the question shows";
                    click(questionButton(confirm ? "confirmAccept" : "confirmCancel"));
                    ASSERT_TRUE(selvo::testing::waitUntil([&] {
                        advance(100);
                        return questionButton("confirmAccept") == nullptr;
                    }));
                    if (confirm) {
                        EXPECT_TRUE(!route || route->isCompleted());
                        continue;
                    }
                    ASSERT_TRUE(route && !route->isCompleted()) << "Cancel keeps the frame";
                    EXPECT_EQ(field->text(), held);
                    QWidget* focus = QApplication::focusWidget();
                    if (way == Way::cancel)
                        EXPECT_TRUE(focus && route->isAncestorOf(focus)) << "the focus stays inside";
                    else
                        EXPECT_EQ(focus, field.data()) << "the focus stays in the field";
                }
}

// A save that keeps the dialog open leaves nothing to ask about; what is typed after it asks again.
TEST_F(LeaveQuestionTest, aSaveThatKeepsTheDialogOpenSettlesWhatWasTyped)
{
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    auto* field = new QLineEdit(fields);
    auto* picture = new QWidget(fields);
    column->addWidget(field);
    column->addWidget(picture);
    QPointer<Route> route = openFormDialog(window.get(), new FormDialog({.fields = fields,
                                                                         .onSubmit = []() -> QCoro::Task<std::any> {
                                                                             co_return std::any(1);
                                                                         },
                                                                         .popOnSuccess = false}));
    advance(300);
    click(field);
    QTest::keyClicks(field, QStringLiteral("sent"));
    noteChosenIn(picture);
    QTest::keyClick(field, Qt::Key_Return);
    advance(300);
    ASSERT_TRUE(route && !route->isCompleted()) << "the save keeps the dialog";
    QTest::keyClicks(field, QStringLiteral(" then more"));
    QTest::keyClick(field, Qt::Key_Escape);
    advance(300);
    ASSERT_NE(questionButton("confirmCancel"), nullptr) << "typed after the save";
    click(questionButton("confirmCancel"));
    ASSERT_TRUE(selvo::testing::waitUntil([&] {
        advance(100);
        return questionButton("confirmCancel") == nullptr;
    }));
    QTest::keyClick(field, Qt::Key_Return);
    advance(300);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(selvo::testing::waitUntil([&] {
        advance(100);
        return !route || route->isCompleted();
    })) << "all saved: closes without a question";
    EXPECT_EQ(questionButton("confirmAccept"), nullptr);
}

// The question's end reaches the route a turn after its Cancel: an Escape
// typed at once asks again, one question at a time.
TEST_F(LeaveQuestionTest, anEscapeRightAfterTheQuestionEndsAsksAgain)
{
    for (const bool cancelByEscape : {false, true}) {
        SCOPED_TRACE(cancelByEscape ? "Escape on the question" : "its Cancel");
        TearDown();
        SetUp();
        QPointer<Route> route = openSidePanel();
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, QStringLiteral(" typed"));
        QTest::keyClick(field, Qt::Key_Escape);
        advance(300);
        ASSERT_NE(questionButton("confirmCancel"), nullptr);
        if (cancelByEscape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            click(questionButton("confirmCancel"));
        ASSERT_EQ(QApplication::focusWidget(), field.data()) << "the focus is back in the panel at once";
        QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_TRUE(selvo::testing::waitUntil([&] {
            advance(100);
            return questionButton("confirmAccept") != nullptr;
        })) << "the second Escape was dropped";
        const auto questions = [this] {
            int open = 0;
            for (const Route* r : window->findChildren<Route*>())
                open += !r->isCompleted() && r->findChild<QPushButton*>(QStringLiteral("confirmAccept"));
            return open;
        };
        EXPECT_EQ(questions(), 1);
        click(questionButton("confirmAccept"));
        EXPECT_TRUE(selvo::testing::waitUntil([&] {
            advance(100);
            return !route || route->isCompleted();
        }));
        EXPECT_EQ(questions(), 0);
    }
}

// A wizard's fields come step by step: each counts from its first watch, and
// only what the merchant changed in it, while it differs.
TEST_F(LeaveQuestionTest, typedFieldEditsCountOnlyWhatTheMerchantChanged)
{
    QWidget form;
    auto* line = new QLineEdit(QStringLiteral("host"), &form);
    auto* box = new QCheckBox(&form);
    auto* choice = new QComboBox(&form);
    choice->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* text = new QPlainTextEdit(&form);
    auto* number = new QSpinBox(&form);
    auto* rich = new QTextEdit(&form);
    form.show();
    TypedFieldEdits edits;
    edits.watch(&form);
    EXPECT_FALSE(edits.any());

    // What the program fills in is no edit.
    line->setText(QStringLiteral("filled"));
    box->setChecked(true);
    choice->setCurrentIndex(1);
    text->setPlainText(QStringLiteral("{}"));
    number->setValue(4);
    rich->setPlainText(QStringLiteral("notes"));
    EXPECT_FALSE(edits.any());
    line->setText(QStringLiteral("host"));
    box->setChecked(false);
    choice->setCurrentIndex(0);
    text->clear();
    number->setValue(0);
    rich->clear();

    const struct {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    } cases[] = {
        {"typed in a line", [&] { QTest::keyClicks(line, QStringLiteral("x")); },
         [&] { QTest::keyClick(line, Qt::Key_Backspace); }},
        {"ticked", [&] { click(box); }, [&] { click(box); }},
        {"chosen", [&] { choice->setFocus(); QTest::keyClick(choice, Qt::Key_Down); },
         [&] { QTest::keyClick(choice, Qt::Key_Up); }},
        {"typed in a text box", [&] { text->setFocus(); QTest::keyClicks(text, QStringLiteral("x")); },
         [&] { QTest::keyClick(text, Qt::Key_Backspace); }},
        {"stepped in a number", [&] { number->setFocus(); QTest::keyClick(number, Qt::Key_Up); },
         [&] { QTest::keyClick(number, Qt::Key_Down); }},
        {"typed in a rich text box", [&] { rich->setFocus(); QTest::keyClicks(rich, QStringLiteral("x")); },
         [&] { QTest::keyClick(rich, Qt::Key_Backspace); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(edits.any());
        c.undo();
        EXPECT_FALSE(edits.any()) << "back to what it held";
    }

    // Set anew by the program while it holds the focus (a brief cleared or
    // restored once its run went), a text box holds none of the merchant's.
    for (QWidget* box : {static_cast<QWidget*>(text), static_cast<QWidget*>(rich)}) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("brief"));
        EXPECT_TRUE(edits.any());
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            plain->setPlainText(QStringLiteral("restored"));
        else
            static_cast<QTextEdit*>(box)->setPlainText(QStringLiteral("restored"));
        EXPECT_FALSE(edits.any());
        QTest::keyClicks(box, QStringLiteral("x"));
        EXPECT_TRUE(edits.any()) << "typed again";
        text->clear();
        rich->clear();
    }
    edits.settle();

    // A field of a later step counts from its first watch, and still once hidden.
    auto* later = new QLineEdit(QStringLiteral("seeded"), &form);
    later->show();
    edits.watch(&form);
    EXPECT_FALSE(edits.any());
    QTest::keyClicks(later, QStringLiteral("x"));
    later->hide();
    edits.watch(&form);
    EXPECT_TRUE(edits.any());
    edits.settle();

    // A field gone (a step left, a layout built anew) counts as the merchant left it.
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> done;
        bool edit;
    } gone[] = {
        {"typed in", [](QLineEdit* f) { QTest::keyClicks(f, QStringLiteral("x")); }, true},
        {"typed in and set back", [](QLineEdit* f) {
             QTest::keyClicks(f, QStringLiteral("x"));
             QTest::keyClick(f, Qt::Key_Backspace);
         }, false},
        {"left alone", [](QLineEdit*) {}, false},
    };
    for (const auto& c : gone) {
        SCOPED_TRACE(c.name);
        auto* step = new QLineEdit(QStringLiteral("step"), &form);
        step->show();
        edits.watch(&form);
        c.done(step);
        delete step;
        EXPECT_EQ(edits.any(), c.edit);
        edits.settle();
        EXPECT_FALSE(edits.any()) << "settled";
    }

    // A search box or a filter's value is no work, marked on it or on what holds it.
    auto* search = new QLineEdit(&form);
    setFieldKind(search, ui::FieldKind::finder);
    auto* bar = new QWidget(&form);
    setFieldKind(bar, ui::FieldKind::finder);
    auto* filterValue = new QLineEdit(bar);
    search->show();
    bar->show();
    edits.watch(&form);
    for (QLineEdit* finder : {search, filterValue}) {
        QTest::keyClicks(finder, QStringLiteral("shoes"));
        EXPECT_FALSE(edits.any()) << qPrintable(finder->text());
    }
}

}  // namespace
}  // namespace selvo::ui::testing
