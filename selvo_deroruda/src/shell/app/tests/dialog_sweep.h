#pragma once

// The dialog sweep's steps, shared by its files (every_dialog_test.cpp, the
// row and card controls; every_panel_test.cpp, the panels, confirmations and
// sheets a control inside a card or a panel opens): on a route after
// sign-in, a control pressed from the keyboard or where the pointer presses
// it, and what it opens audited in the three languages at two widths, then
// Escape and Enter on it.

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/layout_audit.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo/core/http_client.h"
#include "testing/pointer.h"
#include "testing/screenshot.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui::testing {

// Findings known and left, by a part of their text, with the reason: printed, not failed.
inline const std::map<QString, const char*> kKnownDialogFaults = {
    {QStringLiteral("galleryPostRemix (QPushButton) \"Remix\""), "the AI gallery's texts are fixed English in every language"},
    {QStringLiteral("galleryPostSurface (QLabel) \"Prompt\""), "the AI gallery's texts are fixed English in every language"},
    {QStringLiteral("editor_publish: Enter does not press its main action"),
     "the publish panel opens in its title, whose Enter moves on to the subtitle (the subtitle's presses Next)"},
    // Seen once the sweep judged every widget inside what opened (a finding under
    // more named parents than it lists was left out before); not mended yet.
    {QStringLiteral("wizard_settings: Enter does not press its main action"),
     "the generation settings open in their multi-line custom prompt, where Enter starts a new line"},
    // The catalogue's panels: what the audit reads as code texts that are data, and Enter in a text.
    {QStringLiteral("body_sheet: Enter does not press its main action"),
     "the detailed description opens in its text, where Enter starts a new paragraph"},
    {QStringLiteral("checkRowTitle (selvo::ui::StartLabel) \"Pixel "),
     "the store's seeded pixels are named \"Pixel ...\", which reads as the French \"Pixel {position}\""},
    {QStringLiteral("text of another language: stickerPage/demoBuildStickers/stickerCategoryChip_7 (QToolButton) \"More\""),
     "the demo sticker packs are named in English in every language, as the platform's sample packs"},
    {QStringLiteral("Arabic text the code set: sheetColumns/sheetColumnList/"),
     "a product's spreadsheet starts with the platform's default columns, named in Arabic as the sheet's headers"},
    // Painted texts, judged since the sweep reads what list rows and painted cards draw.
    // Painted texts of the catalogue's panels.
    {QStringLiteral("(selvo::ui::LandingPageTemplateCard) \""),
     "the built-in image templates keep the names they were made with, Arabic or English, in every language"},
    // A code editor takes Tab as text (indentation), as the web editor it stands for in this program does.
    {QStringLiteral("Tab types into standardPanelContent/panelFrame/componentCodePanel/componentCodeEditor (QPlainTextEdit)"),
     "the component's code editor keeps Tab as text"},
    {QStringLiteral("Tab types into templateFullJsonEditor/templateFullJsonPages/templateFullJsonSchemaEditor/monacoEditorPlain"),
     "the template's JSON editor keeps Tab as text"},
};

struct DialogCase {
    QString location;
    // What the screen needs before its controls show (rows selected), if anything.
    std::function<void()> prepare;
    // The window's widths it is opened at; Escape and Enter at the first.
    std::vector<int> widths{1280, 460};
    // On a page of the signed-out (the sign-in form): signed out first, and left so.
    bool signedOut = false;
    // A control that may act at once or lead away (a route's row controls): opening
    // nothing is no finding. A case that means to open one place fails when it opens nothing.
    bool mayOpenNothing = false;
};

inline void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.location.toStdString();
}

// A location as a test name.
inline std::string nameOf(QString location)
{
    location.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return location.toStdString();
}

inline QWidget* pageShown()
{
    Router* router = AppFixture::application->router();
    return router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
}

// What a press opened: a route over the page, a pop-up menu, a menu's panel
// in the window's overlay (the profile menu, the store switcher), or a window
// of its own over the application (a save-file dialog).
struct Opened {
    QPointer<Route> route;
    QPointer<QWidget> popup;
    QPointer<QWidget> panel;
    QPointer<QWidget> modal;
    [[nodiscard]] bool any() const { return route || popup || panel || modal; }
};

// The overlay's open menu panels.
inline int menuPanelsOpen()
{
    int open = 0;
    for (OverlayEntry* entry : OverlayHost::of(AppFixture::window.get())->entries())
        if (!qobject_cast<Route*>(entry) && Menu::controllerOf(entry) && Menu::controllerOf(entry)->isOpen())
            ++open;
    return open;
}

// Closes the overlay's open menu panels, as a press elsewhere does.
inline void closeMenuPanels()
{
    for (OverlayEntry* entry : OverlayHost::of(AppFixture::window.get())->entries())
        if (!qobject_cast<Route*>(entry))
            if (MenuController* controller = Menu::controllerOf(entry); controller && controller->isOpen())
                controller->close();
    waitUntil([] { return menuPanelsOpen() == 0; }, 3000);
}

