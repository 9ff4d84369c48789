// The dialog sweep's table of the bars that show only when something fails:
// the stand-in refuses what a case asks (a delete, a read, a check) while the
// case runs, and the bar the screen tells it with (a snack bar, or the line
// over a list read again in vain, its rows kept) is audited as a dialog is,
// alone, in English, French and Arabic (switched while it shows) at 1280 and
// 460 px: its texts in the language, none cut, none left over the window; and
// the bars with an action that a screen shows on its own (the counter's
// Undo, the products' Open after a link copied), audited alike.

#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/shell/app/tests/counter_steps.h"
#include "selvo_deroruda/src/shell/app/tests/order_list_steps.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/counter/partner/qr_scanner_sheet.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_painting.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo/core/change_notices.h"

#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <memory>

namespace selvo::ui::testing {
namespace {

struct Refusal {
    std::string method;
    std::string pathPattern;
    int status = 500;
};

// While it stands (from its start, or once armed), the stand-in answers what
// the refusals name with their status and an empty body (no words of the
// server's to show).
class Refused final {
public:
    explicit Refused(const std::vector<Refusal>& refusals, bool armed = true)
        : m_on(std::make_shared<std::atomic<bool>>(armed))
    {
        for (const Refusal& refusal : refusals)
            AppFixture::server->route(refusal.method, refusal.pathPattern,
                                      [on = m_on, status = refusal.status](const selvo::testing::LoggedRequest&)
                                          -> std::optional<selvo::testing::Answer> {
                                          if (!*on)
                                              return std::nullopt;
                                          return selvo::testing::Answer::json(status, nlohmann::ordered_json::object());
                                      });
    }
    Refused(const Refused&) = delete;
    Refused& operator=(const Refused&) = delete;
    ~Refused() { *m_on = false; }
    void arm() const { *m_on = true; }

private:
    std::shared_ptr<std::atomic<bool>> m_on;
};

// The controls of `path` pressed in turn from the keys, then `last`.
Press pressingThrough(QStringList path, QString last)
{
    return [path = std::move(path), last = std::move(last)](QPointer<QWidget>& opener) -> Opened {
        QWidget* control = through(path, last)();
        if (!control)
            return {};
        opener = control;
        AppFixture::window->activateWindow();
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        return {};
    };
}

// The case's page left for another of its store's and opened again: what it
// reads on its way in is asked again.
Press reopening(QString location, QString away)
{
    return [location = std::move(location), away = std::move(away)](QPointer<QWidget>&) -> Opened {
        Router* router = AppFixture::application->router();
        router->go(away);
        waitUntil([&] { return router->location() == away && !router->isResolving(); }, 10000);
        router->go(location);
        waitUntil([&] { return router->location() == location && !router->isResolving(); }, 10000);
        return {};
    };
}

// Words typed into the search field `field` once `path` opened it: the list is read again for them.
Press searching(QStringList path, QString field, QString words)
{
    return [path = std::move(path), field = std::move(field), words = std::move(words)](QPointer<QWidget>& opener) -> Opened {
        auto* edit = qobject_cast<QLineEdit*>(through(path, field)());
        if (!edit)
            return {};
        opener = edit;
        AppFixture::window->activateWindow();
        edit->setFocus(Qt::TabFocusReason);
        edit->clear();
        QTest::keyClicks(edit, words);
        QTest::keyClick(edit, Qt::Key_Return);
        return {};
    };
}

// A write of the store's `resource` noticed, as one made on another page: the page reads its list again.
Press noticing(QString resource)
{
    return [resource = std::move(resource)](QPointer<QWidget>&) -> Opened {
        markChange(resource, QStringLiteral("s1"), QString(), ChangeKind::updated);
        return {};
    };
}

// The entry `entry` of the menu the control `button` opens.
Press choosing(QString location, QString button, QString entry)
{
    return [c = PaintedCase{std::move(location), {}, shown(std::move(button)), wholeButton, std::move(entry)}](
               QPointer<QWidget>& opener) { return pressPainted(c, opener); };
}

struct FailureBarCase {
    QString location;
    QString name;
    Press press;
    std::vector<Refusal> refusals;
    // Records the case needs, staged while it runs.
    std::vector<StagedRecord> staged;
    // Nothing on the machine opens a link while it runs (no web browser).
    bool linksRefused = false;
    // Refused from the first press on: the page shows what it read first.
    bool refusedOncePressed = false;
};

// While it stands, the application's launcher opens no link.
class LinksRefused final {
public:
    LinksRefused()
    {
        RootScope* scope = AppFixture::application->scope();
        m_before = scope->holder<UrlLauncher>();
        m_refusing = new RecordingUrlLauncher;
        m_refusing->answer = false;
        scope->addHolder<UrlLauncher>(m_refusing);
    }
    LinksRefused(const LinksRefused&) = delete;
    LinksRefused& operator=(const LinksRefused&) = delete;
    ~LinksRefused()
    {
        AppFixture::application->scope()->addHolder<UrlLauncher>(m_before.data());
        delete m_refusing;
    }

private:
    QPointer<UrlLauncher> m_before;
    RecordingUrlLauncher* m_refusing = nullptr;
};

void PrintTo(const FailureBarCase& c, std::ostream* out)
{
    *out << c.location.toStdString() << ' ' << c.name.toStdString();
}

std::string failureBarCaseName(const ::testing::TestParamInfo<FailureBarCase>& info)
{
    return "on" + nameOf(info.param.location) + "_" + info.param.name.toStdString();
}

// The store with a custom domain not verified yet: its check shows.
const nlohmann::ordered_json kStoreUnverifiedDomain = {{"domain", {{"name", "boutique-nour.dz"}, {"verified", false}}}};

const std::vector<FailureBarCase>& failureBarCases()
{
    const QString analytics = QStringLiteral("/stores/s1/analytics");
    const QString categories = QStringLiteral("/stores/s1/settings/categories");
    static const std::vector<FailureBarCase> cases = {
        {QStringLiteral("/stores/s1/shipping_rates"), QStringLiteral("shipping_priceDelete"),
         pressingThrough({QStringLiteral("deletePrice")}, QStringLiteral("deletePriceConfirm")),
         {{"DELETE", "/shipping_prices/.+"}}},
        {analytics, QStringLiteral("analytics_read"), reopening(analytics, QStringLiteral("/stores/s1/orders")),
         {{"GET", "/stores/[^/]+/(summary|chart|leaderboard)"}, {"POST", "/actions/analytics/.+"}}},
        {categories, QStringLiteral("categories_read"), reopening(categories, QStringLiteral("/stores/s1/settings")), {{"GET", "/categories"}}},
        {QStringLiteral("/stores/s1/settings/domain"), QStringLiteral("domain_verify"),
         pressingThrough({}, QStringLiteral("domainVerify")), {{"POST", "/stores/[^/]+/domain/verify"}},
         {{"stores", "s1", {}, kStoreUnverifiedDomain}}},
        {QStringLiteral("/stores/s1/settings/domain"), QStringLiteral("domain_remove"),
         pressingThrough({QStringLiteral("domainDelete")}, QStringLiteral("domainDeleteConfirm")),
         {{"DELETE", "/stores/[^/]+/domain"}}, {{"stores", "s1", {}, kStoreUnverifiedDomain}}},
        {QStringLiteral("/stores/s1/shipping_rates"), QStringLiteral("shipping_priceSelect"),
         pressingThrough({}, QStringLiteral("selectPrice-sp-express")), {{"PUT", "/stores/s1"}}},
        {QStringLiteral("/stores/s1/orders/o1000"), QStringLiteral("order_recalculate"),
         pressingThrough({}, QStringLiteral("recalculateButton")), {{"POST", "/orders/calculate"}}},
        {QStringLiteral("/stores/s1/shipping_rates"), QStringLiteral("wallet_transfers"),
         pressingThrough({}, QStringLiteral("walletBadge")), {{"GET", "/transfers"}}},
        {QStringLiteral("/stores/s1/settings/custom-labels"), QStringLiteral("labels_delete"),
         pressingThrough({QStringLiteral("labelDelete")}, QStringLiteral("deleteLabelConfirm")), {{"PUT", "/stores/[^/]+"}}},
        {QStringLiteral("/stores/s1/products/p61"), QStringLiteral("product_save"), pressingThrough({}, QStringLiteral("productEditorSave")),
         {{"PUT", "/products/.+"}, {"PATCH", "/products/.+"}}},
        {QStringLiteral("/stores/s1/template"), QStringLiteral("template_publish"),
         pressingThrough({}, QStringLiteral("templateEditorPublish")), {{"GET", "/store_templates"}}},
        // The lines over a list whose reading again failed, its rows kept under them.
        {QStringLiteral("/stores/s1/pos"), QStringLiteral("pos_readAgain"), pressingThrough({}, QStringLiteral("posRefresh")),
         {{"GET", "/products"}}, {}, false, true},
        {QStringLiteral("/stores/s1/products"), QStringLiteral("products_readAgain"),
         searching({QStringLiteral("productsSearchButton")}, QStringLiteral("productsSearchField"), QStringLiteral("Nour")),
         {{"GET", "/products"}}, {}, false, true},
        {QStringLiteral("/stores/s1/settings/shipping"), QStringLiteral("shippingPrices_readAgain"),
         pressingThrough({}, QStringLiteral("refreshShippingPrices")), {{"GET", "/shipping_prices"}}, {}, false, true},
        {QStringLiteral("/stores/s1/productLandingPages"), QStringLiteral("landingPages_readAgain"),
         choosing(QStringLiteral("/stores/s1/productLandingPages"), QStringLiteral("resourceListMenu"),
                  QStringLiteral("resourceRefreshAction")),
         {{"GET", "/product_landing_pages"}}, {}, false, true},
        {QStringLiteral("/stores/s1/leaderboard"), QStringLiteral("leaderboard_readAgain"),
         pressingThrough({}, QStringLiteral("leaderboardRefresh")), {{"GET", "/stores/[^/]+/leaderboard"}}, {}, false, true},
        {QStringLiteral("/stores/s1/shipping_methods"), QStringLiteral("shippingMethods_readAgain"), noticing(QStringLiteral("shipping_methods")),
         {{"GET", "/shipping_methods"}}, {}, false, true},
    };
    return cases;
}

// What a case stages, refuses and takes from the machine while it runs.
struct CaseStaged final {
    explicit CaseStaged(const FailureBarCase& c)
        : stores(c.staged), staged(c.location, c.staged), refused(c.refusals, !c.refusedOncePressed)
    {
        stores.now();
        if (c.linksRefused)
            links.emplace();
    }
    StoresReadAgain stores;
    StagedRecords staged;
    Refused refused;
    std::optional<LinksRefused> links;
};

class EveryFailureBar : public DialogSweep, public ::testing::WithParamInterface<FailureBarCase> {};

TEST_P(EveryFailureBar, ShowsInItsLanguage)
{
    const FailureBarCase& c = GetParam();
    signInAsDemo();
    const CaseStaged staged(c);
    // The line of the read refused before goes as the page reads again: what shows after is the new one.
    const Press press = [&staged, &c](QPointer<QWidget>& opener) {
        staged.refused.arm();
        const QPointer<QWidget> before = visible<RefreshFailedLine>();
        const Opened opened = c.press(opener);
        waitUntil([&] { return !before || !before->isVisible(); }, 3000);
        return opened;
    };
    const QStringList faults = auditFailureBar({c.location, {}}, c.name, c.refusedOncePressed ? press : c.press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "the bar " << c.name.toStdString() << " shows on "
                                                                 << c.location.toStdString();
}

INSTANTIATE_TEST_SUITE_P(FailureBars, EveryFailureBar, ::testing::ValuesIn(failureBarCases()), failureBarCaseName);

// The counter's first product put in the cart from the grid: its Undo bar.
Press addingToCart()
{
    return [](QPointer<QWidget>&) -> Opened {
        auto* counter = visible<pos::POSView>();
        if (!counter)
            return {};
        pos::ProductGrid* grid = counter->grid();
        if (!waitUntil([grid] { return grid->isVisible() && !grid->products().empty(); }, 5000))
            return {};
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(0).center().toPoint());
        return {};
    };
}

// The products list's first row, its menu's Copy link: the bar offers to open the page.
Press copyingProductLink()
{
    return [](QPointer<QWidget>& opener) -> Opened {
        return pressPainted({QStringLiteral("/stores/s1/products"), {}, [] { return visible<ProductRowsView>(); }, {},
                             QStringLiteral("menu_copyProductLink"),
                             [](QWidget* view) { return QString::fromStdString(static_cast<ProductRowsView*>(view)->currentId()); }},
                            opener);
    };
}

// The template editor's first card that can go, deleted from the keys: the
// arrows walk it to its delete, Space presses it.
Press deletingCardFromKeys()
{
    return [](QPointer<QWidget>& opener) -> Opened {
        EditorViewport* canvas = nullptr;
        const canvas::Item* card = nullptr;
        const auto findCard = [&] {
            card = nullptr;
            if (!(canvas = visible<EditorViewport>()))
                return false;
            canvas->model().forEach([&](canvas::Item& item) {
                if (!card && item.kind == canvas::ItemKind::card && item.parent &&
                    item.card.actions[int(ComponentCard::Action::remove)])
                    card = &item;
            });
            return card != nullptr;
        };
        if (!waitUntil(findCard, 8000))
            return {};
        opener = canvas;
        AppFixture::window->activateWindow();
        canvas->setFocus(Qt::TabFocusReason);
        canvas->focusNode(card->parent);
        const canvas::Part remove = canvas::partOfAction(ComponentCard::Action::remove);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left})
            for (int step = 0; step < 6 && canvas->focusedPart() != remove; ++step)
                QTest::keyClick(canvas, key);
        if (canvas->focusedPart() == remove)
            QTest::keyClick(canvas, Qt::Key_Space);
        return {};
    };
}

