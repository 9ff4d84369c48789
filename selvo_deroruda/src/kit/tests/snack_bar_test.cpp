#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/loading_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

class SnackBars : public KitFixture {
protected:
    [[nodiscard]] AnimatedSnackBar* current() const { return scope->snackBars()->current(); }
    [[nodiscard]] QString currentText() const
    {
        if (!current())
            return {};
        QStringList texts;
        for (QLabel* l : current()->findChildren<QLabel*>())
            texts << l->text();
        return texts.join(QLatin1Char('|'));
    }
    [[nodiscard]] int barsOnScreen() const
    {
        return int(window->findChildren<AnimatedSnackBar*>().size());
    }
};

TEST_F(SnackBars, showOneAfterAnotherEachForItsFullDuration)
{
    showSuccessSnackBar(window.get(), QStringLiteral("first"));
    showErrorSnackBar(window.get(), QStringLiteral("second"));
    EXPECT_EQ(currentText(), QStringLiteral("first"));
    advance(2999);
    EXPECT_EQ(currentText(), QStringLiteral("first"));
    EXPECT_FALSE(current()->isExiting());
    advance(1);
    EXPECT_TRUE(current()->isExiting());
    advance(199);  // still leaving: the second waits
    EXPECT_EQ(currentText(), QStringLiteral("first"));
    EXPECT_EQ(barsOnScreen(), 1);
    advance(1);
    EXPECT_EQ(currentText(), QStringLiteral("second"));
    EXPECT_EQ(barsOnScreen(), 1);
    advance(10000 + 200);
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(scope->snackBars()->isShowing());
    EXPECT_EQ(barsOnScreen(), 0);
}

TEST_F(SnackBars, successAfterLoadingWaitsThirtySecondsOrTheCloseIcon)
{
    (void)showLoadingSnackBar(window.get(), QStringLiteral("loading"));
    showSuccessSnackBar(window.get(), QStringLiteral("saved"));
    advance(29999);
    EXPECT_EQ(currentText(), QStringLiteral("loading"));
    advance(201);
    EXPECT_EQ(currentText(), QStringLiteral("saved"));

    advance(3200);
    (void)showLoadingSnackBar(window.get(), QStringLiteral("loading"));
    showSuccessSnackBar(window.get(), QStringLiteral("saved"));
    advance(1000);
    click(current()->findChild<QToolButton*>(QStringLiteral("snackBarClose")));
    advance(200);
    EXPECT_EQ(currentText(), QStringLiteral("saved"));
}

TEST_F(SnackBars, anEndedLoadingBarLeavesWhetherShownOrWaiting)
{
    const LoadingBarId shown = showLoadingSnackBar(window.get(), QStringLiteral("loading"));
    showErrorSnackBar(window.get(), QStringLiteral("failed"));
    const LoadingBarId waiting = showLoadingSnackBar(window.get(), QStringLiteral("loading"));
    showSuccessSnackBar(window.get(), QStringLiteral("done"));
    endLoadingSnackBar(window.get(), LoadingBarId{QStringLiteral("loading")});
    EXPECT_EQ(currentText(), QStringLiteral("loading"));
    endLoadingSnackBar(window.get(), waiting);
    endLoadingSnackBar(window.get(), shown);
    advance(200);
    EXPECT_EQ(currentText(), QStringLiteral("failed"));
    advance(10200);
    EXPECT_EQ(currentText(), QStringLiteral("done"));
}

// A loading bar whose text follows the language ends by its own start, not by
// its text: a switch while the work runs leaves no bar on screen, the other
// bars of that text stay, and a held one ends so too.
TEST_F(SnackBars, aLoadingBarEndsAfterALanguageSwitchAndEndsOnlyItself)
{
    const Wording saving = kitWording(&KitTexts::save);
    const LoadingBarId first = showLoadingSnackBar(window.get(), saving);
    const LoadingBarId second = showLoadingSnackBar(window.get(), saving);
    showSuccessSnackBar(window.get(), QStringLiteral("done"));
    advance(250);
    EXPECT_EQ(currentText(), QStringLiteral("Save"));
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    const QString french = saving.in(RootScope::translationsOf(window.get()));
    ASSERT_NE(french, QStringLiteral("Save"));
    EXPECT_EQ(currentText(), french);
    endLoadingSnackBar(window.get(), first);
    advance(200);
    EXPECT_EQ(currentText(), french);  // the second one's work still runs
    EXPECT_FALSE(current()->isExiting());
    endLoadingSnackBar(window.get(), second);
    advance(200);
    EXPECT_EQ(currentText(), QStringLiteral("done"));
    advance(3200);

    {
        LoadingSnackBar held(window.get(), saving);
        showSuccessSnackBar(window.get(), QStringLiteral("sent"));
        selvo::testing::runTask(scope->setLanguage(Language::ar));
        settle();
        EXPECT_EQ(currentText(), saving.in(RootScope::translationsOf(window.get())));
    }
    advance(200);
    EXPECT_EQ(currentText(), QStringLiteral("sent"));
}