// Presses a control, sets the widget the focus should come back to, and tells what opened.
using Press = std::function<Opened(QPointer<QWidget>& opener)>;

// Until a press opened something over the page (a route, a pop-up) or led away.
inline Opened waitOpened(int routesBefore, const QString& location, int panelsBefore);

// What stands before a press: the routes and menu panels open over the page,
// and its location; `opened` waits for what the press opened past them.
struct BeforePress {
    int routes = 0;
    int panels = 0;
    QString location;
    // Taken now, the window activated for the keys that follow.
    [[nodiscard]] static BeforePress take()
    {
        BeforePress before{int(OverlayHost::of(AppFixture::window.get())->routes().size()), menuPanelsOpen(),
                           AppFixture::application->router()->location()};
        AppFixture::window->activateWindow();
        return before;
    }
    [[nodiscard]] Opened opened() const { return waitOpened(routes, location, panels); }
};

class DialogSweep : public AppFixture {
public:
    // This program starts no web engine (its first page would end the program):
    // the code editors a place shows are plain text boxes.
    static void SetUpTestSuite()
    {
        AppFixture::SetUpTestSuite();
        code_editor::NativeMonacoBridge::setPageFactory({});
    }

    static bool useLanguage(const char* code)
    {
        RootScope* scope = application->scope();
        const QString language = QString::fromLatin1(code);
        scope->holder<SettingsBloc>()->add(settings_event::SetLocale{language});
        return waitUntil([&] { return scope->language() == *i18n::localeFromCode(language); });
    }

    // On the case's route, signed in, in English, `width` px wide, nothing open over it.
    static bool onRoute(const DialogCase& c, int width = 1280)
    {
        if (c.signedOut)
            signOut();
        else
            signInAsDemo();
        closeMenuPanels();
        window->resize(width, 720);
        if (!useLanguage("en"))
            return false;
        OverlayHost* host = OverlayHost::of(window.get());
        Router* router = application->router();
        if (router->location() != c.location) {
            router->go(c.location);
            leaveTellingYes([&] { return router->location() == c.location && !router->isResolving(); }, 15000);
        }
        if (!waitUntil([&] { return router->location() == c.location && !router->isResolving(); }, 15000))
            return false;
        settle(400, 10000);
        // The store's onboarding over a store page first.
        if (!host->routes().isEmpty())
            closeWhatOpened(0, c.location);
        if (c.prepare)
            c.prepare();
        settle(200);
        return true;
    }

    static void signOut()
    {
        auto& auth = *application->scope()->holder<AuthBloc>();
        if (auth.state()->signedIn())
            auth.add(AuthSignout{});
        ASSERT_TRUE(waitUntil([&] { return !auth.state()->signedIn(); }));
    }

    // Presses the control of that name on the page from the keyboard, the
    // focus put on it as Tab would.
    static Opened press(const QString& name, QPointer<QWidget>& opener)
    {
        QWidget* page = pageShown();
        auto* button = page ? page->findChild<QAbstractButton*>(name) : nullptr;
        if (!button || !auditSeen(button) || !button->isEnabled())
            return {};
        const BeforePress before = BeforePress::take();
        button->setFocus(Qt::TabFocusReason);
        opener = button;
        // Through the window as the merchant's key, unless another window took the activation.
        if (QApplication::focusWidget() == button)
            QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        else
            QTest::keyClick(button, Qt::Key_Space);
        return before.opened();
    }
};

inline Opened waitOpened(int routesBefore, const QString& location, int panelsBefore)
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    Router* router = AppFixture::application->router();
    // A press that asks the server first (a courier's list of wilayas) opens
    // once the answer is in: waited for past the first 1.5 s while the
    // application still waits on a request, however loaded the machine.
    QElapsedTimer since;
    since.start();
    waitUntil([&] {
        return QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
               int(host->routes().size()) > routesBefore || menuPanelsOpen() > panelsBefore ||
               router->location() != location || (since.elapsed() > 1500 && HttpClient::inFlight() == 0);
    }, 15000);
    settle(200);
    Opened opened;
    if (int(host->routes().size()) > routesBefore)
        opened.route = host->routes().back();
    else if (menuPanelsOpen() > panelsBefore)
        for (OverlayEntry* entry : host->entries())
            if (!qobject_cast<Route*>(entry) && Menu::controllerOf(entry) && Menu::controllerOf(entry)->isOpen())
                opened.panel = entry;
    opened.popup = QApplication::activePopupWidget();
    opened.modal = QApplication::activeModalWidget();
    return opened;
}

