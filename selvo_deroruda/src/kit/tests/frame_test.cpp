#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/core/cached_blur.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include "selvo/core/http_client.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

using Frame = KitFixture;

TEST_F(Frame, widgetsFindTheScopeThroughTheirParentChainOnly)
{
    auto* outer = new QWidget(window.get());
    auto* inner = new QLabel(outer);
    EXPECT_EQ(RootScope::of(inner), scope.get());

    QWidget stray;
    EXPECT_EQ(RootScope::of(&stray), nullptr);
    // Outside any scope the views still get a theme; a widget not placed yet
    // reads the application's language, and with no window at all the base one.
    EXPECT_EQ(RootScope::themeOf(&stray).colors.primary, QColor::fromRgba(kAppSeed));
    EXPECT_EQ(RootScope::textsOf(&stray).confirm, QStringLiteral("Confirm"));
    window.reset();
    scope.reset();
    EXPECT_EQ(RootScope::textsOf(&stray).confirm, QStringLiteral("تأكيد"));
}

TEST_F(Frame, languageSetsDirectionAndReachesEveryWidget)
{
    struct Listener : QLabel {
        int changes = 0;
        void changeEvent(QEvent* e) override
        {
            if (e->type() == QEvent::LanguageChange)
                ++changes;
            QLabel::changeEvent(e);
        }
    };
    auto* deep = new Listener;
    (new QVBoxLayout(new QWidget(window.get())))->addWidget(deep);
    const int before = deep->changes;
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    EXPECT_EQ(deep->layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(deep->changes, before);
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_EQ(deep->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(scope->texts().cancel, QStringLiteral("Annuler"));
}

TEST_F(Frame, aLanguageChangeThatRebuildsContentSkipsTheDeletedWidgets)
{
    // A view that rebuilds its rows on a language change, deleting widgets the
    // broadcast has already listed.
    struct Rebuilding : QWidget {
        using QWidget::QWidget;
        QWidget* rows = nullptr;
        void rebuild()
        {
            delete rows;
            rows = new QWidget(this);
            for (int i = 0; i < 3; ++i)
                new QLabel(QStringLiteral("row"), rows);
        }
        void changeEvent(QEvent* e) override
        {
            if (e->type() == QEvent::LanguageChange)
                rebuild();
            QWidget::changeEvent(e);
        }
    };
    auto* view = new Rebuilding(window.get());
    view->rebuild();
    QPointer<QWidget> oldRows = view->rows;
    selvo::testing::runTask(scope->setLanguage(Language::en));
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    EXPECT_TRUE(oldRows.isNull());
    EXPECT_EQ(view->rows->findChildren<QLabel*>().size(), 3);
}

TEST_F(Frame, manualClockFiresDueTimersInTimeOrderAndDropsDeadContexts)
{
    ManualClock c;
    QStringList fired;
    auto context = std::make_unique<QObject>();
    c.singleShot(milliseconds(30), nullptr, [&] { fired << "30"; });
    c.singleShot(milliseconds(10), nullptr, [&] { fired << "10"; });
    c.singleShot(milliseconds(20), context.get(), [&] { fired << "dead"; });
    auto repeating = c.start(milliseconds(15), true, nullptr, [&] { fired << "tick"; });
    context.reset();
    c.advance(milliseconds(29));
    EXPECT_EQ(fired, (QStringList{"10", "tick"}));
    repeating->stop();
    c.advance(milliseconds(100));
    EXPECT_EQ(fired, (QStringList{"10", "tick", "30"}));
    EXPECT_EQ(c.now(), milliseconds(129));
}

// A clock whose one-off timers never come, as a WM_TIMER held back on a busy
// Windows loop: an animation still ends, at its first frame past the runtime,
// in either direction.
TEST_F(Frame, animationEndsAtItsLastFrameWhenItsEndTimerIsLate)
{
    struct LateEndClock final : Clock {
        ManualClock inner;
        struct Never final : ClockTimer {
            void stop() override {}
            [[nodiscard]] bool isActive() const override { return true; }
        };
        [[nodiscard]] milliseconds now() const override { return inner.now(); }
        [[nodiscard]] std::unique_ptr<ClockTimer> start(milliseconds delay, bool repeat, QObject* context,
                                                        std::function<void()> fn) override
        {
            if (!repeat)
                return std::make_unique<Never>();
            return inner.start(delay, repeat, context, std::move(fn));
        }
        void singleShot(milliseconds, QObject*, std::function<void()>) override {}
    } clock;
    Animation run(&clock, milliseconds(300));
    int completed = 0, dismissed = 0;
    QObject::connect(&run, &Animation::completed, [&] { ++completed; });
    QObject::connect(&run, &Animation::dismissed, [&] { ++dismissed; });
    run.forward();
    clock.inner.advance(milliseconds(299));
    EXPECT_LT(run.raw(), 1);
    EXPECT_EQ(completed, 0);
    clock.inner.advance(milliseconds(16));
    EXPECT_EQ(run.raw(), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(run.isRunning());
    run.reverse();
    clock.inner.advance(milliseconds(316));
    EXPECT_EQ(run.raw(), 0);
    EXPECT_EQ(dismissed, 1);
    clock.inner.advance(milliseconds(100));
    EXPECT_EQ(completed + dismissed, 2);
}

// An endless motion runs only while its widget is seen: hidden, scrolled out
// of view or in a minimised window it stops where it was, and its return
// starts it again from there; a bounded loop rests at 0 after its rounds and
// runs them again at its next showing.
TEST_F(Frame, loopsRunOnlyWhileTheirWidgetIsSeen)
{
    auto* area = new QScrollArea(window.get());
    area->setGeometry(0, 0, 200, 200);
    auto* content = new QWidget;
    content->setFixedSize(180, 1000);
    auto* glow = new QWidget(content);
    glow->setGeometry(10, 10, 40, 40);
    area->setWidget(content);
    area->show();
    Animation spin(&clock, milliseconds(400));
    spin.loop(glow);
    advance(100);
    ASSERT_TRUE(spin.isRunning());
    EXPECT_NEAR(spin.raw(), 0.25, 0.05);
    const auto stopsAndComesBack = [&](const char* why, const std::function<void()>& away,
                                       const std::function<void()>& back) {
        SCOPED_TRACE(why);
        away();
        advance(50);
        EXPECT_FALSE(spin.isRunning());
        const double at = spin.raw();
        advance(300);
        EXPECT_EQ(spin.raw(), at);
        back();
        advance(50);
        EXPECT_TRUE(spin.isRunning());
        EXPECT_NEAR(spin.raw(), at + 0.125, 0.05);
    };
    stopsAndComesBack("hidden", [&] { glow->hide(); }, [&] { glow->show(); });
    stopsAndComesBack("scrolled away", [&] { area->verticalScrollBar()->setValue(500); },
                      [&] { area->verticalScrollBar()->setValue(0); });
    stopsAndComesBack("minimised", [&] { window->showMinimized(); }, [&] { window->showNormal(); });

    Animation blink(&clock, milliseconds(400));
    blink.loop(glow, {.bounce = true});
    advance(600);  // up in 400, half way back
    EXPECT_NEAR(blink.raw(), 0.5, 0.05);

    Animation badge(&clock, milliseconds(400));
    badge.loop(glow, {.rounds = 2});
    advance(900);
    EXPECT_FALSE(badge.isRunning());
    EXPECT_EQ(badge.raw(), 0);
    EXPECT_TRUE(badge.isLooping());
    glow->hide();
    glow->show();
    advance(100);
    EXPECT_TRUE(badge.isRunning());
    EXPECT_NEAR(badge.raw(), 0.25, 0.05);
}

TEST_F(Frame, overlayEntriesStayAboveContentAddedLater)
{
    auto* entry = new OverlayEntry;
    overlay()->insert(entry);
    auto* late = new QWidget(window.get());
    late->setGeometry(window->rect());
    late->show();
    settle();
    const auto children = window->children();
    EXPECT_GT(children.indexOf(entry), children.indexOf(late));
    EXPECT_EQ(window->childAt(10, 10), entry);
}

// A route completes exactly once: with a value, or with nothing by the barrier,
// Escape or a non-value close; a barrier that may not dismiss keeps it open.
TEST_F(Frame, routesCompleteOnceWithValueOrNothing)
{
    struct Case {
        const char* name;
        bool dismissible;
        std::function<void(Route*, Frame*)> act;
        bool open;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"value", true, [](Route* r, Frame*) { r->close(7); }, false, 7},
        {"barrier", true, [](Route* r, Frame*) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(3, 3)); }, false, {}},
        {"barrier kept", false, [](Route* r, Frame*) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(3, 3)); }, true,
         {}},
        {"escape", false, [](Route* r, Frame*) { QTest::keyClick(r, Qt::Key_Escape); }, false, {}},
        {"content click", true,
         [](Route* r, Frame*) { QTest::mouseClick(r->content(), Qt::LeftButton, {}, QPoint(5, 5)); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* content = new QLabel(QStringLiteral("content"));
        content->setMinimumSize(300, 200);
        Route::Options options;
        options.barrierDismissible = c.dismissible;
        auto* route = new DialogRoute(options, content);
        route->open(overlay());
        advance(300);
        std::optional<std::optional<int>> seen;
        auto waiter = [](Route* r, std::optional<std::optional<int>>& out) -> QCoro::Task<> {
            out = co_await r->result<int>();
        }(route, seen);
        c.act(route, this);
        if (!c.open)
            route->close(99);  // a second end, while it leaves, changes nothing
        advance(300);
        EXPECT_EQ(topRoute() != nullptr, c.open);
        if (c.open) {
            EXPECT_FALSE(seen.has_value());
            route->close(1);
            advance(300);
            EXPECT_EQ(seen, std::optional<std::optional<int>>(std::optional<int>(1)));
        } else {
            ASSERT_TRUE(seen.has_value());
            EXPECT_EQ(*seen, c.value);
        }
        EXPECT_TRUE(overlay()->entries().isEmpty());
    }
}