// The partner's scanner opened from the wallet card, given a code that is no
// receive code (what a camera would hand it).
Press scanningUnreadableCode()
{
    return [](QPointer<QWidget>& opener) -> Opened {
        auto* scanner = visible<partner::QRScannerWidget>();
        if (!scanner) {
            QWidget* scan = visible<QWidget>(QStringLiteral("walletCardScan"));
            if (!scan)
                return {};
            opener = scan;
            AppFixture::window->activateWindow();
            scan->setFocus(Qt::TabFocusReason);
            QTest::keyClick(scan, Qt::Key_Space);
            if (!waitUntil([&] { return (scanner = visible<partner::QRScannerWidget>()) != nullptr; }, 8000))
                return {};
        }
        scanner->handleDetect({QStringLiteral("not-a-receive-code")});
        return {};
    };
}

// The first order's menu, its Ecotrack label printed: the label comes, nothing opens it.
Press printingLabel()
{
    return [](QPointer<QWidget>& opener) -> Opened {
        return pressPainted({QStringLiteral("/stores/s1/orders"), {}, orderRows, orderRowMenu, QStringLiteral("rowPrintEcotrack"),
                             [](QWidget* view) { return QString::fromStdString(static_cast<OrderRowsView*>(view)->currentId()); }},
                            opener);
    };
}

