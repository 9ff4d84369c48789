// Every route the application registers, opened as the first screen right
// after sign-in with the demo data's ids, then shown in each language in turn
// (English, French, Arabic). Each route runs in a child process of this
// program (a crash fails only its own case), a few at a time; the child checks
// that the route asked is the route shown (or the guard's redirect), and in
// each language that no placeholder or error shows, that no error line is
// logged and that every log line has a category, none of ours a warning. It
// audits the layout at 1400 x 900 and 1280 x 720 (a text wider than its box, a
// widget out of the window, an ampersand taken as a shortcut mark, a painted
// text cut for want of room, a text of the tables left in another language
// after the switch, what lists and painted cards draw among them), and again in the bars, menus and dialogs the
// screen's own controls open. In each language, and in each dialog opened, Tab
// walks from the first stop: no stop out of sight, stuck or out of the window,
// none against the reading direction (the page itself again once what was
// open over it is closed). With SELVO_FOCUS_SWEEP set, the focus put on
// stops over the screen stays on a control shown through a language switch,
// a brightness switch and the store's data reloaded. Text typed in its fields,
// and in those of what its openers open, stays through the same three, with
// the caret, a selection and the focus in the field it was in. What is typed in
// a field of its own work is asked about before a go drops it, or is there again
// on coming back, in Arabic and French; left untouched, it goes unasked. Then it is left and
// asked for again in each language, and the time from the go to the screen
// painted is printed; last, built again in a window 460 wide, its layout is
// audited in French and Arabic. With SCREENSHOT_DIR set, each language also leaves
// pictures of the screen at 1280 x 800 and 460 x 800 and of what its openers
// show there.

#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/shell/app/app_routes.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/window_motion.h"
#include "selvo_deroruda/src/shell/app/tests/layout_audit.h"
#include "selvo_deroruda/src/shell/app/tests/leave_audit.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"
#include "selvo_deroruda/src/shell/app/tests/route_cases.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/shell/router/guards.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include <time.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SELVO_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define SELVO_TOGGLE_COLLECT() (void)0
#endif

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

constexpr const char* kChildLocation = "SELVO_ROUTE_CHILD_LOCATION";
// A route's child ends within this; the product editor's takes some 15 s in
// the optimised build, and the sanitizers run it several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kChildSeconds = 400;
#else
constexpr int kChildSeconds = 90;
#endif

// Routes with a known fault: the case is skipped with its reason.
const std::map<QString, const char*> kKnownFaults = {};

// Focus findings known and not mended yet, by the text of the finding.
const std::map<QString, const char*> kKnownFocusFaults = {};

// Routes whose openers are not pressed, with the reason.
const std::map<QString, const char*> kNoOpeners = {
    {QStringLiteral("/stores/s1/productLandingPages"), "its openers start the landing page wizard, which does not settle"},
    {QStringLiteral("/stores/s1/productLandingPages/lp1"), "its openers start the landing page wizard, which does not settle"},
};

// The languages each route is shown in, the first one as it opens. The
// screen's bars, menus and dialogs open in the last one, French, whose texts
// are the longest (a control may lead to another page: it ends the visit).
const char* const kLanguages[] = {"en", "ar", "fr"};

struct ChildResult {
    int exitCode = -1;
    bool crashed = false;
    bool timedOut = false;
    bool endedAfterSummary = false;  // ended by the sweep once its summary was written
    QString output;
};

// The line gtest writes once the child's test has run, before the results.
constexpr const char* kChildSummary = "[==========] 1 test from 1 test suite ran.";

// --- parent: runs the children of the cases that will run, a few at a time.