// A barrier with a blur shows the page behind out of focus (a pop-up's
// picture otherwise read as a tile lying on the page); a plain one keeps it sharp.
TEST_F(Frame, aBarrierWithABlurShowsThePageBehindOutOfFocus)
{
    for (const double blur : {0.0, 3.0}) {
        SCOPED_TRACE(blur);
        open(400, 300);
        auto* page = new QWidget(window.get());
        page->setAutoFillBackground(true);
        QPalette black = page->palette();
        black.setColor(QPalette::Window, Qt::black);
        page->setPalette(black);
        page->setGeometry(0, 0, 200, 300);  // black on the left half, the window's white beside it
        page->show();
        QPalette white = window->palette();
        white.setColor(QPalette::Window, Qt::white);
        window->setPalette(white);
        auto* content = new QLabel(QStringLiteral("content"));
        content->setFixedSize(60, 40);
        Route::Options options;
        options.barrierColor = QColor(Qt::transparent);
        options.barrierBlur = blur;
        auto* route = new DialogRoute(options, content);
        route->open(overlay());
        advance(300);
        const QImage shot = window->grab().toImage();
        const auto grey = [&](int x) { return qGray(shot.pixel(x, 60)); };  // above the content
        EXPECT_LE(grey(20), 2);  // far from the edge
        EXPECT_GE(grey(380), 253);
        if (blur > 0) {
            EXPECT_GT(grey(198), 20);  // the edge runs into both sides
            EXPECT_LT(grey(201), 235);
        } else {
            EXPECT_EQ(grey(198), 0);
            EXPECT_EQ(grey(201), 255);
        }
        route->dismiss();
        advance(300);
    }
}