// The main action Enter should press in `route`: the marked main action shown
// and enabled, else in a dialog or sheet its only push button shown (a side
// panel beside the page answers only a marked one).
inline QAbstractButton* expectedMainAction(Route* route)
{
    if (QAbstractButton* marked = mainActionIn(route))
        return marked;
    if (route->objectName() == QLatin1String("sidePanelRoute") || route->inherits("selvo::ui::DrawerRoute"))
        return nullptr;
    QList<QPushButton*> shown;
    for (QPushButton* button : route->findChildren<QPushButton*>())
        if (button->isVisibleTo(route) && button->isVisible())
            shown << button;
    return shown.size() == 1 && shown.front()->isEnabled() ? shown.front() : nullptr;
}

// A main action shown disabled: what it shows that says why (its tip, or a
// text beside it in the route), empty when it says nothing.
inline QString whyDisabled(Route* route, QAbstractButton* action)
{
    if (!action->toolTip().isEmpty())
        return action->toolTip();
    static const QRegularExpression saysWhy(QStringLiteral("(Hint|Reason|Problem|Error|Why|Message)$"));
    for (QLabel* label : route->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && saysWhy.match(label->objectName()).hasMatch())
            return label->text();
    return {};
}

// Opened at `width`, in each language in turn (switched while it is open):
// its layout, its texts and Tab from its first stop.
inline void auditShown(LayoutAudit& audit, const QString& name, const Opened& opened, int width)
{
    // Only what opened is judged, never the page under it (the route sweep audits the page).
    audit.judgeOnly(opened.route ? static_cast<QWidget*>(opened.route.data()) : opened.panel.data());
    for (const char* code : {"en", "fr", "ar"}) {
        EXPECT_TRUE(DialogSweep::useLanguage(code)) << code;
        settle(200);
        const QString where = QStringLiteral("%1 in %2 at %3").arg(name, QString::fromLatin1(code)).arg(width);
        audit.check(where);
        // With SCREENSHOT_DIR set, a picture of the window in each language at each width.
        selvo::testing::saveScreenshot(AppFixture::window.get(),
                                       QStringLiteral("dialog_%1_%2_%3").arg(name, QString::fromLatin1(code)).arg(width));
        audit.checkPainted(where);  // what it paints itself reads in the window's language too
        if (opened.route)
            auditTabWalk(audit, QStringLiteral("Tab in ") + where);
    }
}

// Escape closes it and gives the focus back to the control that opened it.
inline void auditEscape(LayoutAudit& audit, const QString& name, const Opened& opened, const QPointer<QWidget>& opener)
{
    // A route that ignores Escape (a loader) under a window that takes it: the window's Escape ends both.
    if (opened.route && !opened.route->options().escapeDismisses && !opened.modal)
        return;
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const int routesBefore = int(host->routes().size()) - (opened.route ? 1 : 0);
    QWidget* above = opened.popup ? opened.popup.data() : opened.modal.data();
    QWindow* keys = above && above->windowHandle() ? above->windowHandle() : AppFixture::window->windowHandle();
    QTest::keyClick(keys, Qt::Key_Escape);
    if (!waitUntil([&] {
            return !QApplication::activePopupWidget() && !QApplication::activeModalWidget() &&
                   int(host->routes().size()) <= routesBefore && (!opened.panel || menuPanelsOpen() == 0);
        }, 3000)) {
        audit.faults << name + QStringLiteral(": Escape does not close it");
        return;
    }
    // An opener its own action disabled (a sale's Checkout, the cart emptied) takes no focus back.
    if (!opener || !auditSeen(opener) || !opener->isEnabled())
        return;
    if (!waitUntil([&] { return QApplication::focusWidget() == opener; }, 1000)) {
        QWidget* focus = QApplication::focusWidget();
        audit.faults << QStringLiteral("%1: closed by Escape, the focus is on %2, not on its opener")
                            .arg(name, focus ? auditPlace(focus) : QStringLiteral("nothing"));
    }
}

// What a form's check shows in `route`: its fields marked invalid and its shown texts.
inline QStringList checkShown(const QWidget* route)
{
    QStringList shown;
    for (const QWidget* widget : route->findChildren<QWidget*>())
        if (widget->isVisible() && widget->property("invalid").toBool())
            shown << QStringLiteral("invalid ") + auditPlace(widget);
    for (const QLabel* label : route->findChildren<QLabel*>())
        if (label->isVisible())
            shown << label->text();
    return shown;
}

// The writes the application sent since the `from`-th request of the log, as
// "METHOD path" (what a main action sends); a read the place made meanwhile
// (its own load, a poll) and the hub's calls are none.
inline QStringList writesSince(std::size_t from)
{
    QStringList writes;
    const auto sent = AppFixture::server->requests();
    for (std::size_t i = from; i < sent.size(); ++i)
        if (sent[i].method != "GET" && sent[i].method != "HEAD" && sent[i].method != "OPTIONS" &&
            sent[i].path.find("/__transmit/") == std::string::npos)
            writes << QString::fromStdString(sent[i].method + ' ' + sent[i].path);
    return writes;
}

