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
// the sweep changes no data), is listed and not clicked again.
// One level deeper: each button inside a dialog, sheet or panel a page's button
// opened is clicked the same way, and what it opens over it judged as above,
// then the focus is back on that button in the dialog, still open and answering
// Tab; each entry of a pop-up menu a page's button opened is chosen, and what
// it opens judged so too. Each route prints what its buttons opened. The sweep
// runs in one process, one case a route.

#include "selvo_deroruda/src/shell/app/tests/dialog_sweep.h"
#include "selvo_deroruda/src/shell/app/tests/route_cases.h"
#include "selvo_deroruda/src/shell/app/tests/window_motion.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_row.h"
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

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <map>
#include <set>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

const char* const kSweptLanguages[] = {"en", "ar"};

// With SELVO_SWEEP_MENUS set to a language's code, the sweep runs in that
// language only, in a window of 1024 x 600, and also chooses the entries of the menu panels a page's
// button opens and of the menus a button inside a dialog opens: a report of
// what they open, to find what no test opens.
QString menuReportLanguage()
{
    return qEnvironmentVariable("SELVO_SWEEP_MENUS");
}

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

// The first of `buttons` of that key, if any.
QAbstractButton* withKey(const QList<QAbstractButton*>& buttons, const QString& key)
{
    for (QAbstractButton* button : buttons)
        if (buttonKey(button) == key)
            return button;
    return nullptr;
}

// The keys of `buttons`, each once, in their order.
QStringList keysOf(const QList<QAbstractButton*>& buttons)
{
    QStringList keys;
    for (const QAbstractButton* button : buttons)
        if (const QString key = buttonKey(button); !keys.contains(key))
            keys << key;
    return keys;
}