class EveryRoute : public ::testing::TestWithParam<RouteCase> {
public:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsSet(kChildLocation))
            return;
        std::deque<RouteCase> pending;
        const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        const std::vector<RouteCase> all = routeCases(!qEnvironmentVariableIsSet(kChildLocation));
        for (const RouteCase& c : all) {
            bool runs = false;
            for (int i = 0; suite && i < suite->total_test_count(); ++i) {
                const auto* info = suite->GetTestInfo(i);
                runs = runs || (info->should_run() && std::string(info->name()) == "Opens/" + caseName({c, 0}));
            }
            if (runs && !c.location.isEmpty() && !kKnownFaults.count(c.location))
                pending.push_back(c);
        }
        // The children mostly wait for the stand-in and the event loop: more than the cores.
        const int parallel = std::max(4, QThread::idealThreadCount());
        int running = 0;
        std::set<QString> retried;
        // Each child writes its output to a file of its own, read once it has
        // ended: what a child writes last is all there whatever the pipes do.
        QTemporaryDir outputs;
        int started = 0;
        QEventLoop loop;
        std::function<void()> startNext = [&] {
            while (running < parallel && !pending.empty()) {
                const RouteCase c = pending.front();
                pending.pop_front();
                auto* child = new QProcess;
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QString::fromLatin1(kChildLocation), c.location);
                child->setProcessEnvironment(environment);
                child->setProcessChannelMode(QProcess::MergedChannels);
                const QString outputPath = outputs.filePath(QString::number(++started));
                child->setStandardOutputFile(outputPath);
                ++running;
                const QString key = c.location;
                QObject::connect(child, &QProcess::finished, child, [&, child, key, c, outputPath](int code, QProcess::ExitStatus status) {
                    QFile file(outputPath);
                    const QString output = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
                    file.close();
                    QFile::remove(outputPath);
                    child->deleteLater();
                    --running;
                    // The leak checker's own thread can crash while it stops a
                    // busy process at exit: that is no finding, the route runs once more.
                    if (output.contains(QLatin1String("LeakSanitizer has encountered a fatal error"))
                        && retried.insert(key).second) {
                        pending.push_back(c);
                    } else {
                        ChildResult& result = results()[key];
                        result.output = output;
                        if (result.endedAfterSummary) {
                            // The verdict is the one the child wrote.
                            result.exitCode = output.contains(QLatin1String("[  PASSED  ] 1 test")) ? 0 : 1;
                        } else {
                            result.exitCode = code;
                            result.crashed = result.crashed || status == QProcess::CrashExit;
                        }
                    }
                    startNext();
                    if (running == 0 && pending.empty())
                        loop.quit();
                });
                // A child that hangs is ended and fails its case.
                auto* watchdog = new QTimer(child);
                watchdog->setSingleShot(true);
                QObject::connect(watchdog, &QTimer::timeout, child, [child, key, outputPath] {
#ifdef _WIN32
                    // Under Wine a child that has ended its own process may stay
                    // a minute and more, with no thread of its own left, while
                    // many others run: once it has written its summary, its
                    // test has run.
                    QFile file(outputPath);
                    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(kChildSummary)) {
                        results()[key].endedAfterSummary = true;
                        child->kill();
                        return;
                    }
#else
                    Q_UNUSED(outputPath);
#endif
                    results()[key].timedOut = true;
                    child->kill();
                });
                watchdog->start(kChildSeconds * 1000);
                child->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--gtest_filter=RouteChild.OpensFirstAfterSignIn")});
            }
        };
        startNext();
        if (running > 0)
            loop.exec();
    }

    static std::map<QString, ChildResult>& results()
    {
        static std::map<QString, ChildResult> all;
        return all;
    }
};

TEST_P(EveryRoute, Opens)
{
    if (qEnvironmentVariableIsSet(kChildLocation))
        GTEST_SKIP() << "a child runs only its own route";
    const RouteCase& c = GetParam();
    ASSERT_FALSE(c.location.isEmpty()) << "no demo id for a parameter of " << c.pattern.toStdString()
                                       << ": name its resource in kParameterResources";
    if (const auto known = kKnownFaults.find(c.location); known != kKnownFaults.end())
        GTEST_SKIP() << known->second;
    const auto found = results().find(c.location);
    ASSERT_NE(found, results().end());
    const ChildResult& result = found->second;
    EXPECT_FALSE(result.timedOut) << "no answer within " << kChildSeconds << " s";
    if (result.endedAfterSummary)
        std::printf("still running %d s after its start, ended after its summary\n", kChildSeconds);
    EXPECT_FALSE(result.crashed) << "the program ended abnormally";
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.output.contains(QLatin1String("[  PASSED  ] 1 test")));
    for (const QString& line : result.output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("first show of")) || line.startsWith(QLatin1String("keys ")) ||
            line.startsWith(QLatin1String("tab walk")) || line.startsWith(QLatin1String("focus")))
            std::printf("%s\n", qPrintable(line));
    if (HasFailure())
        ADD_FAILURE() << c.location.toStdString() << ":\n"
                      << result.output.right(16000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryRoute, ::testing::ValuesIn(routeCases(!qEnvironmentVariableIsSet(kChildLocation))), caseName);

// --- child: the application, signed in, on one route.

// The log lines that have no place in the application's log: those without a
// category (a stray qDebug, or Qt's own warning about a call of ours) and
// warnings of our own categories. The offscreen platform's own notes aside.
QStringList& strayLogLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler& previousLogHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void recordStrayLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QStringList offscreenOnly = {QStringLiteral("This plugin does not support propagateSizeHints()")};
    const QLatin1String category(context.category ? context.category : "default");
    const bool uncategorised = category == QLatin1String("default") && !offscreenOnly.contains(message);
    const bool ourWarning = category.startsWith(QLatin1String("selvo")) && type != QtDebugMsg && type != QtInfoMsg;
    if (uncategorised || ourWarning)
        strayLogLines() << category + QStringLiteral(": ") + message;
    if (previousLogHandler())
        previousLogHandler()(type, context, message);
}

