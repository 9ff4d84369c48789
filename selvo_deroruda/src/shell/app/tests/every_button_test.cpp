// Every button and tool button a route's page shows, clicked with the pointer
// on the demo data after sign-in, in English and Arabic. What the click
// opens over the page (a dialog, a sheet, a side panel, a menu) has the focus
// on a shown, enabled control inside it (or on the route itself while it
// shows no field: the first Tab goes in); Tab and Shift+Tab walk its shown
// controls only and come back round; Escape closes it, or asks first (Cancel
// keeps it open with the focus inside, Confirm closes it). Then the focus is on
// the button clicked, or on a shown control of the page, and the page answers
// Tab again. A button that leads to another page, or that writes to the server
// before anything opens (the stand-in refuses writes while a click is judged, so
// the sweep changes no data), is listed and not clicked again. Each route
// prints what its buttons opened. The sweep runs in one process, one case a route.

#include "selvo_deroruda/src/shell/app/tests/dialog_sweep.h"
#include "selvo_deroruda/src/shell/app/tests/route_cases.h"
#include "selvo_deroruda/src/shell/app/tests/window_motion.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo/core/http_client.h"
#include "testing/pointer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <atomic>
#include <cstdio>
#include <map>
#include <set>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

const char* const kSweptLanguages[] = {"en", "ar"};

// Buttons left unclicked, by a part of their place, with the reason.
const std::map<QString, const char*> kNotClicked = {};

// Findings known and left, by a part of their text, with the reason: printed, not failed.
const std::map<QString, const char*> kKnownButtonFaults = {
    {QStringLiteral("/templateFullJsonSchemaEditor/monacoEditor"),
     "the template's JSON editor keeps Tab as text"},
};

// While set, the stand-in refuses every write: a click that writes before it
// opens anything changes nothing.
std::atomic<bool>& writesRefused()
{
    static std::atomic<bool> refused{false};
    return refused;
}

// Until nothing is on its way to the server and nothing of the kit moves:
// what a click started has shown what it shows.
void calm()
{
    int turns = 0;
    waitUntil([&] { return ++turns > 2 && HttpClient::inFlight() == 0 && !animatesIn(AppFixture::window.get()); }, 10000);
}

QString placeOf(const QWidget* widget)
{
    return widget ? auditPlace(widget) : QStringLiteral("nothing");
}

// The same control of any row or card: a keyed name ("categoryRow-c12",
// "chip_3") counts as its kind; an unnamed button by its place among its siblings.
QString buttonKey(const QAbstractButton* button)
{
    static const QRegularExpression keyed(QStringLiteral("(-[^/ ]*|_\\d+)(?=[/ ])"));
    QString key = auditPlace(button).replace(keyed, QString());
    if (button->objectName().isEmpty() && button->parentWidget()) {
        const auto siblings = button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        key += QStringLiteral(" #%1").arg(siblings.indexOf(const_cast<QAbstractButton*>(button)));
    }
    return key;
}

// The page's shown, enabled push and tool buttons (a toggle, a tick box or a
// choice is no opener), in the window's order, also those a column scrolls
// to, those of what is open over it aside.
QList<QAbstractButton*> pageButtons()
{
    QList<QAbstractButton*> found;
    QWidget* area = pageShown();
    if (!area)
        return found;
    for (QAbstractButton* button : area->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
            continue;
        if (button->isCheckable() || !button->isEnabled() || !auditLaidOut(button, area) || Route::of(button) ||
            onPageLeft(button))
            continue;
        found << button;
    }
    return found;
}

// Whether `widget` lies in the router's page and not in its frame around it (a sidebar, an app bar).
bool onScreen(const QWidget* widget)
{
    const QWidget* screen = AppFixture::application->router()->currentScreen();
    return screen && (screen == widget || screen->isAncestorOf(widget));
}

// What a click opened.
struct Clicked {
    QPointer<Route> route;
    QPointer<QWidget> panel;  // a kit menu's panel
    QPointer<QWidget> popup;  // a pop-up menu
    QPointer<QWidget> modal;  // a window of its own
    QString ledTo;            // another location, or signed out
    QStringList writes;       // what it sent to be written before anything opened
};

class EveryButton : public DialogSweep, public ::testing::WithParamInterface<RouteCase> {
public:
    static void SetUpTestSuite()
    {
        DialogSweep::SetUpTestSuite();
        for (const char* method : {"POST", "PUT", "PATCH", "DELETE"})
            server->route(method, ".*", [](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
                if (!writesRefused())
                    return std::nullopt;
                return selvo::testing::Answer::json(503, {{"message", "Service unavailable"}});
            });
    }

