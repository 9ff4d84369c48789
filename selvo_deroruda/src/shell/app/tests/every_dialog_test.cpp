// The dialogs, confirmations, side panels, menus and bars that a screen's row
// and card controls open (edit, delete, remove, a row's menu, a selection's
// bar), which the route sweep's openers do not reach. One case a route, on the
// demo data after sign-in: each control found is pressed from the keyboard and
// what it opens is audited, open, in English, French and Arabic in turn (the
// language switched while it is open) at 1280 and 460 px wide, as the route
// sweep audits a page (texts cut, widgets out of their box or the window,
// texts left in another language, Tab in reading order from the first stop,
// no stop out of sight). Then Escape closes it and gives the focus back to the
// control that opened it, and, opened again, Enter presses its main action, a
// shown one, and a main action disabled says why.

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/layout_audit.h"
#include "selvo_deroruda/src/shell/app/tests/route_audit.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <functional>
#include <set>

namespace selvo::ui::testing {
namespace {

// The controls, by name, whose press opens something over a row or a card.
const QRegularExpression kRowOpeners(QStringLiteral(
    "(^|[a-z])(edit|Edit|delete|Delete|remove|Remove|revoke|Revoke|menu|Menu|more|More|logout|Logout|change|Change|"
    "choose|Choose|actions|Actions|disconnect|Disconnect|settings|Settings|printLabels|sendToDelivery)"));
// Those the route sweep presses already (its kOpeners), and those that lead away.
const QRegularExpression kLeftOut(QStringLiteral(
    "^(add|create|new|filter|sort|import|export|period|date)|^(back|appBar|nav|drawer|sidebar)|Back$"));
constexpr int kMaxOpenersPerRoute = 6;

// Findings known and left, by a part of their text, with the reason: printed, not failed.
const std::map<QString, const char*> kKnownDialogFaults = {
};

struct DialogCase {
    QString location;
    // What the screen needs before its controls show (rows selected), if anything.
    std::function<void()> prepare;
};

void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.location.toStdString();
}

// Two orders of the list selected: its bar of bulk actions.
void selectTwoOrders()
{
    OrdersView* view = nullptr;
    waitUntil([&] { return (view = visible<OrdersView>()) && view->bloc().state().status == FetchStatus::loaded; }, 10000);
    if (!view || !view->bloc().state().orders)
        return;
    int selected = 0;
    for (const OrderRef& order : *view->bloc().state().orders) {
        if (selected == 2)
            break;
        if (const auto rect = view->rows()->partRect(order->id, OrderCardTarget::selection)) {
            QTest::mouseClick(view->rows()->viewport(), Qt::LeftButton, {}, rect->center());
            ++selected;
        }
    }
    waitUntil([] { return visible<QWidget>(QStringLiteral("ordersSelectionRow")) != nullptr; }, 3000);
}

const std::vector<DialogCase>& dialogCases()
{
    static const std::vector<DialogCase> cases = {
        {QStringLiteral("/profile"), {}},
        {QStringLiteral("/stores/s1/orders"), selectTwoOrders},
        {QStringLiteral("/stores/s1/settings"), {}},
        {QStringLiteral("/stores/s1/settings/colors"), {}},
        {QStringLiteral("/stores/s1/settings/branches"), {}},
        {QStringLiteral("/stores/s1/settings/contacts"), {}},
        {QStringLiteral("/stores/s1/settings/subdomain"), {}},
        {QStringLiteral("/stores/s1/settings/domain"), {}},
        {QStringLiteral("/stores/s1/settings/languages"), {}},
        {QStringLiteral("/stores/s1/settings/currencies"), {}},
        {QStringLiteral("/stores/s1/settings/countries"), {}},
        {QStringLiteral("/stores/s1/settings/custom-labels"), {}},
        {QStringLiteral("/stores/s1/settings/custom-statuses"), {}},
        {QStringLiteral("/stores/s1/settings/categories"), {}},
        {QStringLiteral("/stores/s1/settings/members"), {}},
        {QStringLiteral("/stores/s1/settings/images"), {}},
        {QStringLiteral("/stores/s1/shipping_methods"), {}},
        {QStringLiteral("/stores/s1/integrations"), {}},
        {QStringLiteral("/stores/s1/integrations/webhooks"), {}},
        {QStringLiteral("/stores/s1/templates"), {}},
        {QStringLiteral("/stores"), {}},
        {QStringLiteral("/stores/s1/products"), {}},
        {QStringLiteral("/stores/s1/products/p1"), {}},
        {QStringLiteral("/stores/s1/orders/o1000"), {}},
        {QStringLiteral("/stores/s1/media"), {}},
        {QStringLiteral("/stores/s1/shipping_rates"), {}},
        {QStringLiteral("/stores/s1/shipping-prices/sp-home"), {}},
        {QStringLiteral("/stores/s1/settings/api-keys"), {}},
        {QStringLiteral("/stores/s1/settings/abandoned-carts"), {}},
        {QStringLiteral("/stores/s1/integrations/security"), {}},
        {QStringLiteral("/stores/s1/pos"), {}},
    };
    return cases;
}

std::string dialogCaseName(const ::testing::TestParamInfo<DialogCase>& info)
{
    QString name = info.param.location;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
}

// A name without what tells its row: the first control of each kind is pressed.
QString kindOf(const QString& name)
{
    static const QRegularExpression suffix(QStringLiteral("([_-].*|\\d+)$"));
    return QString(name).remove(suffix);
}

QWidget* pageShown()
{
    Router* router = AppFixture::application->router();
    return router->currentFrame() ? static_cast<QWidget*>(router->currentFrame()) : router->currentScreen();
}

// The page's row and card controls, the first of each kind, in reading order.
QStringList rowOpeners(QWidget* page)
{
    QStringList names;
    std::set<QString> kinds;
    for (QWidget* widget : controlsInReadingOrder(page)) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || !auditSeen(button) || !button->isEnabled() || Route::of(button))
            continue;
        const QString name = button->objectName();
        if (!kRowOpeners.match(name).hasMatch() || kLeftOut.match(name).hasMatch() || !kinds.insert(kindOf(name)).second)
            continue;
        names << name;
    }
    return names.mid(0, kMaxOpenersPerRoute);
}