// Windows of their own shown beside the application's: a widget shown before
// it was given a parent flashes as one and takes the window's activation.
// Pop-ups and tool tips are no such windows.
class StrayWindows final : public QObject {
public:
    explicit StrayWindows(const QWidget* main) : m_main(main) {}
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && widget != m_main && (type == Qt::Window || type == Qt::Dialog))
                shown << auditPlace(widget);
        }
        return false;
    }

private:
    const QWidget* m_main;
};

class RouteChild : public AppFixture {
public:
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsSet(kChildLocation))
            return;
        previousLogHandler() = qInstallMessageHandler(&recordStrayLogLine);
        AppFixture::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        if (!qEnvironmentVariableIsSet(kChildLocation))
            return;
        AppFixture::TearDownTestSuite();
        qInstallMessageHandler(previousLogHandler());
    }

    // The visible widgets of the page shown (and of the dialogs over it) whose
    // name says they show an error or a placeholder; a page being left may
    // still slide out behind it.
    static QStringList shownFaults()
    {
        static const QRegularExpression faulty(QStringLiteral("^placeholder-|Error(State|Card|Text|Title|Message|Page)?$"));
        Router* router = application->router();
        QWidget* page = router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
        QStringList faults;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !faulty.match(widget->objectName()).hasMatch())
                continue;
            const bool onPage = page && (page == widget || page->isAncestorOf(widget));
            if (!onPage && !Route::of(widget))
                continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget))
                text = label->text();
            for (auto* label : widget->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    text += QLatin1Char(' ') + label->text();
            faults << widget->objectName() + QStringLiteral(": ") + text.trimmed();
        }
        return faults;
    }
};

// The controls that open a screen's bars, menus, dialogs and panels, by name.
const QRegularExpression kOpeners(QStringLiteral(
    "^(add|create|new|more|menu|filter|sort|import|export|period|date)|(Add|Create|New|More|Menu|Filter|Sort|Import|Period)(Button|Chip|Trigger)?$"));
constexpr int kMaxOpenersPerScreen = 4;

// The names of the page's own openers, at most kMaxOpenersPerScreen.
QStringList pageOpeners(QWidget* page)
{
    QStringList names;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        if (auditSeen(button) && button->isEnabled() && kOpeners.match(button->objectName()).hasMatch() &&
            !names.contains(button->objectName()) && !Route::of(button))
            names << button->objectName();
    return names.mid(0, kMaxOpenersPerScreen);
}

// Presses the opener of that name on the page shown and waits for what it
// opens; false when the page no longer shows it enabled.
bool pressOpener(const QString& name, const QString& location)
{
    Router* router = RouteChild::application->router();
    OverlayHost* host = OverlayHost::of(RouteChild::window.get());
    QWidget* current = router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
    auto* button = current ? current->findChild<QAbstractButton*>(name) : nullptr;
    if (!button || !auditSeen(button) || !button->isEnabled())
        return false;
    const int routesBefore = int(host->routes().size());
    button->click();
    waitUntil([&] {
        return QApplication::activePopupWidget() || host->routes().size() > routesBefore || router->location() != location;
    }, 1000);
    settle(200);
    return true;
}

// Text typed in the fields of what shows on top (the screen, or a dialog opened
// over it) stays through each rebuild; the language the audit began in is shown again.
void auditTypingThroughRebuilds(QStringList& faults, const std::function<bool(const QString&)>& useLanguage);

// Opens the page's own openers one at a time and checks what each shows.
void auditOpeners(LayoutAudit& audit, const QString& location, const std::function<bool(const QString&)>& useLanguage)
{
    Router* router = RouteChild::application->router();
    QWidget* page = router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
    if (!page)
        return;
    RouteChild::window->activateWindow();
    OverlayHost* host = OverlayHost::of(RouteChild::window.get());
    for (const QString& name : pageOpeners(page)) {
        const int routesBefore = int(host->routes().size());
        if (!pressOpener(name, location))
            continue;
        if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE"))
            std::printf("opener %s: %d routes over %d\n", qPrintable(name), int(host->routes().size()), routesBefore);
        audit.check(name);
        audit.checkPainted(name);
        if (int(host->routes().size()) > routesBefore && !QApplication::activePopupWidget()) {
            auditTabWalk(audit, QStringLiteral("Tab in ") + name);
            auditTypingThroughRebuilds(audit.faults, useLanguage);
            auditKeys(audit, name, routesBefore);
        }
        closeWhatOpened(routesBefore, location);
    }
}