// Whether `button`, its column scrolled to it as the merchant scrolls, shows
// (false too when it went meanwhile).
bool scrolledInSight(QAbstractButton* button)
{
    const QPointer<QAbstractButton> shown = button;
    scrolledTo(button, button->rect());
    return waitUntil([&] { return !shown || auditSeen(shown); }, 1000) && shown;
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

    // Runs `press` (a click, a menu entry chosen) and waits for what it opens;
    // `popupBefore` is the pop-up menu it is pressed in, if any.
    static Clicked act(const std::function<void()>& press, const QPointer<QWidget>& popupBefore = {})
    {
        OverlayHost* host = OverlayHost::of(window.get());
        Router* router = application->router();
        auto& auth = *application->scope()->holder<AuthBloc>();
        const int routes = int(host->routes().size());
        const int panels = menuPanelsOpen();
        const QString location = router->location();
        const std::size_t sent = server->requests().size();
        const auto newPopup = [&]() -> QWidget* {
            QWidget* popup = QApplication::activePopupWidget();
            return popup != popupBefore ? popup : nullptr;
        };
        writesRefused() = true;
        press();
        int turns = 0;
        waitUntil([&] {
            return newPopup() || QApplication::activeModalWidget() || int(host->routes().size()) > routes ||
                   menuPanelsOpen() > panels || router->location() != location || !auth.state()->signedIn() ||
                   !writesSince(sent).isEmpty() ||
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
        clicked.popup = newPopup();
        clicked.modal = QApplication::activeModalWidget();
        return clicked;
    }

    // Clicks `button` where the pointer clicks it and waits for what it opens.
    static Clicked click(QAbstractButton* button)
    {
        window->activateWindow();
        return act([button] { selvo::testing::clickAt(button, button->rect().center()); });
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

// What a route opened showed in the listing, and what was judged in it.
struct Judged {
    QStringList found;
    QString note;              // ", asks before Escape closes it" and the like
    bool keepsEscape = false;  // closed by the sweep, Escape being its own
};

// The route a press opened: the focus on a shown, enabled control inside it
// (or on the route itself while it shows no field), Tab and Shift+Tab round
// it, then Escape closes it or asks first.
Judged judgeRoute(const QPointer<Route>& route)
{
    Judged judged;
    waitUntil([] { return !animatesIn(AppFixture::window.get()); }, 3000);
    // The offscreen platform leaves the window inactive once a pop-up menu closed; a desktop activates it again.
    if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget())
        AppFixture::window->activateWindow();
    QWidget* focus = nullptr;
    const auto focusInside = [&] {
        focus = QApplication::focusWidget();
        return route && focus && route->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled();
    };
    if (!waitUntil(focusInside, 1000)) {
        judged.found << QStringLiteral("opened, the focus is on %1, not inside it").arg(placeOf(focus));
    } else {
        if (focus == route)
            judged.note += QStringLiteral(", holds the focus itself");
        const QPointer<QWidget> first = focus;
        judged.found << tabRound(route, false);
        if (first)
            first->setFocus(Qt::TabFocusReason);
        judged.found << tabRound(route, true);
        if (first)
            first->setFocus(Qt::TabFocusReason);
    }
    // In the report, a window of 1024 x 600: what opened stands whole in it.
    if (route && !menuReportLanguage().isEmpty())
        judged.found << layoutFaults(AppFixture::window.get(), [&](const QWidget* w) { return route && route->isAncestorOf(w); });
    if (route && !route->options().escapeDismisses) {
        judged.keepsEscape = true;
        route->dismiss();
    } else if (route) {
        bool typed = false;
        bool asked = false;
        judged.found << escapeCloses(route, typed, asked);
        if (asked)
            judged.note += QStringLiteral(", asks before Escape closes it");
        else if (typed)
            judged.note += QStringLiteral(", typed in, closes on Escape unasked");
    }
    return judged;
}

// The shown, enabled push and tool buttons of `route` itself (none of a route
// over it), in the window's order, also those its columns scroll to.
QList<QAbstractButton*> routeButtons(Route* route)
{
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : route->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
            continue;
        if (button->isCheckable() || !button->isEnabled() || !auditLaidOut(button, route) || Route::of(button) != route)
            continue;
        found << button;
    }
    return found;
}

// After what a button of `first` opened closed: `first` still open and
// enabled, the focus back on the button (or, for a button the pointer gives
// no focus, inside `first`), and Tab moves on inside `first`.
QStringList routeAfter(const QPointer<QAbstractButton>& button, const QPointer<QWidget>& focusBefore,
                       const QPointer<Route>& first, int routesBefore)
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const auto closed = [&] {
        return int(host->routes().size()) <= routesBefore && menuPanelsOpen() == 0 && !QApplication::activePopupWidget() &&
               !QApplication::activeModalWidget() && !animatesIn(AppFixture::window.get());
    };
    if (!waitUntil(closed, 3000))
        return {QStringLiteral("something is still open over the route it was opened from")};
    AppFixture::window->activateWindow();
    if (!first || first->isCompleted())
        return {QStringLiteral("closed, the route it was opened from is closed too")};
    const auto inside = [&](const QWidget* w) {
        return w && first && (w == first || first->isAncestorOf(w)) && w->isVisible() && w->isEnabled();
    };
    // On the button; one the pointer gives no focus may leave it where it was before the click.
    // Judged as the wait goes: a button busy with what it started (an upload) is disabled a while.
    const QWidget* expected = nullptr;
    const auto back = [&](const QWidget* w) {
        const bool buttonShown = button && auditSeen(button) && button->isEnabled();
        const bool mayStay = !buttonShown || !(button->focusPolicy() & Qt::ClickFocus);
        expected = buttonShown ? button.data() : mayStay && inside(focusBefore) ? focusBefore.data() : nullptr;
        return !expected ? inside(w) : w == expected || (mayStay && focusBefore && w == focusBefore && inside(w));
    };
    waitUntil([&] { return back(QApplication::focusWidget()); }, 1000);
    QWidget* focus = QApplication::focusWidget();
    QStringList found;
    if (!back(focus))
        found << QStringLiteral("closed, the focus is on %1, not on %2 in the route it was opened from")
                     .arg(placeOf(focus), expected ? placeOf(expected) : QStringLiteral("a control"));
    if (!first->isEnabled())
        found << QStringLiteral("closed, the route it was opened from stays disabled");
    // The route answers the keys again: Tab goes on to another of its controls.
    if (inside(focus) && controlsInReadingOrder(first).size() > (focus == first ? 0 : 1)) {
        const QPointer<QWidget> was = focus;
        pressTab(AppFixture::window.get());
        if (QApplication::focusWidget() == focus)
            pressTab(AppFixture::window.get());
        if (QWidget* to = QApplication::focusWidget(); !to || to == focus || !inside(to))
            found << QStringLiteral("closed, Tab from %1 goes to %2").arg(placeOf(focus), placeOf(to));
        if (was)
            was->setFocus(Qt::OtherFocusReason);
    }
    return found;
}

// What one language's sweep of a route lists.
struct Listing {
    QStringList opened, nothing, notClicked, closing;
};

// Whether the button or entry of that key is left unclicked (it led away or
// sent before, or is known to be left): listed so.
bool listedUnclicked(const QString& key, Listing& listing)
{
    QString why;
    if (const auto skipped = EveryButton::skipped.find(key); skipped != EveryButton::skipped.end())
        why = skipped->second;
    else if (const char* known = knownReason(kNotClicked, key))
        why = QString::fromLatin1(known);
    if (!why.isEmpty())
        listing.notClicked << QStringLiteral("%1 (%2)").arg(key, why);
    return !why.isEmpty();
}

// The route's findings, the known ones printed.
void report(const QString& where, const QStringList& found, QStringList& faults)
{
    for (const QString& finding : found) {
        const QString fault = where + QStringLiteral(": ") + finding;
        if (const char* known = knownReason(kKnownButtonFaults, fault))
            std::printf("known (%s): %s\n", known, qPrintable(fault));
        else
            faults << fault;
    }
}

// The page's button of that key on `location`, scrolled to; none when it does not show.
QAbstractButton* pageButton(const QString& key)
{
    QAbstractButton* button = withKey(pageButtons(), key);
    return button && scrolledInSight(button) ? button : nullptr;
}

// What a click inside a route or a menu's entry opened (`both` names it),
// judged and closed: a route as the page's are, a pop-up or a menu panel
// closed by Escape, a window of its own answered Cancel. False when it opened nothing.
bool judgeOpened(const Clicked& clicked, const QString& both, Listing& listing, QStringList& found)
{
    if (clicked.route) {
        const QString kind = routeKind(clicked.route);
        const Judged judged = judgeRoute(clicked.route);
        listing.opened << QStringLiteral("%1: %2%3").arg(both, kind, judged.note);
        if (judged.keepsEscape)
            listing.notClicked << QStringLiteral("%1 (its %2 keeps Escape)").arg(both, kind);
        found << judged.found;
    } else if (clicked.popup) {
        listing.opened << QStringLiteral("%1: pop-up menu").arg(both);
        QTest::keyClick(clicked.popup->windowHandle() ? clicked.popup->windowHandle() : AppFixture::window->windowHandle(),
                        Qt::Key_Escape);
        if (!waitUntil([] { return !QApplication::activePopupWidget(); }, 3000))
            found << QStringLiteral("Escape does not close its pop-up menu");
    } else if (clicked.modal) {
        listing.opened << QStringLiteral("%1: a window of its own (%2)").arg(both, placeOf(clicked.modal));
        if (auto* dialog = qobject_cast<QDialog*>(clicked.modal.data()))
            dialog->reject();
        waitUntil([] { return !QApplication::activeModalWidget(); }, 3000);
    } else if (clicked.panel) {
        listing.opened << QStringLiteral("%1: menu panel").arg(both);
        pressEscape();
        if (!waitUntil([&] { return menuPanelsOpen() == 0; }, 3000))
            found << QStringLiteral("Escape does not close its menu");
    } else {
        return false;
    }
    return true;
}

// A click that led away or sent (`both` names it) listed, not clicked again,
// and the page shown again; false when it did neither.
bool skippedFrom(const Clicked& clicked, const QString& both, const QString& location, const QString& where,
                 Listing& listing, QStringList& faults, const QString& why = {})
{
    if (clicked.ledTo.isEmpty() && clicked.writes.isEmpty() && why.isEmpty())
        return false;
    EveryButton::skipped[both] = !why.isEmpty()               ? why
                                 : !clicked.ledTo.isEmpty() ? QStringLiteral("leads to ") + clicked.ledTo
                                         : QStringLiteral("sends at once: ") + clicked.writes.join(QLatin1String(", "));
    listing.notClicked << QStringLiteral("%1 (%2)").arg(both, EveryButton::skipped[both]);
    waitUntil([] { return HttpClient::inFlight() == 0; }, 5000);  // the refusal's bar shows, then goes
    clearSnackBars();
    if (!EveryButton::backOn(location))
        faults << where + QStringLiteral(": not back on the page after it");
    return true;
}

void sweepRouteMenu(const QString& location, const QString& language, const QString& pageKey, const QString& key,
                    Listing& listing, QStringList& faults);

// One level deeper than the page: each button inside the route the page's
// button `pageKey` opens, clicked as the page's are, and what it opens over
// the route judged as the route was; the route stays open, the focus comes
// back to the button. A button that closes the route, leads away or sends is
// listed, and the route opened again for the next.
void sweepInside(const QString& location, const QString& language, const QString& pageKey, Listing& listing,
                 QStringList& faults)
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const auto reopen = [&]() -> QPointer<Route> {
        if (!EveryButton::backOn(location))
            return nullptr;
        QAbstractButton* button = pageButton(pageKey);
        if (!button)
            return nullptr;
        const Clicked clicked = EveryButton::click(button);
        if (!clicked.route) {
            closeWhatOpened(0, location);
            return nullptr;
        }
        waitUntil([] { return !animatesIn(AppFixture::window.get()); }, 3000);
        return clicked.route;
    };
    QPointer<Route> first = reopen();
    if (!first) {
        faults << QStringLiteral("%1 in %2, %3: does not open again").arg(location, language, pageKey);
        return;
    }
    const QStringList keys = keysOf(routeButtons(first));
    QStringList closes, menus;
    for (const QString& key : keys) {
        const QString both = QStringLiteral("%1 > %2").arg(pageKey, key);
        if (listedUnclicked(both, listing))
            continue;
        if (!first || first->isCompleted())
            first = reopen();
        if (!first)
            break;
        QAbstractButton* button = withKey(routeButtons(first), key);
        if (!button)
            continue;  // gone with what an earlier click changed
        const QPointer<QAbstractButton> clickedButton = button;
        if (!scrolledInSight(button))
            continue;
        const QPointer<QWidget> focusBefore = QApplication::focusWidget();
        const int routesBefore = int(host->routes().size());
        const Clicked clicked = EveryButton::click(button);
        const QString where = QStringLiteral("%1 in %2, %3").arg(location, language, both);
        if (skippedFrom(clicked, both, location, where, listing, faults)) {
            first = nullptr;
            continue;
        }
        if (!first || first->isCompleted()) {
            // Closed it (a Cancel, a close cross), or put another in its place, judged as the page's routes are.
            waitUntil([] { return !animatesIn(AppFixture::window.get()); }, 3000);
            first = nullptr;
            const QPointer<Route> replacing = host->topRoute();
            if (!replacing || int(host->routes().size()) < routesBefore) {
                closes << key;
                continue;
            }
            const QString kind = routeKind(replacing);
            const Judged judged = judgeRoute(replacing);
            listing.opened << QStringLiteral("%1: %2 in its place%3").arg(both, kind, judged.note);
            QStringList found = judged.found;
            if (judged.keepsEscape)
                listing.notClicked << QStringLiteral("%1 (its %2 keeps Escape)").arg(both, kind);
            found << pageAfter(pageButton(pageKey), nullptr, routesBefore - 1, location);
            report(where, found, faults);
            continue;
        }
        QStringList found;
        if (!judgeOpened(clicked, both, listing, found)) {
            // What it changed in place (a chip it took away, a step it moved on to) leaves the focus inside.
            listing.nothing << both;
            QWidget* focus = QApplication::focusWidget();
            const auto inside = [&] {
                focus = QApplication::focusWidget();
                return first && focus && (focus == first || first->isAncestorOf(focus)) && focus->isVisible() &&
                       focus->isEnabled();
            };
            if (!waitUntil(inside, 1000))
                report(where, {QStringLiteral("clicked, the focus is on %1, not inside the route").arg(placeOf(focus))},
                       faults);
            continue;
        }
        if (!menuReportLanguage().isEmpty() && (qobject_cast<QMenu*>(clicked.popup.data()) || clicked.panel))
            menus << key;
        found << routeAfter(clickedButton, focusBefore, first, routesBefore);
        report(where, found, faults);
        if (!found.isEmpty())
            first = nullptr;  // opened again as the merchant finds it for the next
    }
    if (!closes.isEmpty())
        listing.closing << QStringLiteral("%1 > %2").arg(pageKey, closes.join(QLatin1String(", ")));
    if (!EveryButton::backOn(location))
        faults << QStringLiteral("%1 in %2: not back on the page after %3").arg(location, language, pageKey);
    for (const QString& key : menus)
        sweepRouteMenu(location, language, pageKey, key, listing, faults);
}