// What a press opened: a route over the page or a pop-up menu.
struct Opened {
    QPointer<Route> route;
    QPointer<QWidget> popup;
    [[nodiscard]] bool any() const { return route || popup; }
};

class EveryDialog : public AppFixture, public ::testing::WithParamInterface<DialogCase> {
public:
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
        signInAsDemo();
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

    // Presses the control of that name on the page from the keyboard, the
    // focus put on it as Tab would.
    static Opened press(const QString& name, QPointer<QWidget>& opener)
    {
        Opened opened;
        QWidget* page = pageShown();
        auto* button = page ? page->findChild<QAbstractButton*>(name) : nullptr;
        if (!button || !auditSeen(button) || !button->isEnabled())
            return opened;
        OverlayHost* host = OverlayHost::of(window.get());
        const int routesBefore = int(host->routes().size());
        const QString location = application->router()->location();
        window->activateWindow();
        button->setFocus(Qt::TabFocusReason);
        opener = button;
        // Through the window as the merchant's key, unless another window took the activation.
        if (QApplication::focusWidget() == button)
            QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        else
            QTest::keyClick(button, Qt::Key_Space);
        waitUntil([&] {
            return QApplication::activePopupWidget() || int(host->routes().size()) > routesBefore ||
                   application->router()->location() != location;
        }, 1500);
        settle(200);
        if (int(host->routes().size()) > routesBefore)
            opened.route = host->routes().back();
        opened.popup = QApplication::activePopupWidget();
        return opened;
    }
};

// The main action Enter should press in `route`: the marked main action shown
// and enabled, else in a dialog or sheet its only push button shown (a side
// panel beside the page answers only a marked one).
QAbstractButton* expectedMainAction(Route* route)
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
QString whyDisabled(Route* route, QAbstractButton* action)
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
void auditShown(LayoutAudit& audit, const QString& name, const Opened& opened, int width)
{
    for (const char* code : {"en", "fr", "ar"}) {
        ASSERT_TRUE(EveryDialog::useLanguage(code));
        settle(200);
        const QString where = QStringLiteral("%1 in %2 at %3").arg(name, QString::fromLatin1(code)).arg(width);
        audit.check(where);
        if (opened.route)
            auditTabWalk(audit, QStringLiteral("Tab in ") + where);
    }
}

// Escape closes it and gives the focus back to the control that opened it.
void auditEscape(LayoutAudit& audit, const QString& name, const Opened& opened, const QPointer<QWidget>& opener)
{
    if (opened.route && !opened.route->options().escapeDismisses)
        return;
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const int routesBefore = int(host->routes().size()) - (opened.route ? 1 : 0);
    QWindow* keys = opened.popup && opened.popup->windowHandle() ? opened.popup->windowHandle()
                                                                 : AppFixture::window->windowHandle();
    QTest::keyClick(keys, Qt::Key_Escape);
    if (!waitUntil([&] { return !QApplication::activePopupWidget() && int(host->routes().size()) <= routesBefore; },
                   3000)) {
        audit.faults << name + QStringLiteral(": Escape does not close it");
        return;
    }
    if (!opener || !auditSeen(opener))
        return;
    if (!waitUntil([&] { return QApplication::focusWidget() == opener; }, 1000)) {
        QWidget* focus = QApplication::focusWidget();
        audit.faults << QStringLiteral("%1: closed by Escape, the focus is on %2, not on its opener")
                            .arg(name, focus ? auditPlace(focus) : QStringLiteral("nothing"));
    }
}