// The products list with two rows selected (its bulk bar) and a row's menu.
void auditProductRows(LayoutAudit& audit, const QString& location)
{
    auto* rows = RouteChild::window->findChild<ProductRowsView*>();
    if (!rows || !auditSeen(rows))
        return;
    const std::vector<std::string> ids = rows->displayedIds();
    for (std::size_t i = 0; i < std::min<std::size_t>(2, ids.size()); ++i)
        if (const auto part = rows->partRect(ids[i], RowPart::selection))
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, part->center());
    settle(200);
    audit.check(QStringLiteral("products selected"));
    OverlayHost* host = OverlayHost::of(RouteChild::window.get());
    const int routesBefore = int(host->routes().size());
    if (!ids.empty())
        if (const auto part = rows->partRect(ids.front(), RowPart::actions)) {
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, part->center());
            waitUntil([&] { return QApplication::activePopupWidget() || host->routes().size() > routesBefore; }, 1500);
            settle(200);
            audit.check(QStringLiteral("product row menu"));
            closeWhatOpened(routesBefore, location);
        }
}

// What rebuilds a screen under the user: the language, the brightness, the
// store's data reloaded (a realtime update of the store and of its first
// order and product).
struct Rebuild {
    const char* name;
    std::function<void()> cause;
};

std::vector<Rebuild> rebuilds(const std::function<bool(const QString&)>& useLanguage)
{
    RootScope* scope = RouteChild::application->scope();
    const auto putFirst = [](const std::string& resource) {
        for (const auto& item : RouteChild::server->items(resource))
            if (item.value("storeId", "") == kStoreId || (resource == "stores" && item.value("id", "") == kStoreId)) {
                RouteChild::server->put(resource, item);
                return;
            }
    };
    return {
        {"a language switch",
         [scope, useLanguage] {
             const bool arabic = scope->language() == *i18n::localeFromCode(QStringLiteral("ar"));
             (void)useLanguage(arabic ? QStringLiteral("fr") : QStringLiteral("ar"));
         }},
        {"a brightness switch",
         [scope] {
             auto* settings = scope->holder<SettingsBloc>();
             const ThemeMode mode = SettingsBloc::brightnessOf(settings->state().themeMode) == Brightness::dark
                                        ? ThemeMode::light : ThemeMode::dark;
             settings->add(settings_event::SetTheme{mode, settings->state().color});
             waitUntil([&] { return settings->state().themeMode == mode; });
         }},
        {"the store's data reloaded",
         [putFirst] {
             for (const char* resource : {"stores", "orders", "products"})
                 putFirst(resource);
         }},
    };
}

// With the focus on stops spread over the screen (the first, middle and
// last; SELVO_FOCUS_SWEEP=<n> spreads n), each rebuild leaves it on a control
// shown, enabled, in the window: on the one it was on (or its like made anew)
// while that is shown, never on nothing while the screen has a stop.
void auditFocusThroughRebuilds(QStringList& faults, const std::function<bool(const QString&)>& useLanguage)
{
    QWidget* window = RouteChild::window.get();
    Router* router = RouteChild::application->router();
    const auto screen = [&]() -> QWidget* {
        Route* top = OverlayHost::of(window)->topRoute();
        return top ? static_cast<QWidget*>(top) : router->currentScreen();
    };
    const auto placeOf = [](const QWidget* w) { return w ? auditPlace(w) : QStringLiteral("nothing"); };
    const int samples = std::max(3, qEnvironmentVariableIntValue("SELVO_FOCUS_SWEEP"));
    for (const Rebuild& rebuild : rebuilds(useLanguage)) {
        for (int sample = 0; sample < samples; ++sample) {
            QWidget* part = screen();
            if (!part)
                return;
            window->activateWindow();
            const QList<QWidget*> stops = controlsInReadingOrder(part);
            if (stops.isEmpty())
                return;
            if (sample > 0 && sample * (stops.size() - 1) / (samples - 1) == (sample - 1) * (stops.size() - 1) / (samples - 1))
                continue;  // fewer stops than samples
            QWidget* on = stops[sample * (stops.size() - 1) / (samples - 1)];
            const QString from = auditPlace(on);
            const QString name = on->objectName();
            on->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window->windowHandle(), Qt::Key_Shift);  // where the user is
            if (QApplication::focusWidget() != on)
                continue;  // a stop handing its focus on (a compound control)
            rebuild.cause();
            settle(300, 4000);
            QWidget* focus = QApplication::focusWidget();
            QString fault;
            if (!focus) {
                if (QWidget* now = screen(); now && !controlsInReadingOrder(now).isEmpty())
                    fault = QStringLiteral("goes to nothing");
            } else if (!focus->isVisible()) {
                fault = QStringLiteral("stays on a hidden control");
            } else if (!focus->isEnabled()) {
                fault = QStringLiteral("stays on a disabled control");
            } else if (focus->window() != window) {
                fault = QStringLiteral("leaves the window");
            } else if (focus == window) {
                fault = QStringLiteral("goes to the window");
            } else if (auditPlace(focus) != from) {
                // The control the user was on, or its like made anew, is shown: the focus is on it.
                for (QWidget* w : window->findChildren<QWidget*>())
                    if (!name.isEmpty() && w->objectName() == name && isTabStop(w) && auditPlace(w) == from)
                        fault = QStringLiteral("leaves the control it was on, still shown");
            }
            if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE"))
                std::printf("focus on %s, after %s: on %s\n", qPrintable(from), rebuild.name, qPrintable(placeOf(focus)));
            if (fault.isEmpty())
                continue;
            const QString finding =
                QStringLiteral("focus on %1, after %2: %3 (%4)").arg(from, QString::fromLatin1(rebuild.name), fault, placeOf(focus));
            if (const char* known = knownReason(kKnownFocusFaults, from))
                std::printf("focus, known (%s): %s\n", known, qPrintable(finding));
            else
                faults << finding;
        }
    }
}