// An entry of a pop-up menu, by its name, else by its place among the menu's entries.
QString entryKey(const QMenu* menu, const QAction* action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    const QList<QAction*> actions = menu->actions();
    return QStringLiteral("#%1").arg(actions.indexOf(const_cast<QAction*>(action)));
}

// The entries of `menu` a click chooses: shown and enabled, a submenu's aside.
QList<QAction*> menuEntries(const QMenu* menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator() && !action->menu() &&
            !menu->actionGeometry(action).isEmpty())
            entries << action;
    return entries;
}

// A menu opened again to choose from: the pop-up or the kit's panel, the
// button it hangs from, and its entries by key, each with how the pointer chooses it.
struct OpenMenu {
    QPointer<QWidget> menu;
    QPointer<QAbstractButton> button;
    std::vector<std::pair<QString, std::function<void()>>> entries;
    QStringList submenus;
};

// The entries of a pop-up menu, each chosen on what the pointer is over
// there: an entry's own row widget, else the menu.
OpenMenu popupEntries(QMenu* menu, QAbstractButton* button)
{
    OpenMenu open{menu, button, {}, {}};
    for (QAction* action : menuEntries(menu))
        open.entries.emplace_back(entryKey(menu, action), [menu, action] {
            const QPoint at = menu->actionGeometry(action).center();
            if (QWidget* under = menu->childAt(at))
                selvo::testing::clickAt(under, under->mapFrom(menu, at));
            else
                selvo::testing::clickAt(menu, at);
        });
    for (QAction* action : menu->actions())
        if (action->menu() && action->isVisible())
            open.submenus << entryKey(menu, action);
    return open;
}