// A held loading bar ends when its work ends, by end() or by going out of
// scope on any path, and what follows shows at once.
TEST_F(SnackBars, aHeldLoadingBarEndsWithItsWork)
{
    {
        LoadingSnackBar sending(window.get(), QStringLiteral("sending"));
        EXPECT_EQ(currentText(), QStringLiteral("sending"));
        sending.end();
        showSuccessSnackBar(window.get(), QStringLiteral("sent"));
        sending.end();  // a second end, and the one on leaving, touch nothing else
    }
    advance(200);
    EXPECT_EQ(currentText(), QStringLiteral("sent"));
    advance(3200);

    try {
        LoadingSnackBar sending(window.get(), QStringLiteral("sending"));
        showErrorSnackBar(window.get(), QStringLiteral("failed"));
        throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    advance(200);
    EXPECT_EQ(currentText(), QStringLiteral("failed"));

    // The queue gone first: ending does nothing.
    auto held = std::make_unique<LoadingSnackBar>(window.get(), QStringLiteral("sending"));
    TearDown();
    held.reset();
    SetUp();
}

TEST_F(SnackBars, anActionReplacesTheCloseIconAndRunsOnceThenDismisses)
{
    int pressed = 0;
    showInfoSnackBar(window.get(), QStringLiteral("undo?"), SnackBarAction{QStringLiteral("Undo"), [&] { ++pressed; }});
    advance(250);
    EXPECT_EQ(current()->findChild<QToolButton*>(QStringLiteral("snackBarClose")), nullptr);
    auto* action = current()->findChild<QPushButton*>(QStringLiteral("snackBarAction"));
    ASSERT_NE(action, nullptr);
    click(action);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(current()->isExiting());
    advance(200);
    EXPECT_EQ(current(), nullptr);
    advance(5000);  // the bar's own timer finds it gone
    EXPECT_EQ(pressed, 1);
}

// A merchant on their way to the action, or on it from the keys, does not see
// the bar go under them; once let go of, it goes after a moment.
TEST_F(SnackBars, aBarWithAnActionStaysWhileThePointerOrTheFocusIsOnIt)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QPoint away = window->mapToGlobal(QPoint(2, 2));
    // Where the keys go on from the action (Tab out of the bar).
    auto* elsewhere = new QLineEdit(window.get());
    elsewhere->show();
    struct Hold {
        const char* name;
        bool pointer;
        bool focus;
    };
    for (const Hold hold : {Hold{"pointer", true, false}, Hold{"focus", false, true}}) {
        SCOPED_TRACE(hold.name);
        QCursor::setPos(away);
        showInfoSnackBar(window.get(), QStringLiteral("label ready"), SnackBarAction{QStringLiteral("Save PDF"), [] {}});
        advance(250);
        // Guarded: the bar deletes itself once it has gone.
        const QPointer<AnimatedSnackBar> bar = current();
        ASSERT_NE(bar, nullptr);
        auto* action = bar->findChild<QPushButton*>(QStringLiteral("snackBarAction"));
        if (hold.pointer)
            QCursor::setPos(action->mapToGlobal(action->rect().center()));
        if (hold.focus)
            action->setFocus(Qt::TabFocusReason);
        advance(3000 + 10000);
        EXPECT_EQ(current(), bar);
        EXPECT_FALSE(bar->isExiting());
        if (hold.pointer)
            QCursor::setPos(away);
        if (hold.focus)
            elsewhere->setFocus(Qt::TabFocusReason);
        advance(1000);
        ASSERT_TRUE(bar);
        EXPECT_FALSE(bar->isExiting());
        advance(1000);
        EXPECT_TRUE(!bar || bar->isExiting());
        advance(200);
        EXPECT_EQ(current(), nullptr);
    }
    // Without an action the pointer does not hold it.
    showInfoSnackBar(window.get(), QStringLiteral("saved"));
    advance(250);
    QCursor::setPos(current()->mapToGlobal(current()->rect().center()));
    advance(2750);
    EXPECT_TRUE(current()->isExiting());
    QCursor::setPos(away);
}