// Bars with an action that a screen shows on its own work, nothing refused.
const std::vector<FailureBarCase>& actionBarCases()
{
    static const std::vector<FailureBarCase> cases = {
        {QStringLiteral("/stores/s1/pos"), QStringLiteral("cart_undo"), addingToCart(), {}},
        {QStringLiteral("/stores/s1/products"), QStringLiteral("productLink_open"), copyingProductLink(), {}},
        {QStringLiteral("/stores/s1/template"), QStringLiteral("component_undo"), deletingCardFromKeys(), {}},
        {QStringLiteral("/partner"), QStringLiteral("scan_retry"), scanningUnreadableCode(), {}},
        {QStringLiteral("/stores/s1/orders"), QStringLiteral("label_unopened"), printingLabel(), {},
         {{"orders", "o3100", {}, {{"metadata", {{"delivery", {{"service", "ecotrack"}, {"status", "created"}, {"payload", {{"tracking", "EC-3290"}}}}}}}}}},
         true},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ActionBars, EveryFailureBar, ::testing::ValuesIn(actionBarCases()), failureBarCaseName);

class ActionBarLeft : public DialogSweep, public ::testing::WithParamInterface<FailureBarCase> {};

// F6 reaches the bar's action and gives the focus back; once the merchant went
// to another store's orders the bar of the screen left goes, so F6 and Space
// there press nothing of it.
TEST_P(ActionBarLeft, ActionAfterItsScreenWasLeft)
{
    const FailureBarCase& c = GetParam();
    signInAsDemo();
    const CaseStaged staged(c);
    ASSERT_TRUE(onRoute({c.location, {}}));
    ASSERT_TRUE(clearSnackBars());
    QPointer<QWidget> opener;
    (void)c.press(opener);
    const QPointer<QWidget> bar = barOnShow(8000);
    ASSERT_TRUE(bar) << "no bar on " << c.location.toStdString();
    QWidget* action = bar->findChild<QPushButton*>(QStringLiteral("snackBarAction"));
    ASSERT_TRUE(action) << "the bar has no action";
    QWidget* window = AppFixture::window.get();
    window->activateWindow();
    QTest::keyClick(window->windowHandle(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), action) << "F6 does not reach the action";
    QTest::keyClick(window->windowHandle(), Qt::Key_F6);
    EXPECT_NE(QApplication::focusWidget(), action) << "F6 again leaves the focus on the action";

    Router* router = AppFixture::application->router();
    const QString away = QStringLiteral("/stores/s2/orders");
    router->go(away);
    leaveTellingYes([&] { return router->location() == away && !router->isResolving(); }, 15000);
    ASSERT_TRUE(waitUntil([&] { return router->location() == away && !router->isResolving(); }, 15000));
    EXPECT_TRUE(waitUntil([&] {
        auto* snack = qobject_cast<AnimatedSnackBar*>(bar.data());
        return !snack || snack->isExiting() || !snack->isVisible();
    }, 3000)) << "the bar of the screen left still offers its action";
    QTest::keyClick(window->windowHandle(), Qt::Key_F6);
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    settle(300);
    EXPECT_EQ(router->location(), away) << "F6 and Space took the merchant back";
    EXPECT_EQ(focusLeftFaults().join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(ActionBars, ActionBarLeft, ::testing::ValuesIn(actionBarCases()), failureBarCaseName);

}  // namespace
}  // namespace selvo::ui::testing