// The rows and buttons a kit menu's panel shows, each clicked where it shows.
OpenMenu panelEntries(QWidget* panel, QAbstractButton* button)
{
    OpenMenu open{panel, button, {}, {}};
    QStringList keys;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        auto* pressable = qobject_cast<QAbstractButton*>(widget);
        if (!qobject_cast<MenuRow*>(widget) && (!pressable || pressable->isCheckable()))
            continue;
        if (!auditSeen(widget) || !widget->isEnabled())
            continue;
        QString key = widget->objectName().isEmpty() ? QStringLiteral("#%1").arg(keys.size()) : widget->objectName();
        if (keys.contains(key))
            continue;
        keys << key;
        const QPointer<QWidget> row = widget;
        open.entries.emplace_back(key, [row] {
            if (row)
                selvo::testing::clickAt(row, row->rect().center());
        });
    }
    return open;
}

// Opens the menu again as the merchant reaches it (an empty `menu` when it
// does not open), and what is judged once what an entry opened closed.
using MenuOpener = std::function<OpenMenu()>;
using AfterEntry = std::function<QStringList(const OpenMenu& menu, const QPointer<QWidget>& focusBefore, int routesBefore)>;

// Each entry of the menu `menuKey` names, chosen with the pointer on the menu
// `open` shows anew: what it opens is judged as the page's buttons' routes
// are, then `after`. An entry that leads away, sends or changes the language
// is listed and not chosen again.
void chooseEntries(const QString& location, const QString& language, const QString& menuKey, const MenuOpener& open,
                   const AfterEntry& after, Listing& listing, QStringList& faults)
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    RootScope* scope = AppFixture::application->scope();
    const auto shut = [&](const OpenMenu& menu) {
        if (menu.menu && QApplication::activePopupWidget() == menu.menu)
            menu.menu->close();
        closeMenuPanels();
    };
    OpenMenu menu = open();
    if (!menu.menu) {
        faults << QStringLiteral("%1 in %2, %3: its menu does not open again").arg(location, language, menuKey);
        return;
    }
    QStringList keys;
    for (const auto& entry : menu.entries)
        keys << entry.first;
    const QStringList submenus = menu.submenus;
    shut(menu);
    for (const QString& key : keys) {
        const QString both = QStringLiteral("%1 > %2").arg(menuKey, key);
        if (listedUnclicked(both, listing))
            continue;
        menu = open();
        const auto entry = std::find_if(menu.entries.begin(), menu.entries.end(), [&](const auto& e) { return e.first == key; });
        if (!menu.menu || entry == menu.entries.end()) {
            shut(menu);
            closeWhatOpened(0, location);
            continue;  // gone with what an earlier entry changed
        }
        const QPointer<QWidget> focusBefore = QApplication::focusWidget();
        const int routesBefore = int(host->routes().size());
        const i18n::AppLocale languageBefore = scope->language();
        const bool popup = menu.menu == QApplication::activePopupWidget();
        const Clicked clicked = EveryButton::act(entry->second, popup ? menu.menu : QPointer<QWidget>());
        const QString where = QStringLiteral("%1 in %2, %3").arg(location, language, both);
        if (scope->language() != languageBefore) {
            if (!DialogSweep::useLanguage(qPrintable(language)))
                faults << where + QStringLiteral(": the language does not come back");
            skippedFrom(clicked, both, location, where, listing, faults, QStringLiteral("changes the language at once"));
            continue;
        }
        if (skippedFrom(clicked, both, location, where, listing, faults))
            continue;
        QStringList found;
        if (!judgeOpened(clicked, both, listing, found)) {
            listing.nothing << both;
            shut(menu);
            continue;
        }
        found << after(menu, focusBefore, routesBefore);
        report(where, found, faults);
    }
    for (const QString& key : submenus)
        listing.notClicked << QStringLiteral("%1 > %2 (a submenu)").arg(menuKey, key);
    if (!EveryButton::backOn(location))
        faults << QStringLiteral("%1 in %2: not back on the page after %3").arg(location, language, menuKey);
}