// The anchor and the caret of a field's selection.
std::pair<int, int> selectionOf(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        if (!line->hasSelectedText())
            return {line->cursorPosition(), line->cursorPosition()};
        const int start = line->selectionStart();
        const int end = line->selectionEnd();
        return line->cursorPosition() == start ? std::pair(end, start) : std::pair(start, end);
    }
    QTextCursor cursor;
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        cursor = text->textCursor();
    else if (const auto* text = qobject_cast<const QTextEdit*>(w))
        cursor = text->textCursor();
    return {cursor.anchor(), cursor.position()};
}

void select(QWidget* w, int anchor, int position)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setSelection(anchor, position - anchor);
        return;
    }
    const auto placed = [&](QTextCursor cursor) {
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        return cursor;
    };
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        text->setTextCursor(placed(text->textCursor()));
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->setTextCursor(placed(text->textCursor()));
}

// What the merchant typed in the screen's fields (the first, middle and last),
// with the caret and a selection in the first and the focus on it, stays
// through each rebuild: the field, or its like made anew at its place, holds
// the text, the selection and the focus.
void auditTypingThroughRebuilds(QStringList& faults, const std::function<bool(const QString&)>& useLanguage)
{
    RootScope* scope = RouteChild::application->scope();
    const QString language = i18n::languageCode(scope->language());
    const auto restore = qScopeGuard([&] {
        if (i18n::languageCode(scope->language()) != language)
            (void)useLanguage(language);
    });
    QWidget* window = RouteChild::window.get();
    Router* router = RouteChild::application->router();
    const auto screen = [&]() -> QWidget* {
        Route* top = OverlayHost::of(window)->topRoute();
        return top ? static_cast<QWidget*>(top) : router->currentScreen();
    };
    QWidget* part = screen();
    if (!part)
        return;
    window->activateWindow();
    QList<QWidget*> fields;
    for (QWidget* w : controlsInReadingOrder(part))
        if (isTypedField(w) && !w->objectName().isEmpty())
            fields << w;
    if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE"))
        std::printf("typing: %d fields of %d stops in %s\n", int(fields.size()), int(controlsInReadingOrder(part).size()),
                    qPrintable(auditPlace(part)));
    if (fields.isEmpty())
        return;
    QList<QWidget*> chosen{fields.front()};
    for (QWidget* w : {fields[fields.size() / 2], fields.back()})
        if (!chosen.contains(w))
            chosen << w;
    struct Typed {
        QPointer<QWidget> field;
        QString name;
        QString place;
        QString text;
        QString before;  // put back at the end: what follows finds the form as it was
    };
    std::vector<Typed> typed;
    for (QWidget* w : chosen) {
        if (!w->isVisible() || !w->isEnabled())
            continue;  // typing in an earlier one took it away
        w->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != w)
            continue;
        const QString before = typedText(w);
        typeAtTheEnd(w);
        if (typedText(w).size() >= 3)
            typed.push_back({w, w->objectName(), auditPlace(w), typedText(w), before});
        if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE"))
            std::printf("typed in %s: \"%s\"\n", qPrintable(auditPlace(w)), qPrintable(typedText(w)));
    }
    settle(300, 4000);  // a search's wait over
    const auto now = [&](const Typed& t) -> QWidget* {
        if (t.field && t.field->isVisible())
            return t.field;
        for (QWidget* w : window->findChildren<QWidget*>(t.name))
            if (w->isVisible() && auditPlace(w) == t.place)
                return w;
        return nullptr;
    };
    const auto putBack = qScopeGuard([&] {
        for (const Typed& t : typed)
            if (QWidget* w = now(t))
                setTypedText(w, t.before);
        settle(200, 3000);
    });
    for (const Rebuild& rebuild : rebuilds(useLanguage)) {
        if (typed.empty())
            return;
        // The caret put in the first field still shown, a selection of two characters from the second.
        QWidget* focused = nullptr;
        for (const Typed& t : typed)
            if ((focused = now(t)) != nullptr) {
                focused->setFocus(Qt::TabFocusReason);
                QTest::keyClick(window->windowHandle(), Qt::Key_Shift);  // where the user is
                select(focused, 1, 3);
                break;
            }
        if (!focused || QApplication::focusWidget() != focused)
            return;
        const std::pair<int, int> selection = selectionOf(focused);
        const QString focusedName = focused->objectName();
        rebuild.cause();
        settle(300, 4000);
        for (const Typed& t : typed) {
            QWidget* w = now(t);
            QString fault;
            if (!w)
                fault = QStringLiteral("the field is gone");
            else if (typedText(w) != t.text)
                fault = QStringLiteral("the text typed is lost (\"%1\" now \"%2\")").arg(t.text, typedText(w));
            else if (t.name == focusedName && QApplication::focusWidget() != w)
                fault = QStringLiteral("the focus left it (on %1)")
                            .arg(QApplication::focusWidget() ? auditPlace(QApplication::focusWidget()) : QStringLiteral("nothing"));
            else if (t.name == focusedName && selectionOf(w) != selection)
                fault = QStringLiteral("the selection moved (%1-%2 now %3-%4)")
                            .arg(selection.first).arg(selection.second).arg(selectionOf(w).first).arg(selectionOf(w).second);
            if (!fault.isEmpty())
                faults << QStringLiteral("typed in %1, after %2: %3").arg(t.place, QString::fromLatin1(rebuild.name), fault);
        }
    }
}