// Opens the place Enter was tried in afresh (what the first try left closed first).
using Reopen = std::function<Route*()>;

// What pressing the main action of the place `reopen` opens sends: none when
// it does not open again or shows no main action.
inline std::optional<QStringList> mainActionWrites(const Reopen& reopen)
{
    const QPointer<Route> route = reopen ? reopen() : nullptr;
    QAbstractButton* main = route ? expectedMainAction(route) : nullptr;
    if (!main)
        return std::nullopt;
    const std::size_t before = AppFixture::server->requests().size();
    AppFixture::window->activateWindow();
    main->setFocus(Qt::TabFocusReason);
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
    waitUntil([&] { return !writesSince(before).isEmpty() || !route || route->isCompleted(); }, 1500);
    settle(300);
    return writesSince(before);
}

// Enter, where the route put the focus as it opened, presses its main action
// (the kit's choice), a shown one; a main action shown disabled says why, and
// Enter then presses nothing else. A field answering Enter itself with a
// write sends what the main action sends (`reopen` opens the place again to
// press it).
inline void auditEnter(LayoutAudit& audit, const QString& name, Route* route, const Reopen& reopen)
{
    QPointer<Route> open(route);
    QAbstractButton* expected = expectedMainAction(route);
    QAbstractButton* disabledMain = nullptr;
    for (QAbstractButton* button : route->findChildren<QAbstractButton*>())
        if (isMainAction(button) && button->isVisible() && !button->isEnabled()) {
            disabledMain = button;
            if (whyDisabled(route, button).isEmpty())
                audit.faults << QStringLiteral("%1: its main action %2 is disabled and nothing says why")
                                    .arg(name, auditPlace(button));
        }
    if (disabledMain && !mainActionIn(route))
        expected = nullptr;
    const QString expectedPlace = expected ? auditPlace(expected) : QString();
    QStringList pressed;
    for (QAbstractButton* button : route->findChildren<QAbstractButton*>()) {
        // Seen as it is pressed: its own click may hide it (a wizard's step left from its Next).
        auto shownWhenPressed = std::make_shared<bool>(false);
        QObject::connect(button, &QAbstractButton::pressed, route,
                         [shownWhenPressed, button] { *shownWhenPressed = button->isVisible(); });
        QObject::connect(button, &QAbstractButton::clicked, route, [&pressed, button, shownWhenPressed] {
            const bool shown = *shownWhenPressed || button->isVisible();
            pressed << auditPlace(button) + (shown ? QString() : QStringLiteral(" (hidden)"));
        });
    }
    // A field may answer its own Enter with what the main action runs rather
    // than through the button: a submit sent, the route closed, or the check
    // showing why not (a field marked, a message shown).
    const std::size_t sentBefore = AppFixture::server->requests().size();
    const QStringList shownBefore = checkShown(route);
    const auto answered = [&] {
        return !pressed.isEmpty() || !open || open->isCompleted() || !writesSince(sentBefore).isEmpty() ||
               checkShown(open) != shownBefore;
    };
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Return);
    bool sentByItself = false;
    if (expected) {
        waitUntil(answered, 1500);
        if (!answered())
            audit.faults << QStringLiteral("%1: Enter does not press its main action %2").arg(name, expectedPlace);
        else if (!pressed.isEmpty() && pressed.front() != expectedPlace)
            audit.faults << QStringLiteral("%1: Enter presses %2, not its main action %3")
                                .arg(name, pressed.front(), expectedPlace);
        else
            sentByItself = pressed.isEmpty() && !writesSince(sentBefore).isEmpty();
    } else {
        selvo::testing::spinEventLoop(300);  // nothing is pressed within
        for (const QString& press : pressed)
            if (press.endsWith(QLatin1String("(hidden)")))
                audit.faults << QStringLiteral("%1: Enter presses a hidden button %2").arg(name, press);
            else if (disabledMain)
                audit.faults << QStringLiteral("%1: Enter presses %2 while its main action %3 is disabled")
                                    .arg(name, press, auditPlace(disabledMain));
    }
    settle(300);
    if (!sentByItself)
        return;
    // What Enter sent, against what the main action's own press sends.
    const QStringList sent = writesSince(sentBefore);
    const std::optional<QStringList> main = mainActionWrites(reopen);
    if (!main) {
        std::printf("  %s: Enter sent %s; its main action not pressed again to compare\n", qPrintable(name),
                    qPrintable(sent.join(QLatin1String(", "))));
        return;
    }
    QStringList others;
    for (const QString& write : sent)
        if (!main->contains(write) && !others.contains(write))
            others << write;
    if (!others.isEmpty())
        audit.faults << QStringLiteral("%1: Enter sends %2, not what its main action %3 sends (%4)")
                            .arg(name, others.join(QLatin1String(", ")), expectedPlace,
                                 main->isEmpty() ? QStringLiteral("nothing") : main->join(QLatin1String(", ")));
}

