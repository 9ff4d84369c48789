#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/tests/recording_navigation.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/form_panel.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include "selvo/core/http_types.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <coroutine>
#include <set>

namespace selvo::ui::testing {
namespace {

// A submit action the test finishes by hand: each call waits for the next
// finish() and then returns a value or throws.
struct ManualSubmit {
    int calls = 0;
    std::vector<std::coroutine_handle<>> waiting;
    std::function<std::any()> outcome = [] { return std::any(QStringLiteral("saved")); };

    struct Gate {
        ManualSubmit* owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { owner->waiting.push_back(h); }
        void await_resume() const noexcept {}
    };
    SubmitAction action()
    {
        return [this]() -> QCoro::Task<std::any> {
            ++calls;
            co_await Gate{this};
            co_return outcome();
        };
    }
    void finish()
    {
        auto handles = std::exchange(waiting, {});
        for (auto h : handles)
            h.resume();
    }
};

HttpException unprocessable(const char* body)
{
    HttpResponse response;
    response.statusCode = 422;
    response.body = body;
    return HttpException(HttpException::Kind::BadResponse, "422", response);
}

class Forms : public KitFixture {
public:
    FormDialog* openDialog(ManualSubmit& submit, FormDialog::Options options = {}, QWidget* context = nullptr)
    {
        auto* fields = new QLineEdit;
        fields->setObjectName(QStringLiteral("nameField"));
        options.fields = fields;
        if (options.title.isEmpty())
            options.title = QStringLiteral("Edit the store");
        options.onSubmit = submit.action();
        auto* dialog = new FormDialog(options);
        route = openFormDialog(context ? context : window.get(), dialog);
        advance(300);
        return dialog;
    }
    [[nodiscard]] QString alertText() const
    {
        auto* card = find<AlertCard>("formErrorCard");
        return card && card->isVisible() ? card->title() : QString();
    }
    Route* route = nullptr;
};

TEST_F(Forms, submitPressedTwiceRunsOnceAndClosesWithTheValue)
{
    ManualSubmit submit;
    openDialog(submit);
    std::optional<std::optional<QString>> result;
    auto waiter = [](Route* r, auto& out) -> QCoro::Task<> { out = co_await r->result<QString>(); }(route, result);
    auto* button = find<BusyButton>("formDialogSubmit");
    click(button);
    click(button);
    EXPECT_EQ(submit.calls, 1);
    EXPECT_TRUE(button->isBusy());
    submit.finish();
    advance(300);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringLiteral("saved"));
}

TEST_F(Forms, failuresShowTheServerMessagesOrTheSingleGenericOne)
{
    struct Case {
        const char* name;
        Language language;
        std::function<std::any()> outcome;
        QString shown;
    };
    const Case cases[] = {
        {"422", Language::en,
         [] () -> std::any { throw unprocessable(R"({"errors":[{"message":"Name is required","field":"name"},{"message":"Slug is taken"}]})"); },
         QStringLiteral("Name is required\nSlug is taken")},
        {"validation error", Language::en,
         [] () -> std::any { throw SelvoValidationException({{"Phone is invalid", "regex", "phone"}}); },
         QStringLiteral("Phone is invalid")},
        {"500", Language::en,
         [] () -> std::any { HttpResponse r; r.statusCode = 500; throw HttpException(HttpException::Kind::BadResponse, "500", r); },
         QStringLiteral("Something went wrong, please try again.")},
        // The server's own words where it gave them, never its status line.
        {"422 without messages", Language::fr,
         [] () -> std::any { throw unprocessable(R"({"message":"nope"})"); },
         QStringLiteral("nope")},
        {"500 with words", Language::fr,
         [] () -> std::any {
             HttpResponse r;
             r.statusCode = 500;
             r.body = R"({"message":"Service en maintenance"})";
             throw HttpException(HttpException::Kind::BadResponse, "HTTP 500", r);
         },
         QStringLiteral("Service en maintenance")},
        // No answer: the transport's text, set in the merchant's language.
        {"transport", Language::ar,
         [] () -> std::any { throw HttpException(HttpException::Kind::Transport, "تعذّر الوصول إلى المنصة"); },
         QStringLiteral("تعذّر الوصول إلى المنصة")},
        {"any other", Language::en, [] () -> std::any { throw std::runtime_error("boom"); },
         QStringLiteral("Something went wrong, please try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(900, 700, c.language);
        ManualSubmit submit;
        submit.outcome = c.outcome;
        std::optional<SelvoValidationException> seen;
        FormDialog::Options options;
        options.onErrors = [&](const std::optional<SelvoValidationException>& e) { seen = e; };
        FormDialog* dialog = openDialog(submit, options);
        click(find<QPushButton>("formDialogSubmit"));
        submit.finish();
        settle();
        EXPECT_EQ(dialog->status(), FutureStatus::error);
        EXPECT_EQ(alertText(), c.shown);
        ASSERT_TRUE(seen.has_value());
        if (std::string(c.name) == "422") {
            EXPECT_EQ(seen->getFieldMessage("name"), std::optional<std::string>("Name is required"));
        }
        EXPECT_FALSE(find<BusyButton>("formDialogSubmit")->isBusy());
        EXPECT_NE(topRoute(), nullptr);
        if (c.language == Language::ar)
            shot(QStringLiteral("form_dialog_error_ar_light"));
    }
}

// A failure's text: the server's messages, the transport's own (translated)
// reason when no answer came, else the generic text, never a status line.
// What a failure shows, and whether the write it ended may have been carried out
// all the same (only a refusal is sure to have changed nothing).
TEST(FailureText, MessagesTransportReasonsOrTheGenericText)
{
    const QString generic = QStringLiteral("Something went wrong");
    const auto thrown = [](auto error) { return std::make_exception_ptr(std::move(error)); };
    HttpResponse down;
    down.statusCode = 500;
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString shown;
        bool mayHaveLanded;
    } cases[] = {
        {"422", thrown(unprocessable(R"({"errors":[{"message":"Slug is taken"},{"message":"Name is required"}]})")),
         QStringLiteral("Slug is taken\nName is required"), false},
        {"validation", thrown(SelvoValidationException({{"Phone is invalid", "regex", "phone"}})),
         QStringLiteral("Phone is invalid"), false},
        {"500", thrown(HttpException(HttpException::Kind::BadResponse, "HTTP 500", down)), generic, true},
        {"no answer", thrown(HttpException(HttpException::Kind::Transport, "Pas de connexion internet")),
         QStringLiteral("Pas de connexion internet"), true},
        {"timed out", thrown(HttpException(HttpException::Kind::Timeout, "Délai dépassé")), QStringLiteral("Délai dépassé"), true},
        {"any other (a success answer not read)", thrown(std::runtime_error("boom")), generic, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureText(c.error, generic), c.shown) << c.name;
        EXPECT_EQ(mayHaveLanded(c.error), c.mayHaveLanded) << c.name;
    }
    EXPECT_FALSE(mayHaveLanded(nullptr));
}

TEST_F(Forms, theDialogKeepsTheOldMessagesDuringARetryWhileThePanelClearsThem)
{
    ManualSubmit submit;
    submit.outcome = []() -> std::any { throw unprocessable(R"({"errors":[{"message":"first"}]})"); };
    openDialog(submit);
    click(find<QPushButton>("formDialogSubmit"));
    submit.finish();
    settle();
    submit.outcome = []() -> std::any { throw unprocessable(R"({"errors":[{"message":"second"}]})"); };
    click(find<QPushButton>("formDialogSubmit"));
    EXPECT_EQ(alertText(), QStringLiteral("first"));
    submit.finish();
    settle();
    EXPECT_EQ(alertText(), QStringLiteral("second"));
    route->dismiss();
    advance(300);

    ManualSubmit panelSubmit;
    panelSubmit.outcome = []() -> std::any { throw unprocessable(R"({"errors":[{"message":"first"}]})"); };
    FormPanel::Options po;
    po.title = QStringLiteral("Shipping");
    po.onSubmit = panelSubmit.action();
    auto* panel = new FormPanel(po);
    openPanel(window.get(), panel);
    advance(400);
    click(find<QPushButton>("formPanelSubmit"));
    panelSubmit.finish();
    settle();
    EXPECT_EQ(alertText(), QStringLiteral("first"));
    click(find<QPushButton>("formPanelSubmit"));
    EXPECT_EQ(alertText(), QString());
    panelSubmit.outcome = [] { return std::any(); };
    panelSubmit.finish();
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
}

// Enter in a form's field, a text or a check box, runs its Save, in a dialog
// as in a side panel; Escape closes either with nothing sent.
TEST_F(Forms, enterInAFieldSavesTheFormAndEscapeClosesIt)
{
    struct Case {
        const char* name;
        bool panel;
        bool checkBox;
        Qt::Key key;
        int calls;
    };
    const Case cases[] = {
        {"dialog, text, Enter", false, false, Qt::Key_Return, 1}, {"dialog, check box, Enter", false, true, Qt::Key_Return, 1},
        {"panel, text, Enter", true, false, Qt::Key_Return, 1},   {"panel, check box, Enter", true, true, Qt::Key_Enter, 1},
        {"panel, text, Escape", true, false, Qt::Key_Escape, 0},  {"dialog, check box, Escape", false, true, Qt::Key_Escape, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(900, 700);
        ManualSubmit submit;
        auto* fields = new QWidget;
        auto* column = new QVBoxLayout(fields);
        auto* name = new QLineEdit(QStringLiteral("Amina"));
        auto* box = new QCheckBox(QStringLiteral("Cash on delivery"));
        column->addWidget(name);
        column->addWidget(box);
        if (c.panel) {
            FormPanel::Options po;
            po.title = QStringLiteral("Shipping");
            po.fields = fields;
            po.onSubmit = submit.action();
            auto* panel = new FormPanel(po);
            openPanel(window.get(), panel);
            advance(400);
            route = Route::of(panel);
        } else {
            FormDialog::Options o;
            o.title = QStringLiteral("Edit");
            o.fields = fields;
            o.onSubmit = submit.action();
            route = openFormDialog(window.get(), new FormDialog(o));
            advance(300);
        }
        ASSERT_NE(route, nullptr);
        const QPointer<Route> formRoute = route;
        QWidget* target = c.checkBox ? static_cast<QWidget*>(box) : name;
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, c.key);
        EXPECT_EQ(submit.calls, c.calls);
        EXPECT_FALSE(box->isChecked()) << "Enter is no toggle";
        submit.finish();
        advance(400);
        EXPECT_TRUE(!formRoute || formRoute->isCompleted());
    }
}

// Escape while the save is on its way: a refusal that comes afterwards is told
// once over the window, from a dialog as from a panel; an action that told it
// itself is not told again, and a request given up with the form says nothing.
TEST_F(Forms, aRefusalThatComesAfterEscapeIsToldOnceOverTheWindow)
{
    struct Case {
        const char* name;
        bool panel;
        std::function<std::any()> outcome;
        QString told;  // empty: no bar at all
    };
    const Case cases[] = {
        {"dialog", false, [] () -> std::any { throw unprocessable(R"({"errors":[{"message":"Slug is taken"}]})"); },
         QStringLiteral("Slug is taken")},
        {"panel", true, [] () -> std::any { throw unprocessable(R"({"errors":[{"message":"Slug is taken"}]})"); },
         QStringLiteral("Slug is taken")},
        {"told by the action", false,
         [this] {
             showErrorSnackBar(window.get(), QStringLiteral("The courier refused"));
             return std::any();
         },
         QStringLiteral("The courier refused")},
        {"cancelled", true, [] () -> std::any { throw RequestCancelled(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ManualSubmit submit;
        submit.outcome = c.outcome;
        if (c.panel) {
            FormPanel::Options po;
            po.title = QStringLiteral("Shipping");
            po.fields = new QLineEdit;
            po.onSubmit = submit.action();
            auto* panel = new FormPanel(po);
            openPanel(window.get(), panel);
            advance(400);
            route = Route::of(panel);
            click(find<QPushButton>("formPanelSubmit"));
        } else {
            openDialog(submit);
            click(find<QPushButton>("formDialogSubmit"));
        }
        ASSERT_EQ(submit.calls, 1);
        const QPointer<Route> formRoute = route;
        const auto bars = [this] { return scope->snackBars()->size(); };  // the one showing and those waiting
        const bool expectBar = !c.told.isEmpty();
        EXPECT_TRUE(escapeWhileOnItsWay([&] { return !formRoute || formRoute->isCompleted(); },
                                        [&] { submit.finish(); },
                                        [&] { return !expectBar || bars() > 0; }));
        advance(500);
        EXPECT_EQ(bars(), expectBar ? 1u : 0u);
        EXPECT_TRUE(snackText().contains(c.told)) << snackText().toStdString();
    }
}

// A save failing after a language switch says so in the new language: in the
// form's alert card, which follows later switches too (a server's own message
// stays as written), and over the window once the form closed meanwhile.
TEST_F(Forms, aFailureReadsInTheLanguageChosenWhileTheSaveRan)
{
    const auto generic = [this] { return kitTexts(RootScope::translationsOf(window.get())).somethingWentWrong; };
    const auto switchTo = [this](Language language) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
    };
    struct Case {
        const char* name;
        bool escape;
        std::function<std::any()> outcome;
        bool generic;
    };
    const Case cases[] = {
        {"generic, open", false, [] () -> std::any { throw std::runtime_error("boom"); }, true},
        {"server's message, open", false,
         [] () -> std::any { throw unprocessable(R"({"errors":[{"message":"Slug is taken"}]})"); }, false},
        {"generic, closed", true, [] () -> std::any { throw std::runtime_error("boom"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(900, 700, Language::en);
        ManualSubmit submit;
        submit.outcome = c.outcome;
        openDialog(submit);
        click(find<QPushButton>("formDialogSubmit"));
        ASSERT_EQ(submit.calls, 1);
        const QString english = generic();
        if (c.escape) {
            const QPointer<Route> formRoute = route;
            EXPECT_TRUE(escapeWhileOnItsWay([&] { return !formRoute || formRoute->isCompleted(); },
                                            [&] {
                                                switchTo(Language::fr);
                                                submit.finish();
                                            },
                                            [&] { return !snackText().isEmpty(); }));
            EXPECT_NE(generic(), english);
            EXPECT_EQ(snackText().toStdString(), generic().toStdString());
            continue;
        }
        switchTo(Language::fr);
        submit.finish();
        settle();
        const QString shown = c.generic ? generic() : QStringLiteral("Slug is taken");
        EXPECT_EQ(alertText().toStdString(), shown.toStdString());
        switchTo(Language::ar);
        EXPECT_EQ(alertText().toStdString(), (c.generic ? generic() : shown).toStdString());
    }
}

// A Save pressed while a field's own work runs (a picture on its way) waits,
// busy, for it and for work started meanwhile, then runs once; a failed one
// sends nothing and says why, and the next Save goes.
TEST_F(Forms, aSaveWaitsForItsFieldsWorkAndAFailedOneSendsNothing)
{
    struct Case {
        const char* name;
        QString failure;
        int calls;
    };
    const Case cases[] = {{"ended well", QString(), 1}, {"failed", QStringLiteral("disk full"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(900, 700);
        ManualSubmit submit;
        FormDialog* dialog = openDialog(submit);
        auto* field = find<QLineEdit>("nameField");
        auto* work = new FieldWork(field);
        work->start();
        auto* button = find<BusyButton>("formDialogSubmit");
        click(button);
        click(button);
        EXPECT_TRUE(button->isBusy());
        EXPECT_EQ(submit.calls, 0);
        auto* second = new FieldWork(field);
        second->start();
        work->end(c.failure);
        settle();
        EXPECT_EQ(submit.calls, 0);
        EXPECT_TRUE(button->isBusy());
        second->end();
        settle();
        EXPECT_EQ(submit.calls, c.calls);
        if (c.calls == 0) {
            EXPECT_FALSE(button->isBusy());
            EXPECT_EQ(dialog->status(), FutureStatus::error);
            EXPECT_EQ(alertText(), c.failure);
            EXPECT_NE(topRoute(), nullptr);
            click(button);
            EXPECT_EQ(submit.calls, 1);
        }
        submit.finish();
        advance(300);
        EXPECT_EQ(topRoute(), nullptr);
    }

    // A field that goes while its work runs lets the Save go on.
    ManualSubmit submit;
    openDialog(submit);
    auto* work = new FieldWork(find<QLineEdit>("nameField"));
    work->start();
    click(find<BusyButton>("formDialogSubmit"));
    delete work;
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return submit.calls == 1; }));
    submit.finish();
    advance(300);
    EXPECT_EQ(topRoute(), nullptr);
}

TEST_F(Forms, invalidFieldsNeverReachTheAction)
{
    ManualSubmit submit;
    FormDialog::Options options;
    options.validate = [] { return false; };
    openDialog(submit, options);
    click(find<QPushButton>("formDialogSubmit"));
    EXPECT_EQ(submit.calls, 0);
}

// A long column of fields, each with its message line under it, hidden until
// the check finds the field wrong; a red mark stands shown from the start.
struct LongFields {
    QWidget* widget = new QWidget;
    std::vector<QLineEdit*> fields;
    std::vector<QLabel*> messages;
    std::set<int> wrong;

    explicit LongFields(const QColor& error)
    {
        auto* column = new QVBoxLayout(widget);
        for (int i = 0; i < 16; ++i) {
            auto* caption = new QLabel(i == 2 ? QStringLiteral("Field %1 *").arg(i) : QStringLiteral("Field %1").arg(i));
            if (i == 2)
                caption->setStyleSheet(QStringLiteral("color: %1;").arg(error.name()));
            column->addWidget(caption);
            fields.push_back(new QLineEdit);
            fields.back()->setObjectName(QStringLiteral("field%1").arg(i));
            column->addWidget(fields.back());
            messages.push_back(new QLabel);
            messages.back()->setStyleSheet(QStringLiteral("color: %1;").arg(error.name()));
            messages.back()->hide();
            column->addWidget(messages.back());
        }
    }
    bool check()
    {
        for (int i = 0; i < int(messages.size()); ++i) {
            messages[i]->setText(wrong.count(i) ? QStringLiteral("Required") : QString());
            messages[i]->setVisible(wrong.count(i) > 0);
        }
        return wrong.empty();
    }
};

// A refused Save brings the first wrong field into view and focuses it, in a
// dialog and in a panel: again when pressed over the same problem, and a field
// marked invalid counts as well.
TEST_F(Forms, aRefusedCheckShowsItsFirstWrongFieldInViewAndFocused)
{
    for (const bool asPanel : {false, true}) {
        SCOPED_TRACE(asPanel ? "panel" : "dialog");
        open(900, 600);
        LongFields long_(RootScope::themeOf(window.get()).colors.error);
        int marked = -1;
        ManualSubmit submit;
        QPushButton* save = nullptr;
        if (asPanel) {
            FormPanel::Options po;
            po.title = QStringLiteral("Shipping");
            po.fields = long_.widget;
            po.validate = [&] { return long_.check() && marked < 0; };
            po.onSubmit = submit.action();
            openPanel(window.get(), new FormPanel(po));
            advance(400);
            save = find<QPushButton>("formPanelSubmit");
        } else {
            FormDialog::Options o;
            o.title = QStringLiteral("Edit");
            o.fields = long_.widget;
            o.validate = [&] { return long_.check() && marked < 0; };
            o.onSubmit = submit.action();
            route = openFormDialog(window.get(), new FormDialog(o));
            advance(300);
            save = find<QPushButton>("formDialogSubmit");
        }
        ASSERT_NE(save, nullptr);
        auto* area = qobject_cast<QScrollArea*>(long_.widget->parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr);
        const auto inView = [&](QWidget* w) {
            const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            return area->viewport()->rect().contains(r);
        };
        ASSERT_FALSE(inView(long_.fields[12]));  // the column is longer than the form

        const struct {
            std::set<int> wrong;
            int marked;  // a field marked invalid, or -1
            int focused;
        } cases[] = {{{12, 14}, -1, 12}, {{12, 14}, -1, 12}, {{14}, 13, 13}, {{}, 15, 15}};
        for (const auto& c : cases) {
            long_.fields[0]->setFocus();
            area->verticalScrollBar()->setValue(0);
            long_.wrong = c.wrong;
            marked = c.marked;
            for (int i = 0; i < int(long_.fields.size()); ++i)
                setFieldInvalid(long_.fields[i], i == c.marked);
            click(save);
            EXPECT_EQ(submit.calls, 0);
            QLineEdit* expected = long_.fields[c.focused];
            const QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(expected->hasFocus()) << "focused: " << (focus ? focus->objectName().toStdString() : "none");
            EXPECT_TRUE(inView(expected));
            if (c.marked < 0) {
                EXPECT_TRUE(inView(long_.messages[c.focused]));
            }
        }

        // A check that passes reaches the action.
        long_.wrong.clear();
        marked = -1;
        for (QLineEdit* field : long_.fields)
            setFieldInvalid(field, false);
        click(save);
        EXPECT_EQ(submit.calls, 1);
        submit.outcome = [] { return std::any(); };
        submit.finish();
        advance(400);
    }
}

// A refused check whose message is under a multi-line field (a scroll area of
// its own) focuses that field; read-only text between a field and its message
// is no field.
TEST_F(Forms, aRefusedCheckFocusesTheMultiLineFieldOfItsMessage)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> area;
        bool areaIsTheField;
    };
    const Case cases[] = {
        {"plain text", [] { return new QPlainTextEdit; }, true},
        {"rich text", [] { return new QTextEdit; }, true},
        {"read-only text", [] {
             auto* note = new QPlainTextEdit(QStringLiteral("Shown on the parcel"));
             note->setReadOnly(true);
             return note;
         }, false},
    };
    const QColor error = RootScope::themeOf(window.get()).colors.error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fields = new QWidget;
        auto* column = new QVBoxLayout(fields);
        auto* name = new QLineEdit;
        name->setObjectName(QStringLiteral("name"));
        column->addWidget(name);
        QWidget* area = c.area();
        area->setObjectName(QStringLiteral("notes"));
        column->addWidget(area);
        auto* message = new QLabel;
        message->setStyleSheet(QStringLiteral("color: %1;").arg(error.name()));
        message->hide();
        column->addWidget(message);
        auto* after = new QLineEdit;
        column->addWidget(after);
        ManualSubmit submit;
        FormDialog::Options o;
        o.title = QStringLiteral("Notes");
        o.fields = fields;
        o.validate = [message] {
            message->setText(QStringLiteral("Required"));
            message->show();
            return false;
        };
        o.onSubmit = submit.action();
        route = openFormDialog(window.get(), new FormDialog(o));
        advance(300);
        after->setFocus();
        click(find<QPushButton>("formDialogSubmit"));
        EXPECT_EQ(submit.calls, 0);
        QWidget* expected = c.areaIsTheField ? area : static_cast<QWidget*>(name);
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, expected) << "focused: " << (focus ? focus->objectName().toStdString() : "none");
        route->dismiss();
        advance(300);
    }
}

// Without popOnSuccess the caller closes the dialog from its action, or keeps
// it open (a failure it told itself): then the save has ended, the button is
// free for another try, and a dialog whose page was left closes.
TEST_F(Forms, withoutPopOnSuccessADialogTheCallerKeepsOpenTakesAnotherSubmitAndGoesWithItsPage)
{
    auto* navigation = new RecordingNavigation;
    scope->addHolder<Navigation>(navigation);
    auto* page = new QWidget(window.get());
    page->show();
    navigation->page = page;
    ManualSubmit submit;
    FormDialog::Options options;
    options.popOnSuccess = false;
    FormDialog* dialog = openDialog(submit, options, page);
    QPointer<Route> dialogRoute = route;
    click(find<QPushButton>("formDialogSubmit"));
    submit.finish();
    advance(300);
    ASSERT_TRUE(dialogRoute && !dialogRoute->isCompleted());
    EXPECT_EQ(dialog->status(), FutureStatus::success);
    EXPECT_FALSE(find<BusyButton>("formDialogSubmit")->isBusy());
    click(find<QPushButton>("formDialogSubmit"));
    EXPECT_EQ(submit.calls, 2);
    // Left mid-save: the dialog waits for the save, then goes although its caller keeps it.
    navigation->page = new QWidget(window.get());
    emit navigation->locationChanged(QStringLiteral("/elsewhere"));
    advance(300);
    ASSERT_TRUE(dialogRoute && !dialogRoute->isCompleted());
    submit.finish();
    advance(300);
    EXPECT_TRUE(!dialogRoute || dialogRoute->isCompleted());
}

// The page a form dialog was opened from goes while its save runs: the dialog
// stays until the save ends, then closes; a failure is told in a snack bar.
TEST_F(Forms, aSaveRunningWhenItsPageGoesEndsBeforeTheDialogClosesAndItsFailureIsTold)
{
    struct Case {
        const char* name;
        bool fails;
    } cases[] = {{"saved", false}, {"failed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* navigation = new RecordingNavigation;
        scope->addHolder<Navigation>(navigation);
        auto* page = new QWidget(window.get());
        page->show();
        navigation->page = page;
        ManualSubmit submit;
        if (c.fails)
            submit.outcome = []() -> std::any { throw unprocessable(R"({"errors":[{"message":"Slug is taken"}]})"); };
        openDialog(submit, {}, page);
        QPointer<Route> dialogRoute = route;
        click(find<QPushButton>("formDialogSubmit"));
        navigation->page = new QWidget(window.get());
        emit navigation->locationChanged(QStringLiteral("/elsewhere"));
        advance(300);
        ASSERT_TRUE(dialogRoute && !dialogRoute->isCompleted()) << "the running save is waited for";
        submit.finish();
        advance(300);
        EXPECT_TRUE(!dialogRoute || dialogRoute->isCompleted());
        EXPECT_EQ(snackText().contains(QStringLiteral("Slug is taken")), c.fails) << snackText().toStdString();
    }
}

TEST_F(Forms, narrowWindowsGetTheFullScreenFormWhenAsked)
{
    for (auto [width, full] : {std::pair{599, true}, std::pair{600, false}}) {
        SCOPED_TRACE(width);
        open(width, 800);
        ManualSubmit submit;
        FormDialog::Options options;
        options.fullscreenOnMobile = true;
        options.showCancelButton = true;
        FormDialog* dialog = openDialog(submit, options);
        EXPECT_EQ(dialog->isFullscreen(), full);
        if (full) {
            EXPECT_EQ(dialog->geometry(), window->rect());
        } else {
            EXPECT_LE(dialog->width(), 500);
            EXPECT_LE(dialog->height(), 600);
        }
    }
    shot(QStringLiteral("form_dialog_en_light"));
}

// A language chosen while a frame is open: its title (given as a function of
// the texts), its buttons and its close button's tip follow, and what was typed stays.
TEST_F(Forms, framesFollowALanguageChosenWhileTheyAreOpen)
{
    struct Case {
        const char* name;
        int width;
        std::function<void(ManualSubmit&)> open;
        const char* title;
        const char* cancel;
        const char* submit;
        const char* close;
        std::function<QString(const KitTexts&)> submitText, closeTip;
    };
    const auto copyTitle = [](const i18n::Translations& t) { return kitTexts(t).copy; };
    const auto dialog = [&](bool asDialog, bool confirm) {
        return [&, asDialog, confirm](ManualSubmit& submit) {
            FormDialog::Options options;
            options.title = copyTitle;
            options.asDialog = asDialog;
            options.fullscreenOnMobile = true;
            options.showCancelButton = true;
            if (confirm)
                options.submitLabel = [](const i18n::Translations& t) { return kitTexts(t).confirm; };
            if (asDialog) {
                openDialog(submit, options);
                return;
            }
            auto* fields = new QLineEdit;
            fields->setObjectName(QStringLiteral("nameField"));
            options.fields = fields;
            options.onSubmit = submit.action();
            openPanel(window.get(), new StandardPanelContent(new FormDialog(options), {}));
            advance(400);
        };
    };
    const auto save = [](const KitTexts& k) { return k.save; };
    const auto cancel = [](const KitTexts& k) { return k.cancel; };
    const Case cases[] = {
        {"dialog", 800, dialog(true, true), "formDialogTitle", "formDialogCancel", "formDialogSubmit", "formDialogClose",
         [](const KitTexts& k) { return k.confirm; }, cancel},
        {"full-screen dialog", 500, dialog(true, false), "formDialogTitle", "formDialogCancel", "formDialogSubmit",
         "formDialogClose", save, cancel},
        {"frame in a panel", 800, dialog(false, false), "formDialogTitle", "formDialogCancel", "formDialogSubmit",
         "panelCloseButton", save, [](const KitTexts& k) { return k.close; }},
        {"form panel", 800,
         [&](ManualSubmit& submit) {
             auto* fields = new QLineEdit;
             fields->setObjectName(QStringLiteral("nameField"));
             FormPanel::Options options;
             options.title = copyTitle;
             options.fields = fields;
             options.onSubmit = submit.action();
             openPanel(window.get(), new FormPanel(options));
             advance(400);
         },
         "formPanelTitle", "formPanelCancel", "formPanelSubmit", "formPanelClose", save,
         [](const KitTexts& k) { return k.close; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.width, 800);
        ManualSubmit submit;
        c.open(submit);
        ASSERT_NE(find<QLineEdit>("nameField"), nullptr);
        find<QLineEdit>("nameField")->setText(QStringLiteral("Amina"));
        const KitTexts english = kitTexts(RootScope::translationsOf(window.get()));
        ASSERT_EQ(find<QLabel>(c.title)->text(), english.copy);

        selvo::testing::runTask(scope->setLanguage(Language::fr));
        settle();
        const KitTexts french = kitTexts(RootScope::translationsOf(window.get()));
        ASSERT_NE(french.copy, english.copy);
        EXPECT_EQ(find<QLabel>(c.title)->text(), french.copy);
        EXPECT_EQ(find<QPushButton>(c.cancel)->text(), french.cancel);
        EXPECT_EQ(find<QPushButton>(c.submit)->text(), c.submitText(french));
        EXPECT_EQ(find<QToolButton>(c.close)->toolTip(), c.closeTip(french));
        EXPECT_EQ(find<QLineEdit>("nameField")->text(), QStringLiteral("Amina"));
    }
}

// The form panel takes its route's shape, also when the window crosses the
// compact width while it is open (a sheet opened narrow becomes a side panel
// with its close chip once widened), keeping what was typed and the focus.
TEST_F(Forms, formPanelFollowsItsRouteAcrossTheCompactWidth)
{
    struct Case {
        int from;
        int to;
        bool side;
    };
    const Case cases[] = {{460, 1280, true}, {650, 650, true}, {1280, 460, false}, {460, 480, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.from).arg(c.to).toStdString());
        open(c.from, 800);
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("typed"));
        FormPanel::Options po;
        po.title = QStringLiteral("Shipping");
        po.fields = field;
        po.width = 440;
        auto* panel = new FormPanel(po);
        Route* route = openPanel(window.get(), panel);
        advance(400);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Nour"));

        window->resize(c.to, 800);
        advance(400);
        ASSERT_EQ(isSidePanel(route), c.side);
        EXPECT_EQ(panel->isDesktop(), c.side);
        auto* close = find<QToolButton>("formPanelClose");
        EXPECT_EQ(close && close->isVisible(), c.side);
        auto* handle = find<ButtomSheetHandler>("bottomSheetHandle");
        EXPECT_EQ(handle && handle->isVisible(), !c.side);
        auto* frame = find<QWidget>("formPanelFrame");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width(), c.side ? 440 : c.to - 24);
        EXPECT_EQ(field->text(), QStringLiteral("Nour"));
        EXPECT_TRUE(field->hasFocus());
        route->dismiss();
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