// F6 takes the keys to a bar's action from the field the merchant is in, also
// with a dialog open; F6 again or Escape gives them back there, and so does
// pressing it with Enter.
TEST_F(SnackBars, F6ReachesTheActionAndGivesTheFocusBack)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* field = new QLineEdit(window.get());
    field->setObjectName(QStringLiteral("pageField"));
    field->show();
    for (const bool inDialog : {false, true}) {
        SCOPED_TRACE(inDialog ? "a dialog open" : "on the page");
        QPointer<Route> dialog;
        QLineEdit* from = field;
        if (inDialog) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            from = new QLineEdit(content);
            from->setObjectName(QStringLiteral("dialogField"));
            column->addWidget(from);
            dialog = new DialogRoute({}, content);
            dialog->open(overlay());
            advance(300);
        }
        from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return from->hasFocus(); }));
        int pressed = 0;
        showErrorSnackBar(window.get(), QStringLiteral("not sent"), SnackBarAction{QStringLiteral("Retry"), [&] { ++pressed; }});
        advance(250);
        const QPointer<AnimatedSnackBar> bar = current();
        ASSERT_NE(bar, nullptr);
        auto* action = bar->findChild<QPushButton*>(QStringLiteral("snackBarAction"));
        const auto focused = [this] { return window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"); };
        QStringList walked;
        for (const Qt::Key key : {Qt::Key_F6, Qt::Key_Escape, Qt::Key_F6, Qt::Key_F6, Qt::Key_F6}) {
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), key);
            settle();
            walked << focused();
        }
        const QString back = from->objectName();
        EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(),
                  QStringList({action->objectName(), back, action->objectName(), back, action->objectName()})
                      .join(QLatin1Char(' '))
                      .toStdString());
        EXPECT_EQ(pressed, 0);
        QTest::keyClick(action, Qt::Key_Return);
        settle();
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(focused().toStdString(), back.toStdString());
        advance(200);
        EXPECT_EQ(current(), nullptr);
        if (inDialog) {
            EXPECT_TRUE(dialog && !dialog->isCompleted());  // Escape on the bar left it open
            dialog->dismiss();
            advance(300);
        }
    }
}

// Tab on the page walks its own controls: a bar passing over it (its action, its
// close icon) is no stop of the screen, so Tab never lands on a control that
// goes within seconds.
TEST_F(SnackBars, TabOnThePageNeverReachesABarPassingOverIt)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* first = new QLineEdit(window.get());
    first->setObjectName(QStringLiteral("firstField"));
    auto* second = new QLineEdit(window.get());
    second->setObjectName(QStringLiteral("secondField"));
    second->move(0, 40);
    first->show();
    second->show();
    const struct {
        const char* name;
        std::function<void()> show;
    } bars[] = {
        {"with a close icon", [this] { showSnackBar(window.get(), QStringLiteral("saved")); }},
        {"with an action", [this] { showErrorSnackBar(window.get(), QStringLiteral("not sent"), SnackBarAction{QStringLiteral("Retry"), [] {}}); }},
    };
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        first->setFocus(Qt::TabFocusReason);
        bar.show();
        advance(250);
        ASSERT_NE(current(), nullptr);
        QStringList walked;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Tab);
            settle();
            walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
        }
        EXPECT_EQ(walked.join(QLatin1Char(' ')).toStdString(), "secondField firstField secondField firstField");
        current()->startExit();
        advance(300);
    }
}