// A bar on show once the main action ran (its loading bar, how it ended), read
// again when the language switches while it shows; its Enter ran in French.
inline void auditBarAfterSwitch(LayoutAudit& audit, const QString& name)
{
    if (!AppFixture::application->scope()->snackBars()->current() && !visible<QWidget>(QStringLiteral("floatingSnackBar")))
        return;
    EXPECT_TRUE(DialogSweep::useLanguage("en"));
    settle(200);
    for (const QString& fault : otherLanguageShown(AppFixture::window.get()))
        if (fault.contains(QLatin1String("snackBar"), Qt::CaseInsensitive))
            audit.faults << QStringLiteral("%1: a bar after its main action, switched to English: %2").arg(name, fault);
}

// The findings about what `name` opened (judged inside it alone), the known
// ones printed and left out.
inline QStringList ownFindings(const QStringList& found)
{
    QStringList own;
    for (const QString& fault : found) {
        if (const char* known = knownReason(kKnownDialogFaults, fault))
            std::printf("known (%s): %s\n", known, qPrintable(fault));
        else
            own << fault;
    }
    return own;
}

// What pressing a control opens (`press` presses it, `opener` the widget the
// focus should come back to), audited open at the case's widths in the three
// languages, then Escape and Enter on it: the findings inside what opened at
// any width.
// `current`, if given, tells the row its view stands on, which Escape keeps.
inline QStringList auditOpener(const DialogCase& c, const QString& name, const Press& press,
                        const std::function<QString()>& current = {})
{
    LayoutAudit audit;
    QStringList opened;
    // Opened in a wide window and in a narrow one (a pop-up is placed as it opens).
    for (const int width : c.widths) {
        if (!DialogSweep::onRoute(c, width))
            return {QStringLiteral("%1: not on %2 at %3").arg(name, c.location).arg(width)};
        QPointer<QWidget> opener;
        const Opened shown = press(opener);
        if (shown.any()) {
            const QString what = shown.route ? auditPlace(shown.route)
                                             : auditPlace(shown.popup ? shown.popup : shown.panel ? shown.panel : shown.modal);
            if (!opened.contains(what))
                opened << what;
            auditShown(audit, name, shown, width);
        } else if (!c.mayOpenNothing) {
            audit.faults << QStringLiteral("%1: opens nothing on %2 at %3 (the way there or the press broke)")
                                .arg(name, c.location)
                                .arg(width);
        }
        closeMenuPanels();
        closeWhatOpened(0, c.location);
    }
    if (opened.isEmpty())
        return ownFindings(audit.faults);  // a control that acts at once, or a case's place not reached
    std::printf("  %s opens %s\n", qPrintable(name), qPrintable(opened.join(QLatin1String(", "))));
    if (!DialogSweep::onRoute(c, c.widths.front()))
        return {name + QStringLiteral(": not back on ") + c.location};
    QPointer<QWidget> opener;
    const Opened reopened = press(opener);
    if (!reopened.any())
        return {name + QStringLiteral(": opens nothing the second time")};
    const QString currentBefore = current ? current() : QString();
    auditEscape(audit, name, reopened, opener);
    if (current && opener && current() != currentBefore)
        audit.faults << QStringLiteral("%1: closed by Escape, its view stands on row %2, not on %3, the row it opened from")
                            .arg(name, current(), currentBefore);
    if (reopened.route) {
        closeMenuPanels();
        closeWhatOpened(0, c.location);
        EXPECT_TRUE(DialogSweep::useLanguage("fr"));
        const Reopen reopen = [&]() -> Route* {
            closeMenuPanels();
            closeWhatOpened(0, c.location);
            return press(opener).route;
        };
        if (Opened again = press(opener); again.route) {
            auditEnter(audit, name, again.route, reopen);
            auditBarAfterSwitch(audit, name);
        } else if (!again.any() && !c.mayOpenNothing) {
            audit.faults << QStringLiteral("%1: opens nothing in French, where Enter is tried").arg(name);
        }
    }
    // A main action that signs out (the sign-out question's): once done, signed in again.
    AuthBloc& auth = *AppFixture::application->scope()->holder<AuthBloc>();
    if (!c.signedOut && (visible<QWidget>(QStringLiteral("logoutRoute")) || !auth.state()->signedIn())) {
        waitUntil([&] { return !auth.state()->signedIn(); }, 10000);
        DialogSweep::signInAsDemo();
    }
    closeMenuPanels();
    closeWhatOpened(0, c.location);
    return ownFindings(audit.faults);
}