// Milliseconds of the main thread's processor time: the machine's load aside.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The timed spans begin with beginTimed() and end in printFirstShow: under
// callgrind started with --collect-atstart=no, they are all it counts.
void beginTimed(QElapsedTimer& wall, double& cpuStart)
{
    SELVO_TOGGLE_COLLECT();
    wall.start();
    cpuStart = threadCpuMs();
}

// From `start` (a go or a sign-in) until the router shows `location` and the
// window has painted it: printed, never asserted.
void printFirstShow(const QString& location, const char* how, QElapsedTimer& wall, double cpuStart)
{
    Router* router = RouteChild::application->router();
    waitUntil([&] { return router->location() == location && !router->isResolving(); }, 15000);
    RouteChild::window->repaint();
    SELVO_TOGGLE_COLLECT();
    std::printf("first show of %s (%s): %.1f ms, %.1f ms of processor time\n", qPrintable(location), how,
                double(wall.nsecsElapsed()) / 1e6, threadCpuMs() - cpuStart);
}

// With SCREENSHOT_DIR set: pictures of the screen at a wide and a narrow
// window, and of what each of its openers shows there.
void savePictures(const QString& location, const QString& language)
{
    QString name = location;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    Router* router = RouteChild::application->router();
    OverlayHost* host = OverlayHost::of(RouteChild::window.get());
    // The store's onboarding over the page: pictured once, then closed.
    if (!host->routes().isEmpty()) {
        RouteChild::window->resize(1280, 800);
        settle(300);
        selvo::testing::saveScreenshot(RouteChild::window.get(), QStringLiteral("%1_%2_over").arg(name, language));
        closeWhatOpened(0, location);
    }
    for (const QSize size : {QSize(1280, 800), QSize(460, 800)}) {
        RouteChild::window->resize(size);
        settle(300);
        const QString shot = QStringLiteral("%1_%2_%3").arg(name, language).arg(size.width());
        selvo::testing::saveScreenshot(RouteChild::window.get(), shot);
        LayoutAudit audit;
        audit.check(shot);
        for (const QString& fault : audit.faults)
            std::printf("picture audit: %s\n", qPrintable(fault));
        QWidget* page = router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
        if (!page)
            continue;
        for (const QString& opener : pageOpeners(page)) {
            const int routesBefore = int(host->routes().size());
            if (!pressOpener(opener, location))
                continue;
            selvo::testing::saveScreenshot(RouteChild::window.get(), shot + QStringLiteral("_") + opener);
            LayoutAudit opened;
            opened.check(shot + QStringLiteral("_") + opener);
            for (const QString& fault : opened.faults)
                std::printf("picture audit: %s\n", qPrintable(fault));
            if (QWidget* popup = QApplication::activePopupWidget())
                selvo::testing::saveScreenshot(popup, shot + QStringLiteral("_") + opener + QStringLiteral("_popup"));
            closeWhatOpened(routesBefore, location);
        }
    }
}