    // What leads off or writes at once, not clicked again: by the button's key, why.
    static inline std::map<QString, QString> skipped;
    // The frame's buttons judged already, in each language: a sidebar's judged once.
    static inline std::map<QString, std::set<QString>> frameJudged;
    // The locations swept already (a redirect lands on one).
    static inline std::set<QString> swept;

    // On `location`, signed in, nothing open over it.
    static bool backOn(const QString& location)
    {
        signInAsDemo();
        closeMenuPanels();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
        Router* router = application->router();
        const auto there = [&] { return router->location() == location && !router->isResolving(); };
        OverlayHost* host = OverlayHost::of(window.get());
        while (!host->routes().isEmpty()) {
            const int open = int(host->routes().size());
            host->routes().back()->dismiss();
            if (!waitUntil([&] { return host->routes().size() < open; }, 3000))
                break;
        }
        if (!there()) {
            router->go(location);
            leaveTellingYes(there, 15000);
        }
        if (!waitUntil(there, 15000))
            return false;
        calm();
        // The store's onboarding over a store's first page.
        if (!host->routes().isEmpty())
            closeWhatOpened(0, location);
        return true;
    }

    // Clicks `button` where the pointer clicks it and waits for what it opens.
    static Clicked click(QAbstractButton* button)
    {
        OverlayHost* host = OverlayHost::of(window.get());
        Router* router = application->router();
        auto& auth = *application->scope()->holder<AuthBloc>();
        const int routes = int(host->routes().size());
        const int panels = menuPanelsOpen();
        const QString location = router->location();
        const std::size_t sent = server->requests().size();
        window->activateWindow();
        writesRefused() = true;
        selvo::testing::clickAt(button, button->rect().center());
        int turns = 0;
        waitUntil([&] {
            return QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
                   int(host->routes().size()) > routes || menuPanelsOpen() > panels || router->location() != location ||
                   !auth.state()->signedIn() || !writesSince(sent).isEmpty() ||
                   (++turns > 2 && HttpClient::inFlight() == 0 && !router->isResolving() && !animatesIn(window.get()));
        }, 10000);
        Clicked clicked;
        clicked.writes = writesSince(sent);
        writesRefused() = false;
        if (!auth.state()->signedIn())
            clicked.ledTo = QStringLiteral("signed out");
        else if (router->location() != location || router->isResolving())
            clicked.ledTo = router->location();
        if (int(host->routes().size()) > routes)
            clicked.route = host->routes().back();
        for (OverlayEntry* entry : host->entries())
            if (!qobject_cast<Route*>(entry) && Menu::controllerOf(entry) && Menu::controllerOf(entry)->isOpen() &&
                menuPanelsOpen() > panels)
                clicked.panel = entry;
        clicked.popup = QApplication::activePopupWidget();
        clicked.modal = QApplication::activeModalWidget();
        return clicked;
    }
};

// Tab (or Shift+Tab) from the focus inside `inside`: each stop shown, enabled
// and inside it, back round to where it started within its stops.
QStringList tabRound(QWidget* inside, bool back)
{
    QWidget* window = AppFixture::window.get();
    const QString keys = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
    // A route with no field to start on holds the focus itself: the first Tab
    // goes to its first control, if it shows one (an empty cart's sheet shows none).
    if (QApplication::focusWidget() == inside) {
        if (controlsInReadingOrder(inside).isEmpty())
            return {};
        pressTab(window, back);
    }
    const QPointer<QWidget> start = QApplication::focusWidget();
    if (!start || start == inside || !inside->isAncestorOf(start))
        return {QStringLiteral("%1 from the route goes to %2, not to a control inside it").arg(keys, placeOf(start))};
    // A stop rebuilt as Tab left it (a grid's cards loading more) comes round as its like made anew.
    const QString startPlace = placeOf(start);
    const QList<QWidget*> stops = controlsInReadingOrder(inside);
    const int bound = 2 * int(stops.size()) + 10;
    QPointer<QWidget> from = start;
    for (int press = 0; press < bound; ++press) {
        const auto* plain = qobject_cast<const QPlainTextEdit*>(from.data());
        const auto* rich = qobject_cast<const QTextEdit*>(from.data());
        if ((plain && !plain->isReadOnly() && !plain->tabChangesFocus()) ||
            (rich && !rich->isReadOnly() && !rich->tabChangesFocus()))
            return {QStringLiteral("%1 types into %2").arg(keys, placeOf(from))};
        pressTab(window, back);
        QWidget* to = QApplication::focusWidget();
        if (qEnvironmentVariableIsSet("SELVO_AUDIT_TRACE"))
            std::printf("  %s: %s (start %s)\n", qPrintable(keys), qPrintable(placeOf(to)), qPrintable(placeOf(start)));
        if (!to || to->window() != window || !inside->isAncestorOf(to))
            return {QStringLiteral("%1 from %2 leaves it, to %3").arg(keys, placeOf(from), placeOf(to))};
        if (!to->isVisible() || !to->isEnabled())
            return {QStringLiteral("%1 from %2 goes to a %3 control, %4")
                        .arg(keys, placeOf(from), to->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"),
                             placeOf(to))};
        if (to == start || (!start && placeOf(to) == startPlace))
            return {};
        from = to;
    }
    return {QStringLiteral("%1 from %2 does not come back round to it (%3 presses, on %4)")
                .arg(keys, startPlace)
                .arg(bound)
                .arg(placeOf(from))};
}