// The bar on show now (a snack bar, a floating one, a list's line that its reading again
// failed), once it shows and is not on its way out; a bar of work under way (its spinning
// logo) is passed over for the one that follows it.
inline QPointer<QWidget> barOnShow(int timeoutMs)
{
    SnackBarQueue* bars = AppFixture::application->scope()->snackBars();
    QPointer<QWidget> bar;
    waitUntil([&] {
        if (AnimatedSnackBar* current = bars->current();
            current && !current->isExiting() && !current->findChild<SelvoAnimatedLogo*>())
            bar = current;
        else if (!(bar = visible<QWidget>(QStringLiteral("floatingSnackBar"))))
            bar = visible<RefreshFailedLine>();
        return bar != nullptr;
    }, timeoutMs);
    return bar;
}

// The lines of `bar` that show the program's side of a failure: an answer's
// status line ("HTTP 500"), an exception's name. The merchant reads the
// server's words or the system's wording instead.
inline QStringList programWordsShown(QWidget* bar)
{
    static const QRegularExpression programWords(QStringLiteral("\\bHTTP\\s*\\d{3}\\b|Exception"));
    QStringList found;
    const auto see = [&](const QWidget* widget, const QString& text) {
        if (text.contains(programWords))
            found << QStringLiteral("the program's words: %1 \"%2\"").arg(auditPlace(widget), auditShown(text));
    };
    const AuditJudged inBar = [bar](const QWidget* widget) { return widget == bar || bar->isAncestorOf(widget); };
    forEachShownText(bar->window(), see, inBar);
    forEachPaintedText(bar->window(), see, inBar);
    return found;
}

// The bar `press` ends on where what it asks fails (the stand-in refusing it, a
// read that finds nothing): audited as a dialog is, alone, at the case's widths
// in each language switched while it shows (one gone meanwhile is asked for
// again, in that language), and pictured with SCREENSHOT_DIR.
inline QStringList auditFailureBar(const DialogCase& c, const QString& name, const Press& press)
{
    LayoutAudit audit;
    const auto leaving = [](const QPointer<QWidget>& bar) {
        auto* snack = qobject_cast<AnimatedSnackBar*>(bar.data());
        return !bar || (snack && snack->isExiting());
    };
    for (const int width : c.widths) {
        if (!DialogSweep::onRoute(c, width))
            return {QStringLiteral("%1: not on %2 at %3").arg(name, c.location).arg(width)};
        QPointer<QWidget> bar;
        for (const char* code : {"en", "fr", "ar"}) {
            const QString where = QStringLiteral("%1 in %2 at %3").arg(name, QString::fromLatin1(code)).arg(width);
            bool audited = false;
            for (int attempt = 0; attempt < 3 && !audited; ++attempt) {
                if (leaving(bar)) {
                    closeMenuPanels();
                    closeWhatOpened(0, c.location);
                    if (!clearSnackBars())
                        return {name + QStringLiteral(": the bars before it do not go")};
                    QPointer<QWidget> opener;
                    (void)press(opener);
                    if (!(bar = barOnShow(8000)))
                        break;
                }
                EXPECT_TRUE(DialogSweep::useLanguage(code)) << code;
                settle(200);
                if (leaving(bar))
                    continue;  // gone meanwhile: asked for again in this language
                audit.judgeOnly(bar);
                audit.check(where);
                const AuditJudged judged = [&audit](const QWidget* widget) { return audit.judges(widget); };
                for (const QString& fault : otherLanguageShown(AppFixture::window.get(), judged, forEachPaintedText))
                    audit.faults << QStringLiteral("%1: painted %2").arg(where, fault);
                for (const QString& fault : programWordsShown(bar))
                    audit.faults << QStringLiteral("%1: %2").arg(where, fault);
                selvo::testing::saveScreenshot(AppFixture::window.get(),
                                               QStringLiteral("bar_%1_%2_%3").arg(name, QString::fromLatin1(code)).arg(width));
                audited = true;
            }
            if (!audited) {
                audit.faults << where + QStringLiteral(": shows no bar (the way there or the failure broke)");
                break;
            }
        }
        closeMenuPanels();
        closeWhatOpened(0, c.location);
        clearSnackBars();
    }
    return ownFindings(audit.faults);
}

// A control painted inside a row of a list (a delegate's button, a row's menu
// and its entries, a submenu's as "submenu/entry"), pressed where the
// merchant's pointer or key presses it; or a bar's button and its menu's entry
// (the orders' selection bar: hand-over to couriers, status, assign, delete).
struct PaintedCase {
    QString location;
    QString name;
    // The painted view on the page: it takes the focus, its viewport the click.
    std::function<QWidget*()> view;
    // The part's rectangle in the viewport, none while not shown; unset: the
    // menu key on the view's current row.
    std::function<std::optional<QRect>(QWidget* view)> part;
    // The entry of the menu the part opens to choose (its object name), if any.
    QString entry;
    // The row the view's keys stand on, for a view that has one.
    std::function<QString(QWidget* view)> current;
    // Changes merged into the list's first order for the case (what its entry needs), put back after.
    nlohmann::ordered_json firstOrderChanges;
    // The key pressed on the view's current row when the case has no part.
    Qt::Key key = Qt::Key_Menu;
    // Ecotrack's labels held on their way while the case runs (a row's print: its loading panel stays).
    bool holdLabels = false;
    // The window's widths it is opened at (a bar shown only narrow: the narrow one).
    std::vector<int> widths{1280, 460};
};