TEST_F(SnackBars, closeIconPressedTwiceDismissesOnce)
{
    showSnackBar(window.get(), QStringLiteral("a"));
    showSnackBar(window.get(), QStringLiteral("b"));
    showSnackBar(window.get(), QStringLiteral("c"));
    advance(100);
    auto* close = current()->findChild<QToolButton*>(QStringLiteral("snackBarClose"));
    click(close);
    click(close);
    advance(200);
    EXPECT_EQ(currentText(), QStringLiteral("b"));
    EXPECT_EQ(scope->snackBars()->size(), 2u);
}

TEST_F(SnackBars, closingTheRunsWindowDoesNotStallTheQueue)
{
    showSnackBar(window.get(), QStringLiteral("lost with its window"));
    showSnackBar(window.get(), QStringLiteral("waiting"));
    advance(100);
    window.reset();
    settle();
    EXPECT_FALSE(scope->snackBars()->isShowing());
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    scope->install(window.get());
    window->show();
    showSnackBar(window.get(), QStringLiteral("new"));
    advance(100);
    EXPECT_EQ(currentText(), QStringLiteral("waiting"));
    advance(3200);
    EXPECT_EQ(currentText(), QStringLiteral("new"));
}

TEST_F(SnackBars, widthFollowsTheViewWidth)
{
    for (auto [view, bar] : {std::pair{599, 567}, std::pair{600, 400}, std::pair{1200, 400}}) {
        SCOPED_TRACE(view);
        open(view, 500);
        showSnackBar(window.get(), QStringLiteral("w"));
        advance(250);
        EXPECT_EQ(current()->barRect().width(), bar);
        EXPECT_EQ(current()->barRect().left(), (view - bar) / 2);
        advance(3000);
    }
}

// The message after a save sits above the Save it would cover at the bottom
// centre; a button off its way leaves it at the bottom.
TEST_F(SnackBars, theBarKeepsOffTheButtonsAtTheBottomCentre)
{
    open(900, 500);
    auto* off = new QPushButton(QStringLiteral("Elsewhere"), window.get());
    off->setGeometry(10, 450, 100, 40);
    off->show();
    showSuccessSnackBar(window.get(), QStringLiteral("alone"));
    advance(250);
    const QRect resting = current()->barRect();
    EXPECT_FALSE(resting.intersects(off->geometry()));
    advance(3000 + 200);

    auto* save = new QPushButton(QStringLiteral("Save"), window.get());
    save->setGeometry(380, 440, 140, 44);
    save->show();
    showSuccessSnackBar(window.get(), QStringLiteral("saved"));
    advance(250);
    const QRect bar = current()->barRect();
    EXPECT_FALSE(bar.intersects(save->geometry()));
    EXPECT_LT(bar.bottom(), save->geometry().top());
    EXPECT_EQ(bar.height(), resting.height());
    EXPECT_FALSE(current()->geometry().isEmpty());
}