// The leave question open over `route`, if any.
Route* leaveQuestionOver(const Route* route)
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const QList<Route*> routes = host->routes();
    const qsizetype at = routes.indexOf(const_cast<Route*>(route));
    for (qsizetype i = at + 1; at >= 0 && i < routes.size(); ++i)
        if (!routes[i]->isCompleted() && routes[i]->findChild<QAbstractButton*>(QStringLiteral("confirmAccept")) &&
            routes[i]->findChild<QAbstractButton*>(QStringLiteral("confirmCancel")))
            return routes[i];
    return nullptr;
}

void pressEscape()
{
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Escape);
}

// Escape on the route opened: it closes, or asks first, where Cancel keeps it
// (the focus inside) and Confirm closes it. A letter is typed first where the
// focus is in a text field, so a form that asks before its edits go asks.
// The findings; `typed` tells whether a letter was typed, `asked` whether it asked.
QStringList escapeCloses(const QPointer<Route>& route, bool& typed, bool& asked)
{
    const auto gone = [&] { return !route || route->isCompleted(); };
    asked = false;
    typed = false;
    if (QWidget* focus = QApplication::focusWidget(); focus && route->isAncestorOf(focus) && isTextField(focus)) {
        typed = true;
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_X);
        calm();
    }
    pressEscape();
    waitUntil([&] { return gone() || leaveQuestionOver(route); }, 3000);
    if (gone())
        return {};
    Route* question = leaveQuestionOver(route);
    if (!question)
        return {QStringLiteral("Escape does not close it")};
    asked = true;
    QStringList found;
    const QPointer<Route> open = question;
    selvo::testing::clickAt(question->findChild<QAbstractButton*>(QStringLiteral("confirmCancel")), {4, 4});
    waitUntil([&] { return !open || open->isCompleted(); }, 3000);
    waitUntil([&] { return !animatesIn(AppFixture::window.get()); }, 3000);
    if (gone())
        return {QStringLiteral("Cancel on the question Escape asks closes it")};
    if (QWidget* focus = QApplication::focusWidget(); !focus || !route->isAncestorOf(focus))
        found << QStringLiteral("Cancel on the question Escape asks leaves the focus on %1, not inside it").arg(placeOf(focus));
    pressEscape();
    if (!waitUntil([&] { return gone() || leaveQuestionOver(route); }, 3000) || gone())
        return found;
    question = leaveQuestionOver(route);
    selvo::testing::clickAt(question->findChild<QAbstractButton*>(QStringLiteral("confirmAccept")), {4, 4});
    if (!waitUntil(gone, 3000))
        found << QStringLiteral("Confirm on the question Escape asks does not close it");
    return found;
}

// What `route` is, for the listing.
QString routeKind(const Route* route)
{
    if (isSidePanel(route))
        return QStringLiteral("side panel");
    const QString name = route->content() ? route->content()->objectName() : QString();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(route->metaObject()->className()).section(u':', -1),
                                       name.isEmpty() ? QStringLiteral("(unnamed)") : name);
}