// What a form's check shows in `route`: its fields marked invalid and its shown texts.
QStringList checkShown(const QWidget* route)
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

// Enter, where the route put the focus as it opened, presses its main action
// (the kit's choice), a shown one; a main action shown disabled says why, and
// Enter then presses nothing else.
void auditEnter(LayoutAudit& audit, const QString& name, Route* route)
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
    QStringList pressed;
    for (QAbstractButton* button : route->findChildren<QAbstractButton*>())
        QObject::connect(button, &QAbstractButton::clicked, route, [&pressed, button] {
            pressed << auditPlace(button) + (button->isVisible() ? QString() : QStringLiteral(" (hidden)"));
        });
    // A field may answer its own Enter with what the main action runs rather
    // than through the button: a submit sent, the route closed, or the check
    // showing why not (a field marked, a message shown).
    const std::size_t sentBefore = AppFixture::server->requests().size();
    const QStringList shownBefore = checkShown(route);
    const auto answered = [&] {
        return !pressed.isEmpty() || !open || open->isCompleted() || AppFixture::server->requests().size() > sentBefore ||
               checkShown(open) != shownBefore;
    };
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Return);
    if (expected) {
        waitUntil(answered, 1500);
        if (!answered())
            audit.faults << QStringLiteral("%1: Enter does not press its main action %2").arg(name, auditPlace(expected));
        else if (!pressed.isEmpty() && pressed.front() != auditPlace(expected))
            audit.faults << QStringLiteral("%1: Enter presses %2, not its main action %3")
                                .arg(name, pressed.front(), auditPlace(expected));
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
}

// The findings about what `name` opened (`what`), not about the page under it
// (the route sweep audits the page); the known ones printed and left out.
QStringList ownFindings(const QStringList& found, const QString& name, const QString& what)
{
    const QString root = what.section(QLatin1Char(' '), 0, 0);
    QStringList own;
    for (const QString& fault : found) {
        if (!fault.contains(root + QLatin1Char('/')) && !fault.contains(root + QLatin1String(" (")) &&
            !fault.contains(QLatin1String("pop-up")) && !fault.contains(name + QLatin1String(": ")))
            continue;
        if (const char* known = knownReason(kKnownDialogFaults, fault))
            std::printf("known (%s): %s\n", known, qPrintable(fault));
        else
            own << fault;
    }
    return own;
}

TEST_P(EveryDialog, OpensAndAnswersKeys)
{
    const DialogCase& c = GetParam();
    ASSERT_TRUE(onRoute(c)) << "not on " << c.location.toStdString() << " but "
                            << application->router()->location().toStdString();
    QStringList faults;
    const QStringList names = rowOpeners(pageShown());
    std::printf("%s: %s\n", qPrintable(c.location), qPrintable(names.join(QLatin1String(", "))));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        LayoutAudit audit;
        QString what;
        // Opened in a wide window and in a narrow one (a pop-up is placed as it opens).
        for (const int width : {1280, 460}) {
            ASSERT_TRUE(onRoute(c, width));
            QPointer<QWidget> opener;
            const Opened opened = press(name, opener);
            if (opened.any()) {
                what = opened.route ? auditPlace(opened.route) : auditPlace(opened.popup);
                ASSERT_NO_FATAL_FAILURE(auditShown(audit, name, opened, width));
            }
            closeWhatOpened(0, c.location);
        }
        if (what.isEmpty())
            continue;  // a control that acts at once or leads away
        std::printf("  %s opens %s\n", qPrintable(name), qPrintable(what));
        ASSERT_TRUE(onRoute(c));
        QPointer<QWidget> opener;
        const Opened opened = press(name, opener);
        if (!opened.any())
            continue;
        auditEscape(audit, name, opened, opener);
        if (opened.route) {
            closeWhatOpened(0, c.location);
            if (Opened again = press(name, opener); again.route)
                auditEnter(audit, name, again.route);
        }
        faults << ownFindings(audit.faults, name, what);
        closeWhatOpened(0, c.location);
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what the controls of " << c.location.toStdString() << " open";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, ::testing::ValuesIn(dialogCases()), dialogCaseName);

}  // namespace
}  // namespace selvo::ui::testing