TEST_F(RouteChild, OpensFirstAfterSignIn)
{
    if (!qEnvironmentVariableIsSet(kChildLocation))
        GTEST_SKIP() << "run by EveryRoute in a child process";
    const QString location = qEnvironmentVariable(kChildLocation);
    RootScope* scope = application->scope();
    StrayWindows strays(window.get());
    qApp->installEventFilter(&strays);
    const auto removeStrays = qScopeGuard([&] { qApp->removeEventFilter(&strays); });
    const auto useLanguage = [&](const QString& language) {
        scope->holder<SettingsBloc>()->add(settings_event::SetLocale{language});
        return waitUntil([&] { return scope->language() == *i18n::localeFromCode(language); });
    };
    ASSERT_TRUE(useLanguage(QString::fromLatin1(kLanguages[0])));

    // Where the route lands.
    const auto redirect = kGuardRedirects.find(location);
    const QString expected = redirect != kGuardRedirects.end() ? redirect->second : location;

    // Asked while signed out, shown once signed in: the first screen of the session.
    auto& auth = *scope->holder<AuthBloc>();
    ASSERT_FALSE(auth.state()->signedIn());
    application->router()->go(location);
    ASSERT_TRUE(waitUntil([] { return application->router()->location().startsWith(QLatin1String("/auth")); }));
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
    QElapsedTimer signedIn;
    double signedInCpu = 0;
    beginTimed(signedIn, signedInCpu);

    EXPECT_TRUE(waitUntil([&] {
        return application->router()->location() == expected && !application->router()->isResolving();
    }, 15000)) << "shown: " << application->router()->location().toStdString() << ", expected "
               << expected.toStdString();
    const QString shown = application->router()->location();
    printFirstShow(shown, "after the sign-in, cold", signedIn, signedInCpu);

    // Then in each language as the merchant switches to it, on the same screen.
    qsizetype consoleSeen = 0;
    for (const char* code : kLanguages) {
        const QString language = QString::fromLatin1(code);
        SCOPED_TRACE(code);
        ASSERT_TRUE(useLanguage(language));
        // Settled: no request reached the server for half a second.
        window->resize(1400, 900);
        settle(500, 15000);

        EXPECT_EQ(shownFaults().join(QLatin1Char('\n')).toStdString(), "");
        QStringList errors;
        for (const QString& line : console().mid(consoleSeen))
            if (line.startsWith(QLatin1String("[ERROR]")))
                errors << line;
        EXPECT_EQ(errors.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(strayLogLines().join(QLatin1Char('\n')).toStdString(), "") << "lines without a category or warnings of ours";

        // The layout at both sizes, and what the screen's controls open at the smaller.
        LayoutAudit audit;
        for (const QSize size : {QSize(1400, 900), QSize(1280, 720)}) {
            window->resize(size);
            settle(200);
            audit.check(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
            auditTabWalk(audit, QStringLiteral("Tab in %1 at %2x%3").arg(language).arg(size.width()).arg(size.height()));
        }
        audit.checkPainted(QStringLiteral("painted in ") + language);
        auditKeylessClicks(audit, QStringLiteral("clicks in ") + language);

        if (code == kLanguages[std::size(kLanguages) - 1]) {
            auditProductRows(audit, shown);
            if (!kNoOpeners.count(location))
                auditOpeners(audit, shown, useLanguage);
        }
        EXPECT_EQ(audit.faults.join(QLatin1Char('\n')).toStdString(), "") << "the layout of " << shown.toStdString();
        EXPECT_EQ(strays.shown.join(QLatin1Char('\n')).toStdString(), "") << "windows of their own beside the application's";
        strays.shown.clear();
        consoleSeen = console().size();
        strayLogLines().clear();
        if (qEnvironmentVariableIsSet("SCREENSHOT_DIR"))
            savePictures(shown, language);
    }

    // What was open over the page (the store's onboarding) closed, Tab walks the page itself.
    if (OverlayHost* host = OverlayHost::of(window.get()); !host->routes().isEmpty()) {
        closeWhatOpened(0, shown);
        for (const char* code : kLanguages) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(useLanguage(QString::fromLatin1(code)));
            settle(300);
            LayoutAudit audit;
            auditTabWalk(audit, QStringLiteral("Tab on the page in ") + QString::fromLatin1(code));
            auditKeylessClicks(audit, QStringLiteral("clicks on the page in ") + QString::fromLatin1(code));
            EXPECT_EQ(audit.faults.join(QLatin1Char('\n')).toStdString(), "") << "the Tab walk of " << shown.toStdString();
        }
    }

    // Opt in (SELVO_FOCUS_SWEEP=1): it makes a route's visit half as long again.
    if (qEnvironmentVariableIsSet("SELVO_FOCUS_SWEEP")) {
        QStringList faults;
        auditFocusThroughRebuilds(faults, useLanguage);
        EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "the focus through rebuilds of " << shown.toStdString();
    }

    {
        QStringList faults;
        auditTypingThroughRebuilds(faults, useLanguage);
        EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what was typed in " << shown.toStdString();
    }

    // Then left and asked for again in each language: the time from the go to the screen painted.
    Router* router = application->router();
    const QString away = shown == QLatin1String("/profile") ? QStringLiteral("/stores") : QStringLiteral("/profile");

    // What is typed in the page's fields is asked about before a go drops it, in either reading direction.
    {
        // An AI tool's page, not its agreement; the rest of the visit as the merchant first met it.
        setAiThirdPartyConsent(window.get());
        const auto forget = qScopeGuard(
            [&] { scope->holder<PreferencesStore>()->remove(QStringLiteral("ai_third_party_consent_v1")); });
        for (const char* code : {"ar", "fr"}) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(useLanguage(QString::fromLatin1(code)));
            settle(300, 3000);
            EXPECT_EQ(typedWorkLeaveFaults(shown, away).join(QLatin1Char('\n')).toStdString(), "")
                << "what was typed on " << shown.toStdString() << " and left";
        }
    }
    for (const char* code : kLanguages) {
        ASSERT_TRUE(useLanguage(QString::fromLatin1(code)));
        window->resize(1400, 900);
        router->go(away);
        // Short bounds: a screen that keeps asking the server (the products
        // list) must not hold the sweep past its watchdog for a printed figure.
        leaveTellingYes([&] { return router->location() == away && !router->isResolving(); }, 15000);
        settle(200, 3000);
        QElapsedTimer asked;
        double askedCpu = 0;
        beginTimed(asked, askedCpu);
        router->go(shown);
        printFirstShow(shown, code, asked, askedCpu);
        settle(200, 3000);
    }

    // At a window as narrow as a desktop lets it be, with the screen built
    // there (a list chooses its columns when it is built): in the longest
    // language and in the one read from the right.
    window->resize(460, 800);
    router->go(away);
    leaveTellingYes([&] { return router->location() == away && !router->isResolving(); }, 15000);
    settle(200, 3000);
    router->go(shown);
    ASSERT_TRUE(waitUntil([&] { return router->location() == shown && !router->isResolving(); }, 15000));
    for (const char* code : {"fr", "ar"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(useLanguage(QString::fromLatin1(code)));
        settle(300, 3000);
        LayoutAudit audit;
        audit.check(QStringLiteral("460x800"));
        audit.checkPainted(QStringLiteral("460x800"));  // a list built narrow paints other rows
        EXPECT_EQ(audit.faults.join(QLatin1Char('\n')).toStdString(), "") << "the narrow layout of " << shown.toStdString();
    }
}

// What the language audit takes for an Arabic mark the code set on a French or
// English screen, and what it leaves to the data.
TEST(LanguageAudit, strayArabicMarks)
{
    const struct {
        const char* text;
        const char* mark;  // empty: none
    } cases[] = {
        {"Voulez-vous supprimer ce produit ؟", "؟"},
        {"Alger، Oran", "،"},
        {"Wilaya : الجزائر، Oran", "،"},
        {"Livraison ؛ retour", "؛"},
        {"Statut : و Livré", "و"},
        {"Produit : حذاء، أحمر", ""},         // the merchant's own punctuation between Arabic words
        {"Ville : الجزائر", ""},              // a place name
        {"Supprimer ce produit ?", ""},
        {"بِ Latin", "ب"},                   // a lone letter with its vowel mark is still lone
        {"Client : أحمد بن علي", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strayArabicMark(QString::fromUtf8(c.text)), QString::fromUtf8(c.mark)) << c.text;
}

// Lines of another language's tables found whatever their filled-in parts
// hold (an event's name, a count), and lines of the language shown left alone.
TEST(LanguageAudit, filledTextsOfAnotherLanguage)
{
    const struct {
        const char* shown;
        const char* line;
        bool other;
    } cases[] = {
        {"ar", "Sending Purchase events...", true},
        {"fr", "Sending Purchase events...", true},
        {"en", "Envoi des événements Purchase...", true},
        {"fr", "Envoi des événements Purchase...", false},
        {"en", "Send Purchase events for 12 orders", false},
        {"fr", "Send Purchase events for 12 orders", true},
        {"fr", "Rule 3", true},
        {"en", "Règle 3", true},
        {"en", "Rule 3", false},
        {"fr", "Pixel 2", false},  // the same text in English and French
        {"ar", "Pixel 2", true},
        {"fr", "Sending Purchase", false},  // a part of a text alone
        {"fr", "Boutique Nour", false},
        {"ar", "Cancel", true},  // a text with nothing filled in, as before
    };
    for (const auto& c : cases)
        EXPECT_EQ(otherLanguageTexts(*i18n::localeFromCode(QString::fromLatin1(c.shown))).holds(QString::fromUtf8(c.line)),
                  c.other)
            << c.shown << ": " << c.line;
}

}  // namespace
}  // namespace selvo::ui::testing