// After what the click opened closed: the focus on the button, or on a shown,
// enabled control of the page; nothing left over the page; Tab moves on.
QStringList pageAfter(const QPointer<QAbstractButton>& button, const QPointer<QWidget>& focusBefore, int routesBefore,
                      const QString& location)
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    Router* router = AppFixture::application->router();
    const auto closed = [&] {
        return int(host->routes().size()) <= routesBefore && menuPanelsOpen() == 0 && !QApplication::activePopupWidget() &&
               !animatesIn(AppFixture::window.get());
    };
    if (!waitUntil(closed, 3000))
        return {QStringLiteral("something is still open over the page")};
    // The offscreen platform leaves the window inactive once a pop-up closed; a desktop activates it again.
    AppFixture::window->activateWindow();
    if (router->location() != location)
        return {QStringLiteral("closed, the window is on %1").arg(router->location())};
    QWidget* area = pageShown();
    const auto onPage = [&](const QWidget* w) {
        return w && area && area->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !onPageLeft(w);
    };
    QWidget* focus = nullptr;
    waitUntil([&] { return (focus = QApplication::focusWidget()) == button || onPage(focus); }, 1000);
    focus = QApplication::focusWidget();
    QStringList found;
    const bool mayBeNowhere = !focusBefore && button && !(button->focusPolicy() & Qt::ClickFocus);
    if (focus != button && !onPage(focus) && !(focus == nullptr && mayBeNowhere))
        found << QStringLiteral("closed, the focus is on %1, neither the button nor a shown control of the page")
                     .arg(placeOf(focus));
    if (area && !area->isEnabled())
        found << QStringLiteral("closed, the page stays disabled");
    // The keys reach the page again. A focus the code gave back that no key
    // has shown yet is marked where it stands by the first Tab: the next moves on.
    const QPointer<QWidget> was = focus;
    pressTab(AppFixture::window.get());
    if (focus && QApplication::focusWidget() == focus)
        pressTab(AppFixture::window.get());
    if (QWidget* to = QApplication::focusWidget(); focus && (!to || to == focus || !onPage(to)) && !controlsInReadingOrder(area).isEmpty())
        found << QStringLiteral("closed, Tab from %1 goes to %2").arg(placeOf(focus), placeOf(to));
    if (was)
        was->setFocus(Qt::OtherFocusReason);
    return found;
}