inline void PrintTo(const PaintedCase& c, std::ostream* out)
{
    *out << c.location.toStdString() << ' ' << c.name.toStdString();
}

inline std::string paintedCaseName(const ::testing::TestParamInfo<PaintedCase>& info)
{
    return nameOf(info.param.location) + "_" + info.param.name.toStdString();
}

inline QWidget* surfaceOf(QWidget* view)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(view);
    return area ? area->viewport() : view;
}

// `rect` of `view`, the page's scroll area around it scrolled to show it.
inline QRect scrolledTo(QWidget* view, const QRect& rect)
{
    // The column whose content holds it: a bar floating in a scroll area's margins scrolls with none.
    QWidget* up = view->parentWidget();
    while (up && !(qobject_cast<QScrollArea*>(up) && static_cast<QScrollArea*>(up)->widget() &&
                   static_cast<QScrollArea*>(up)->widget()->isAncestorOf(view)))
        up = up->parentWidget();
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
        const QPoint at = view->mapTo(scroll->widget(), rect.center());
        scroll->ensureVisible(at.x(), at.y(), 0, rect.height());
    }
    return rect;
}

// The whole button, the page scrolled to show it.
inline std::optional<QRect> wholeButtonInView(QWidget* view) { return scrolledTo(view, view->rect()); }