// The blurred backdrop is blurred once while what lies behind stays: typing
// in the dialog draws it again as it was, a change behind blurs it anew, and
// a motion behind rests while it is blurred and runs again once it shows.
TEST_F(Frame, aBlurredBackdropIsBlurredAgainOnlyWhenWhatLiesBehindChanges)
{
    open(400, 300);
    auto* page = new QLabel(QStringLiteral("behind"), window.get());
    page->setGeometry(0, 0, 400, 300);
    page->show();
    auto* spinner = new QWidget(page);
    spinner->setGeometry(10, 10, 20, 20);
    spinner->show();
    int frames = 0;
    SeenFrames motion(spinner, [&] { ++frames; }, SeenFrames::Options{});
    motion.start();
    advance(100);
    EXPECT_GT(frames, 0);

    auto* box = new QWidget;
    box->setMinimumSize(200, 60);
    auto* field = new QLineEdit(box);
    Route::Options options;
    options.barrierBlur = 3;
    auto* route = new DialogRoute(options, box);
    route->open(overlay());
    advance(300);
    auto* blur = qobject_cast<CachedBlurEffect*>(page->graphicsEffect());
    ASSERT_NE(blur, nullptr);
    (void)window->grab();
    const int runs = blur->blurRuns();
    EXPECT_GE(runs, 1);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("typed"));
    (void)window->grab();
    (void)window->grab();
    EXPECT_EQ(blur->blurRuns(), runs);

    const int restedAt = frames;
    advance(200);
    EXPECT_EQ(frames, restedAt);

    page->setText(QStringLiteral("loaded meanwhile"));
    (void)window->grab();
    EXPECT_EQ(blur->blurRuns(), runs + 1);

    route->dismiss();
    advance(300);
    EXPECT_EQ(page->graphicsEffect(), nullptr);
    (void)window->grab();
    advance(100);
    EXPECT_GT(frames, restedAt);
}