// A bar showing while the merchant picks another language reads as the same
// bar shown in that language: its text and button, its direction, and its
// place (its new height above the Save that moved to the other side).
TEST_F(SnackBars, aBarShowingWhileTheLanguageChangesReadsAsOneShownInTheNewLanguage)
{
    struct Seen {
        QString text, action;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRect bar;
    };
    const Wording text = [](const i18n::Translations& t) {
        const KitTexts kit = kitTexts(t);
        return QStringList{kit.somethingWentWrong, kit.copiedSuccessfully, kit.somethingWentWrong}.join(QLatin1Char(' '));
    };
    QPushButton* save = nullptr;
    const auto openWithSave = [&](Language language) {
        open(480, 500, language);
        // Save at the bottom, at the start side: under the bar's place in both directions.
        auto* row = new QHBoxLayout(window.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->addSpacing(150);
        save = new QPushButton(QStringLiteral("Save"));
        save->setFixedSize(100, 44);
        row->addWidget(save, 0, Qt::AlignBottom);
        row->addStretch();
        settle();
    };
    const auto showOne = [&] {
        showErrorSnackBar(window.get(), text, SnackBarAction{kitWording(&KitTexts::cancel), {}});
        advance(250);
    };
    const auto seen = [&] {
        Seen s;
        s.text = current()->findChild<QLabel*>(QStringLiteral("snackBarText"))->text();
        s.action = current()->findChild<QPushButton*>(QStringLiteral("snackBarAction"))->text();
        s.direction = current()->layoutDirection();
        // Where the bar stands, as laid out (not where it would go).
        const QWidget* surface = current()->findChild<QWidget*>(QStringLiteral("snackBarSurface"));
        s.bar = QRect(surface->mapTo(window.get(), QPoint(0, 0)), surface->size());
        EXPECT_FALSE(s.bar.intersects(QRect(save->mapTo(window.get(), QPoint(0, 0)), save->size())));
        return s;
    };
    for (const auto& [from, to] : {std::pair{Language::en, Language::ar}, std::pair{Language::ar, Language::fr}}) {
        SCOPED_TRACE(int(to));
        openWithSave(to);
        showOne();
        const Seen fresh = seen();
        openWithSave(from);
        showOne();
        const Seen before = seen();
        ASSERT_NE(before.text, fresh.text);
        ASSERT_NE(before.bar.height(), fresh.bar.height());  // the new text takes more or fewer lines

        selvo::testing::runTask(scope->setLanguage(to));
        settle();
        const Seen after = seen();
        EXPECT_EQ(after.text.toStdString(), fresh.text.toStdString());
        EXPECT_EQ(after.action.toStdString(), fresh.action.toStdString());
        EXPECT_EQ(after.direction, fresh.direction);
        EXPECT_EQ(after.bar, fresh.bar);
        advance(10200);
    }

    // The floating bar too.
    open(480, 500, Language::en);
    showFloatingSnackBar(window.get(), text);
    settle();
    const auto floating = [&] { return window->findChild<QLabel*>(QStringLiteral("floatingSnackBarText")); };
    const QString english = floating()->text();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    EXPECT_NE(floating()->text(), english);
    EXPECT_EQ(floating()->text(), text.in(RootScope::translationsOf(window.get())));
    EXPECT_GE(floating()->height(), floating()->heightForWidth(floating()->width()));
}

TEST_F(SnackBars, textOnTheBarTakesTheContrastColour)
{
    EXPECT_EQ(getContrastColor(QColor(Qt::white)), QColor(0, 0, 0, 222));
    EXPECT_EQ(getContrastColor(QColor(0x202020)), QColor(Qt::white));
    showErrorSnackBar(window.get(), QStringLiteral("bad"));
    advance(250);
    EXPECT_EQ(current()->item().backgroundColor, scope->theme().colors.error);
    EXPECT_EQ(current()->item().duration, milliseconds(10000));
    shot(QStringLiteral("snack_error_en_light"));
}

// Work that outlives its dialog tells its end over the dialog while it
// stands, else over the window it stood in (gone, its route closing, taken out
// of the window), else nowhere.
TEST_F(SnackBars, anOutcomeIsToldOverItsWidgetWhileItStandsElseOverItsWindow)
{
    enum class Then { stands, deleted, routeClosing, takenOut, windowGone };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"stands", Then::stands},
        {"deleted", Then::deleted},
        {"its route closing", Then::routeClosing},
        {"taken out of its window", Then::takenOut},
        {"its window gone", Then::windowGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(800, 600);
        auto* content = new QWidget;
        content->resize(300, 200);
        auto* field = new QLabel(QStringLiteral("field"), content);
        auto* route = new DialogRoute(Route::Options{}, content);
        route->open(OverlayHost::rootOf(window.get()));
        advance(250);
        const OutcomePlace place(field);
        std::unique_ptr<QWidget> takenOut;
        switch (c.then) {
        case Then::stands:
            break;
        case Then::deleted:
            delete field;
            break;
        case Then::routeClosing:
            route->dismiss();  // its exit runs on: the field is still there
            break;
        case Then::takenOut:
            takenOut.reset(field);
            field->setParent(nullptr);
            break;
        case Then::windowGone:
            window.reset();
            settle();
            break;
        }
        EXPECT_EQ(place.stands(), c.then == Then::stands);
        QWidget* expected = c.then == Then::stands ? field : window.get();
        EXPECT_EQ(place.get(), expected);
        place.showError(QStringLiteral("refused"));
        advance(250);
        EXPECT_EQ(currentText(), c.then == Then::windowGone ? QString() : QStringLiteral("refused"));
        if (c.then != Then::windowGone) {
            EXPECT_EQ(current()->parentWidget(), window.get());
        }
        advance(10200);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