TEST_P(EveryButton, OpensAndCloses)
{
    const RouteCase& c = GetParam();
    if (c.location.isEmpty())
        GTEST_SKIP() << "no demo id for " << c.pattern.toStdString();
    const auto redirect = kGuardRedirects.find(c.location);
    const QString location = redirect != kGuardRedirects.end() ? redirect->second : c.location;
    if (!swept.insert(location).second)
        GTEST_SKIP() << location.toStdString() << " swept already";
    window->resize(1280, 720);
    ASSERT_TRUE(backOn(location)) << "not on " << location.toStdString();
    OverlayHost* host = OverlayHost::of(window.get());
    QStringList faults;
    for (const char* code : kSweptLanguages) {
        const QString language = QString::fromLatin1(code);
        ASSERT_TRUE(useLanguage(code));
        ASSERT_TRUE(backOn(location));
        QStringList keys;
        for (QAbstractButton* button : pageButtons())
            if (const QString key = buttonKey(button); !keys.contains(key))
                keys << key;
        QStringList opened, nothing, notClicked;
        for (const QString& key : keys) {
            if (const auto why = skipped.find(key); why != skipped.end()) {
                notClicked << QStringLiteral("%1 (%2)").arg(key, why->second);
                continue;
            }
            if (const char* why = knownReason(kNotClicked, key)) {
                notClicked << QStringLiteral("%1 (%2)").arg(key, QString::fromLatin1(why));
                continue;
            }
            QAbstractButton* button = nullptr;
            for (QAbstractButton* b : pageButtons())
                if (buttonKey(b) == key) {
                    button = b;
                    break;
                }
            if (!button)
                continue;  // gone with what an earlier click changed
            const bool frame = !onScreen(button);
            if (frame && !frameJudged[language].insert(key).second)
                continue;
            // Scrolled to, as the merchant scrolls to it.
            const QPointer<QAbstractButton> clickedButton = button;
            scrolledTo(button, button->rect());
            if (!waitUntil([&] { return !clickedButton || auditSeen(clickedButton); }, 1000) || !clickedButton)
                continue;
            const QPointer<QWidget> focusBefore = QApplication::focusWidget();
            const int routesBefore = int(host->routes().size());
            const Clicked clicked = click(button);
            const QString where = QStringLiteral("%1 in %2, %3").arg(location, language, key);
            QStringList found;
            if (!clicked.ledTo.isEmpty()) {
                skipped[key] = QStringLiteral("leads to ") + clicked.ledTo;
                notClicked << QStringLiteral("%1 (%2)").arg(key, skipped[key]);
                ASSERT_TRUE(backOn(location)) << "not back on " << location.toStdString() << " after " << key.toStdString();
                continue;
            }
            if (!clicked.writes.isEmpty()) {
                skipped[key] = QStringLiteral("sends at once: ") + clicked.writes.join(QLatin1String(", "));
                notClicked << QStringLiteral("%1 (%2)").arg(key, skipped[key]);
                waitUntil([] { return HttpClient::inFlight() == 0; }, 5000);  // the refusal's bar shows, then goes
                clearSnackBars();
                ASSERT_TRUE(backOn(location));
                continue;
            }
            if (clicked.route) {
                const QPointer<Route> route = clicked.route;
                opened << QStringLiteral("%1: %2").arg(key, routeKind(route));
                waitUntil([&] { return !animatesIn(window.get()); }, 3000);
                QWidget* focus = nullptr;
                // On a shown, enabled control inside it, or on the route itself while it shows no field.
                const auto focusInside = [&] {
                    focus = QApplication::focusWidget();
                    return route && focus && route->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled();
                };
                if (!waitUntil(focusInside, 1000)) {
                    found << QStringLiteral("opened, the focus is on %1, not inside it").arg(placeOf(focus));
                } else {
                    if (focus == route)
                        opened.last() += QStringLiteral(", holds the focus itself");
                    const QPointer<QWidget> first = focus;
                    found << tabRound(route, false);
                    if (first)
                        first->setFocus(Qt::TabFocusReason);
                    found << tabRound(route, true);
                    if (first)
                        first->setFocus(Qt::TabFocusReason);
                }
                if (route && !route->options().escapeDismisses) {
                    notClicked << QStringLiteral("%1 (its %2 keeps Escape)").arg(key, routeKind(route));
                    route->dismiss();
                } else if (route) {
                    bool typed = false;
                    bool asked = false;
                    found << escapeCloses(route, typed, asked);
                    if (asked)
                        opened.last() += QStringLiteral(", asks before Escape closes it");
                    else if (typed)
                        opened.last() += QStringLiteral(", typed in, closes on Escape unasked");
                }
            } else if (clicked.panel) {
                const QPointer<QWidget> panel = clicked.panel;
                opened << QStringLiteral("%1: menu panel").arg(key);
                // Tab from the control it hangs from enters it and walks round inside.
                if (QApplication::focusWidget() && !panel->isAncestorOf(QApplication::focusWidget()))
                    pressTab(window.get());
                if (QWidget* in = QApplication::focusWidget(); !in || !panel->isAncestorOf(in))
                    found << QStringLiteral("Tab does not enter its menu, the focus is on %1").arg(placeOf(in));
                else
                    found << tabRound(panel, false);
                pressEscape();
                if (!waitUntil([&] { return menuPanelsOpen() == 0; }, 3000))
                    found << QStringLiteral("Escape does not close its menu");
            } else if (clicked.popup) {
                opened << QStringLiteral("%1: pop-up menu").arg(key);
                QTest::keyClick(clicked.popup->windowHandle() ? clicked.popup->windowHandle() : window->windowHandle(),
                                Qt::Key_Escape);
                if (!waitUntil([] { return !QApplication::activePopupWidget(); }, 3000))
                    found << QStringLiteral("Escape does not close its pop-up menu");
            } else if (clicked.modal) {
                opened << QStringLiteral("%1: a window of its own (%2)").arg(key, placeOf(clicked.modal));
                if (auto* dialog = qobject_cast<QDialog*>(clicked.modal.data()))
                    dialog->reject();
                waitUntil([] { return !QApplication::activeModalWidget(); }, 3000);
            } else {
                nothing << key;
                continue;
            }
            found << pageAfter(clickedButton, focusBefore, routesBefore, location);
            for (const QString& finding : found) {
                const QString fault = where + QStringLiteral(": ") + finding;
                if (const char* known = knownReason(kKnownButtonFaults, fault))
                    std::printf("known (%s): %s\n", known, qPrintable(fault));
                else
                    faults << fault;
            }
            if (!backOn(location))
                FAIL() << "not back on " << location.toStdString() << " after " << key.toStdString();
        }
        std::printf("%s in %s: %d buttons\n", qPrintable(location), code, int(keys.size()));
        for (const QString& line : opened)
            std::printf("  opens %s\n", qPrintable(line));
        for (const QString& line : notClicked)
            std::printf("  not clicked: %s\n", qPrintable(line));
        if (!nothing.isEmpty())
            std::printf("  opens nothing: %s\n", qPrintable(nothing.join(QLatin1String(", "))));
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryButton, ::testing::ValuesIn(routeCases()), caseName);

}  // namespace
}  // namespace selvo::ui::testing