// Presses the case's part: a click on it, or the menu key on the view; then
// the menu entry it names, clicked.
inline Opened pressPainted(const PaintedCase& c, QPointer<QWidget>& opener)
{
    QWidget* view = nullptr;
    waitUntil([&] { return (view = c.view()) != nullptr; }, 5000);
    if (!view)
        return {};
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const BeforePress before = BeforePress::take();
    opener = view;
    if (c.part) {
        QWidget* surface = surfaceOf(view);
        std::optional<QRect> rect;
        if (!waitUntil([&] { return (rect = c.part(view)) && surface->visibleRegion().contains(rect->center()); }, 5000))
            return {};
        // On what the pointer is over there, a child of the surface (an avatar inside its button) too.
        const QPoint at = rect->center();
        QWidget* under = surface->childAt(at);
        if (under && under->isVisible())
            selvo::testing::clickAt(under, under->mapFrom(surface, at));
        else
            selvo::testing::clickAt(surface, at);
    } else {
        view->setFocus(Qt::TabFocusReason);
        markFocusForKeys(view);  // reached as Tab reaches it: its current row shows, so the key acts on it
        QTest::keyClick(AppFixture::window->windowHandle(), c.key);
    }
    Opened opened = before.opened();
    if (c.entry.isEmpty())
        return opened;
    // A button of the route it opened (a chip of a dialog): pressed from the
    // keyboard, once it shows; the focus comes back to it.
    if (opened.route && !opened.popup) {
        QAbstractButton* button = nullptr;
        waitUntil([&] {
            button = opened.route ? opened.route->findChild<QAbstractButton*>(c.entry) : nullptr;
            if (button && button->isVisible())
                scrolledTo(button, button->rect());
            return button && auditSeen(button) && button->isEnabled();
        }, 5000);
        if (!button || !auditSeen(button) || !button->isEnabled()) {
            std::printf("  no %s in %s\n", qPrintable(c.entry), qPrintable(auditPlace(opened.route)));
            closeWhatOpened(before.routes, before.location);
            return {};
        }
        const int routesOver = int(host->routes().size());
        scrolledTo(button, button->rect());
        button->setFocus(Qt::TabFocusReason);
        opener = button;
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        return waitOpened(routesOver, before.location, before.panels);
    }
    // "submenu/entry": the submenu's entry opened first, by its menu's name.
    const QStringList path = c.entry.split(QLatin1Char('/'));
    auto* menu = qobject_cast<QMenu*>(opened.popup.data());
    for (qsizetype step = 0; step < path.size(); ++step) {
        QAction* action = nullptr;
        for (QAction* a : menu ? menu->actions() : QList<QAction*>())
            if ((a->objectName() == path[step] || (a->menu() && a->menu()->objectName() == path[step])) && a->isVisible() &&
                a->isEnabled())
                action = a;
        if (!action) {
            QStringList shown;
            for (QAction* a : menu ? menu->actions() : QList<QAction*>())
                if (a->isVisible() && !a->isSeparator())
                    shown << a->objectName() + (a->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
            std::printf("  no %s in the menu: %s\n", qPrintable(path[step]), qPrintable(shown.join(QLatin1String(", "))));
            closeWhatOpened(before.routes, before.location);
            return {};
        }
        selvo::testing::clickAt(menu, menu->actionGeometry(action).center());
        if (QMenu* sub = action->menu()) {
            if (!waitUntil([sub] { return QApplication::activePopupWidget() == sub; }, 2000)) {
                closeWhatOpened(before.routes, before.location);
                return {};
            }
            menu = sub;
        }
    }
    waitUntil([] { return !QApplication::activePopupWidget(); }, 2000);
    return before.opened();
}

inline std::optional<QRect> wholeButton(QWidget* view) { return view->rect(); }

// A control of the page by name (a button, an app bar or sidebar control), once it shows.
inline std::function<QWidget*()> shown(const QString& name)
{
    return [name]() -> QWidget* { return visible<QWidget>(name); };
}

// A control inside a card of the page (the card by name), scrolled into view once it shows.
inline std::function<QWidget*()> inCard(const QString& card, const QString& control)
{
    return [card, control]() -> QWidget* {
        QWidget* box = visible<QWidget>(card);
        QWidget* found = box ? box->findChild<QWidget*>(control) : nullptr;
        return found && found->isVisible() ? found : nullptr;
    };
}

// A card that takes the keys (one of the product editor's side column, the
// shipping card's inner one; an integration card's inner one), scrolled into
// view: its keys open what a click opens (a click on it leaves the focus
// where it was).
inline std::function<QWidget*()> sideCard(const QString& name)
{
    return [name]() -> QWidget* {
        QWidget* card = visible<QWidget>(name);
        if (card && card->focusPolicy() == Qt::NoFocus)
            for (QWidget* inner : card->findChildren<QWidget*>())
                if (inner->focusPolicy() & Qt::TabFocus) {
                    card = inner;
                    break;
                }
        if (card)
            scrolledTo(card, card->rect());
        return card;
    };
}

// A record a case needs that the demo data lacks, made from a seeded one
// (`from`) with `changes` (an order form with an add-on line), taken away
// after. Without `from`, a seeded record the case's Enter may change or
// delete (a shipping price), `changes` merged into it while the case runs
// (a domain on the store), put back as it was.
struct StagedRecord {
    std::string resource;
    std::string id;
    std::string from;
    nlohmann::ordered_json changes;
};

// The case's records put on the server while it runs, its page opened afresh
// on them (what the case's Enter changed in the form goes with it); taken
// away again when it ends.
class StagedRecords final {
public:
    StagedRecords(QString location, std::vector<StagedRecord> records)
        : m_location(std::move(location)), m_records(std::move(records))
    {
        for (const StagedRecord& record : m_records) {
            if (record.from.empty()) {
                m_kept.push_back(AppFixture::server->item(record.resource, record.id));
                if (!record.changes.is_null()) {
                    nlohmann::ordered_json changed = m_kept.back();
                    changed.merge_patch(record.changes);
                    AppFixture::server->put(record.resource, changed);
                }
                continue;
            }
            nlohmann::ordered_json made = AppFixture::server->item(record.resource, record.from);
            made.merge_patch(record.changes);
            made["id"] = record.id;
            AppFixture::server->put(record.resource, made);
        }
        if (!m_records.empty())
            leave();
    }
    StagedRecords(const StagedRecords&) = delete;
    StagedRecords& operator=(const StagedRecords&) = delete;
    ~StagedRecords()
    {
        if (m_records.empty())
            return;
        closeWhatOpened(0, m_location);
        leave();
        std::size_t kept = 0;
        for (const StagedRecord& record : m_records)
            if (record.from.empty())
                AppFixture::server->put(record.resource, m_kept.at(kept++));
            else
                AppFixture::server->remove(record.resource, record.id);
    }

private:
    // Off the page (its edits let go), so the next open reads it again.
    void leave() const
    {
        Router* router = AppFixture::application->router();
        if (router->location() != m_location)
            return;
        const QString away = QStringLiteral("/stores");
        router->go(away);
        leaveTellingYes([&] { return router->location() == away && !router->isResolving(); }, 10000);
    }

    QString m_location;
    std::vector<StagedRecord> m_records;
    std::vector<nlohmann::ordered_json> m_kept;
};

// A painted case's part pressed once (none when it opens nothing), then what
// it opens audited: the findings inside it.
inline std::optional<QStringList> auditPaintedCase(const PaintedCase& c)
{
    const DialogCase route{c.location, {}, c.widths};
    QPointer<QWidget> opener;
    if (!pressPainted(c, opener).any())
        return std::nullopt;
    closeMenuPanels();
    closeWhatOpened(0, c.location);
    const std::function<QString()> current = c.current ? std::function<QString()>([&c] {
        QWidget* view = c.view();
        return view ? c.current(view) : QString();
    }) : std::function<QString()>();
    return auditOpener(route, c.name, [&c](QPointer<QWidget>& at) { return pressPainted(c, at); }, current);
}

}  // namespace selvo::ui::testing