// Each entry of the pop-up menu or the menu panel the page's button `pageKey`
// opens, chosen with the pointer; the focus back on the page's button after.
void sweepMenu(const QString& location, const QString& language, const QString& pageKey, Listing& listing,
               QStringList& faults)
{
    const MenuOpener open = [&]() -> OpenMenu {
        QAbstractButton* button = nullptr;
        if (!EveryButton::backOn(location) || !(button = pageButton(pageKey)))
            return {};
        const Clicked clicked = EveryButton::click(button);
        waitUntil([&] { return !animatesIn(AppFixture::window.get()); }, 3000);
        if (auto* menu = qobject_cast<QMenu*>(clicked.popup.data()))
            return popupEntries(menu, button);
        if (clicked.panel)
            return panelEntries(clicked.panel, button);
        closeWhatOpened(0, location);
        return {};
    };
    const AfterEntry after = [&](const OpenMenu& menu, const QPointer<QWidget>& focusBefore, int routesBefore) {
        return pageAfter(menu.button, focusBefore, routesBefore, location);
    };
    chooseEntries(location, language, pageKey, open, after, listing, faults);
}

// Each entry of the pop-up menu or the menu panel that the button `key` of
// the route the page's button `pageKey` opens shows, chosen with the pointer:
// what it opens judged, the route still open after, the focus on its button.
void sweepRouteMenu(const QString& location, const QString& language, const QString& pageKey, const QString& key,
                    Listing& listing, QStringList& faults)
{
    QPointer<Route> first;
    const MenuOpener open = [&]() -> OpenMenu {
        QAbstractButton* opener = nullptr;
        if (!EveryButton::backOn(location) || !(opener = pageButton(pageKey)))
            return {};
        first = EveryButton::click(opener).route;
        if (!first) {
            closeWhatOpened(0, location);
            return {};
        }
        waitUntil([] { return !animatesIn(AppFixture::window.get()); }, 3000);
        QAbstractButton* button = withKey(routeButtons(first), key);
        if (!button || !scrolledInSight(button))
            return {};
        const Clicked clicked = EveryButton::click(button);
        waitUntil([&] { return !animatesIn(AppFixture::window.get()); }, 3000);
        if (auto* menu = qobject_cast<QMenu*>(clicked.popup.data()))
            return popupEntries(menu, button);
        if (clicked.panel)
            return panelEntries(clicked.panel, button);
        return {};
    };
    const AfterEntry after = [&](const OpenMenu& menu, const QPointer<QWidget>& focusBefore, int routesBefore) {
        return routeAfter(menu.button, focusBefore, first, routesBefore);
    };
    chooseEntries(location, language, QStringLiteral("%1 > %2").arg(pageKey, key), open, after, listing, faults);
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
    if (menuReportLanguage().isEmpty())
        window->resize(1280, 720);
    else
        window->resize(1024, 600);
    ASSERT_TRUE(backOn(location)) << "not on " << location.toStdString();
    OverlayHost* host = OverlayHost::of(window.get());
    QStringList faults;
    const QByteArray reportLanguage = menuReportLanguage().toLatin1();
    std::vector<const char*> languages(std::begin(kSweptLanguages), std::end(kSweptLanguages));
    if (!reportLanguage.isEmpty())
        languages = {reportLanguage.constData()};
    for (const char* code : languages) {
        const QString language = QString::fromLatin1(code);
        ASSERT_TRUE(useLanguage(code));
        ASSERT_TRUE(backOn(location));
        const QStringList keys = keysOf(pageButtons());
        Listing listing;
        auto& [opened, nothing, notClicked, closing] = listing;
        for (const QString& key : keys) {
            if (listedUnclicked(key, listing))
                continue;
            QAbstractButton* button = withKey(pageButtons(), key);
            if (!button)
                continue;  // gone with what an earlier click changed
            const bool frame = !onScreen(button);
            if (frame && !frameJudged[language].insert(key).second)
                continue;
            // Scrolled to, as the merchant scrolls to it.
            const QPointer<QAbstractButton> clickedButton = button;
            if (!scrolledInSight(button))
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
            // What it opened is swept one level deeper once it is judged and closed.
            std::function<void()> deeper;
            if (clicked.route) {
                const QPointer<Route> route = clicked.route;
                const QString kind = routeKind(route);
                const Judged judged = judgeRoute(route);
                opened << QStringLiteral("%1: %2%3").arg(key, kind, judged.note);
                if (judged.keepsEscape)
                    notClicked << QStringLiteral("%1 (its %2 keeps Escape)").arg(key, kind);
                found << judged.found;
                deeper = [&, key] { sweepInside(location, language, key, listing, faults); };
            } else if (clicked.panel) {
                const QPointer<QWidget> panel = clicked.panel;
                opened << QStringLiteral("%1: menu panel").arg(key);
                // Tab from the control it hangs from (or from nowhere, a click that gave no
                // focus) enters it and walks round inside.
                if (!panel->isAncestorOf(QApplication::focusWidget()))
                    pressTab(window.get());
                if (QWidget* in = QApplication::focusWidget(); !in || !panel->isAncestorOf(in))
                    found << QStringLiteral("Tab does not enter its menu, the focus is on %1").arg(placeOf(in));
                else
                    found << tabRound(panel, false);
                pressEscape();
                if (!waitUntil([&] { return menuPanelsOpen() == 0; }, 3000))
                    found << QStringLiteral("Escape does not close its menu");
                if (!menuReportLanguage().isEmpty())
                    deeper = [&, key] { sweepMenu(location, language, key, listing, faults); };
            } else if (clicked.popup) {
                opened << QStringLiteral("%1: pop-up menu").arg(key);
                QTest::keyClick(clicked.popup->windowHandle() ? clicked.popup->windowHandle() : window->windowHandle(),
                                Qt::Key_Escape);
                if (!waitUntil([] { return !QApplication::activePopupWidget(); }, 3000))
                    found << QStringLiteral("Escape does not close its pop-up menu");
                if (qobject_cast<QMenu*>(clicked.popup.data()))
                    deeper = [&, key] { sweepMenu(location, language, key, listing, faults); };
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
            report(where, found, faults);
            if (!backOn(location))
                FAIL() << "not back on " << location.toStdString() << " after " << key.toStdString();
            if (deeper)
                deeper();
        }
        std::printf("%s in %s: %d buttons\n", qPrintable(location), code, int(keys.size()));
        for (const QString& line : opened)
            std::printf("  opens %s\n", qPrintable(line));
        for (const QString& line : notClicked)
            std::printf("  not clicked: %s\n", qPrintable(line));
        for (const QString& line : closing)
            std::printf("  closes what it is in: %s\n", qPrintable(line));
        if (!nothing.isEmpty())
            std::printf("  opens nothing: %s\n", qPrintable(nothing.join(QLatin1String(", "))));
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryButton, ::testing::ValuesIn(routeCases()), caseName);

}  // namespace
}  // namespace selvo::ui::testing