TEST_F(Frame, escapeInsideAFieldStillDismissesTheRoute)
{
    auto* box = new QWidget;
    auto* field = new QLineEdit(box);
    box->setMinimumSize(300, 100);
    auto* route = new DialogRoute(Route::Options{}, box);
    route->open(overlay());
    advance(300);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    advance(300);
    EXPECT_EQ(topRoute(), nullptr);
}

// The lifetime guard: a submit still waiting for the server when its dialog is
// closed and destroyed resumes without touching the dialog.
TEST_F(Frame, closingADialogDuringASlowRequestLeavesTheResumedWorkHarmless)
{
    auto& server = selvo::testing::sharedServer();
    server.reset();
    server.script("POST", "/slow",
                  selvo::testing::Answer{422, R"({"errors":[{"message":"late"}]})", "application/json",
                                         std::chrono::milliseconds(300)});
    HttpClient http(QString::fromStdString(server.apiBase()));
    bool requestEnded = false;
    FormDialog::Options options;
    options.title = QStringLiteral("Slow");
    options.onSubmit = [&http, &requestEnded]() -> QCoro::Task<std::any> {
        try {
            co_await http.post(QStringLiteral("/slow"), Json::object());
        } catch (...) {
            requestEnded = true;
            throw;
        }
        co_return std::any{};
    };
    QPointer<FormDialog> dialog = new FormDialog(options);
    Route* route = openFormDialog(window.get(), dialog);
    advance(300);
    std::optional<std::optional<int>> result;
    auto waiter = [](Route* r, std::optional<std::optional<int>>& out) -> QCoro::Task<> {
        out = co_await r->result<int>();
    }(route, result);
    dialog->submit();
    EXPECT_EQ(dialog->status(), FutureStatus::inProgress);
    route->dismiss();
    advance(300);
    ASSERT_TRUE(dialog.isNull());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
    // Let the request finish; the submit resumes on a dead dialog, tells the
    // late refusal over the window and stops.
    QTRY_VERIFY_WITH_TIMEOUT(requestEnded, 5000);
    settle();
    ASSERT_EQ(overlay()->entries().size(), 1);
    EXPECT_EQ(overlay()->entries().front(), scope->snackBars()->current());
    EXPECT_TRUE(snackText().contains(QStringLiteral("late"))) << snackText().toStdString();
}

}  // namespace
}  // namespace selvo::ui::testing
