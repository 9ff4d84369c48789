// The import tools in the running application against the stand-in server:
// what the YouCan and Lightfunnels states send and keep, the run's rules, the
// wizards' steps and bars; screenshots in three languages with SCREENSHOT_DIR.
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/snack_texts.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/tests/item_keys_steps.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/tools/import/foorweb_import.h"
#include "selvo_deroruda/src/tools/import/foorweb_view.h"
#include "selvo_deroruda/src/tools/import/import_steps.h"
#include "selvo_deroruda/src/tools/import/import_tools_page.h"
#include "selvo_deroruda/src/tools/import/lightfunnels_import.h"
#include "selvo_deroruda/src/tools/import/lightfunnels_view.h"
#include "selvo_deroruda/src/tools/import/previous_next_wizard.h"
#include "selvo_deroruda/src/tools/import/storeino_import.h"
#include "selvo_deroruda/src/tools/import/storeino_view.h"
#include "selvo_deroruda/src/tools/import/store_url_step.h"
#include "selvo_deroruda/src/tools/import/woocommerce_import.h"
#include "selvo_deroruda/src/tools/import/woocommerce_view.h"
#include "selvo_deroruda/src/tools/import/youcan_import.h"
#include "selvo_deroruda/src/tools/import/youcan_view.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <map>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::runTask;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;
using namespace selvo::ui::import;

RootScope* scope() { return AppFixture::application->scope(); }

void useLanguage(const char* code)
{
    auto* settings = scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] { return scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }));
    spinEventLoop(100);
}

// An import's message as the window reads it now.
QString shownError(const std::optional<Wording>& error)
{
    return error ? error->in(RootScope::translationsOf(AppFixture::window.get())) : QString();
}

void signInDemo()
{
    auto& auth = *scope()->holder<AuthBloc>();
    if (auth.state()->signedIn())
        return;
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
}

// Goes to `location`, leaving what the page shown held (typed, chosen) when it asks.
bool goLeavingWork(const QString& location, int timeoutMs = 8000)
{
    AppFixture::application->router()->go(location);
    return waitUntil([&] {
        if (auto* leave = visible<QPushButton>(QStringLiteral("confirmAccept")))
            leave->click();
        return AppFixture::application->router()->location() == location;
    }, timeoutMs);
}

template <typename T>
T* open(const QString& location, int width = 1280, int height = 800)
{
    signInDemo();
    AppFixture::window->resize(width, height);
    // A fresh page each time: leave the location first when it is shown.
    if (AppFixture::application->router()->location() == location) {
        EXPECT_TRUE(goLeavingWork(QStringLiteral("/stores/s1")));
    }
    EXPECT_TRUE(goLeavingWork(location)) << location.toStdString();
    T* view = nullptr;
    waitUntil([&] { return (view = visible<T>()) != nullptr; }, 8000);
    spinEventLoop(400);
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted() && !route->objectName().startsWith(QStringLiteral("iconDialog")))
            route->dismiss();
    spinEventLoop(200);
    return view;
}

void shot(const QString& name)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        return;
    spinEventLoop(700);
    selvo::testing::saveScreenshot(AppFixture::window.get(), name);
}

ordered_json youcanProduct(const std::string& id, const std::string& name, ordered_json price = 1000)
{
    return {{"id", id}, {"name", name}, {"slug", id}, {"public_url", "https://s.youcan.shop/" + id},
            {"thumbnail", "http://127.0.0.1:1/none.png"}, {"description", "<p>About " + name + "</p>"},
            {"price", price}, {"compare_at_price", nullptr}, {"has_variants", false}, {"variants_count", 0},
            {"variant_options", ordered_json::array()}, {"track_inventory", false},
            {"meta", {{"title", name}, {"description", "Short " + name}, {"images", ordered_json::array()}}},
            {"has_related_products", false}, {"related_products", ordered_json::array()},
            {"images", ordered_json::array()}};
}

ordered_json lightfunnelsProduct(int id, const std::string& title)
{
    return {{"id", id}, {"uid", "u" + std::to_string(id)}, {"title", title}, {"slug", "s"}, {"description", "<p>x</p>"},
            {"price", 2000}, {"compare_at_price", 2600}, {"product_type", "physical"}};
}

void catalogue(const std::string& id, ordered_json answer)
{
    AppFixture::server->put("__import_catalogues", {{"id", id}, {"answer", std::move(answer)}});
}

std::vector<selvo::testing::LoggedRequest> gets(const char* action)
{
    return AppFixture::server->requests("GET", std::string("/actions/") + action);
}

// Presses Confirm in the import dialog once it shows.
bool confirmDialog()
{
    QPushButton* yes = nullptr;
    const bool shown = waitUntil([&] {
        for (auto* b : AppFixture::window->findChildren<QPushButton*>(QStringLiteral("importConfirmConfirm")))
            if (b->isVisible())
                yes = b;
        return yes != nullptr;
    });
    if (shown)
        QTest::mouseClick(yes, Qt::LeftButton);
    return shown;
}

std::size_t productPosts() { return AppFixture::server->requests("POST", "/products").size(); }

// Handlers of this test: the server keeps them, so they stand down when it ends.
std::vector<std::shared_ptr<std::atomic<bool>>>& liveRoutes()
{
    static std::vector<std::shared_ptr<std::atomic<bool>>> routes;
    return routes;
}

void route(const char* method, const char* path, selvo::testing::StandInServer::Handler handler)
{
    auto live = std::make_shared<std::atomic<bool>>(true);
    liveRoutes().push_back(live);
    AppFixture::server->route(method, path, [live, handler = std::move(handler)](const selvo::testing::LoggedRequest& request) {
        return *live ? handler(request) : std::nullopt;
    });
}

// Answers the n-th product create (counted from now) with a 422.
void refuseCreate(int n)
{
    auto count = std::make_shared<std::atomic<int>>(0);
    route("POST", "/products", [count, n](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        if (++*count == n)
            return Answer::json(422, {{"errors", {{{"message", "Slug taken"}, {"rule", "unique"}, {"field", "slug"}}}}});
        return std::nullopt;
    });
}

// Confirms the run of `page` with its `n`th create refused: the server's words
// show and the wizard stays on the review with the `n - 1` products created
// before it, beside the `earlier` ones of the selection a run created before.
template <class Page>
void expectRefusedRun(Page* page, const QString& confirmName, int n, SnackTexts& snacks, int earlier = 0)
{
    refuseCreate(n);
    QTest::mouseClick(page->template findChild<QPushButton*>(confirmName), Qt::LeftButton);
    ASSERT_TRUE(confirmDialog());
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("An error occurred during import: Slug taken"))) << snacks.texts.join(u'\n').toStdString();
    EXPECT_EQ(page->step(), 1);
    EXPECT_EQ(page->provider()->importedCount(), earlier + n - 1);
    SnackTexts::skip();
}

class ImportApp : public AppFixture {
protected:
    // The YouCan wizard on its products step, its grid showing the shop's six
    // products; none if it does not get there.
    YouCanImportPage* openYouCanProducts()
    {
        auto* page = open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan"));
        if (!page)
            return nullptr;
        page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("my-shop.youcan.shop"));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkStore")), Qt::LeftButton);
        auto* grid = waitUntil([&] { return page->step() == 1; }) ? page->findChild<ProductTileGrid*>() : nullptr;
        return grid && waitUntil([&] { return grid->isVisible() && grid->tiles()->rowCount() == 6; }) ? page : nullptr;
    }
    void SetUp() override
    {
        server->clearLog();
        useLanguage("en");
        signInDemo();
        // The demo catalogues point at the development server's pictures.
        for (const ordered_json& item : server->items("__import_catalogues")) {
            std::string text = item.dump();
            for (std::size_t at; (at = text.find("http://127.0.0.1:3333")) != std::string::npos;)
                text.replace(at, 21, server->origin());
            server->put("__import_catalogues", ordered_json::parse(text));
        }
    }
    void TearDown() override
    {
        for (auto& live : liveRoutes())
            *live = false;
        liveRoutes().clear();
        for (auto* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                route->dismiss();
        spinEventLoop(300);
    }
};

TEST_F(ImportApp, YouCanFetchSendsTheHostAndKeepsTheListOnFailure)
{
    YouCanImportProvider provider(sdkImportCalls());
    runTask(provider.fetchProducts(QStringLiteral("https://my-shop.youcan.shop/collections/all")));
    ASSERT_FALSE(provider.error()) << provider.error()->toStdString();
    EXPECT_EQ(provider.products().size(), 6u);
    runTask(provider.fetchProducts(QStringLiteral("my-shop.youcan.shop")));
    const auto sent = gets("fetchYoucanProductsByHost");
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& request : sent)
        EXPECT_EQ(request.queryValues("host"), std::vector<std::string>{"my-shop.youcan.shop"});

    provider.toggleProductSelection(QStringLiteral("yc-demo-1"));
    server->script("GET", "/actions/fetchYoucanProductsByHost", Answer::json(500, {{"message", "down"}}), 1);
    runTask(provider.fetchProducts(QStringLiteral("my-shop.youcan.shop")));
    ASSERT_TRUE(provider.error());
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Exception: Failed to fetch products: "))) << provider.error()->toStdString();
    EXPECT_EQ(provider.products().size(), 6u);
    EXPECT_TRUE(provider.isSelected(QStringLiteral("yc-demo-1")));
    provider.updateUrl(QStringLiteral("x"));
    EXPECT_FALSE(provider.error());

    // An answer that is not a list fails the fetch as a whole.
    server->script("GET", "/actions/fetchYoucanProductsByHost", Answer::json(200, {{"id", "7"}}), 1);
    runTask(provider.fetchProducts(QStringLiteral("my-shop.youcan.shop")));
    ASSERT_TRUE(provider.error());
    EXPECT_EQ(provider.products().size(), 6u);

    // No host: no request. A host with "+" reaches the server as typed.
    server->clearLog();
    runTask(provider.fetchProducts(QStringLiteral("https://")));
    EXPECT_TRUE(gets("fetchYoucanProductsByHost").empty());
    ASSERT_TRUE(provider.error());
    runTask(provider.fetchProducts(QStringLiteral("https://a+b.youcan.shop")));  // not a host name
    EXPECT_TRUE(gets("fetchYoucanProductsByHost").empty());
}

TEST_F(ImportApp, YouCanRunStopsAtTheFirstFailureAndKeepsWhatWasCreated)
{
    catalogue("youcan:four.youcan.shop", {youcanProduct("a", "A"), youcanProduct("b", "B"), youcanProduct("c", "C"),
                                          youcanProduct("d", "D", 12.5)});
    YouCanImportProvider provider(sdkImportCalls());
    runTask(provider.importProducts(QStringLiteral("s1")));  // nothing selected
    EXPECT_EQ(shownError(provider.importError()), QStringLiteral("Please choose the products to import"));
    EXPECT_EQ(productPosts(), 0u);

    runTask(provider.fetchProducts(QStringLiteral("four.youcan.shop")));
    provider.selectAllProducts();
    provider.toggleProductSelection(QStringLiteral("a"));
    provider.toggleProductSelection(QStringLiteral("a"));  // selected again, still once
    ASSERT_EQ(provider.selectedProducts().size(), 4u);
    refuseCreate(4);
    bool failed = false;
    try {
        runTask(provider.importProducts(QStringLiteral("s1")));
    } catch (const SelvoValidationException&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(productPosts(), 4u);
    EXPECT_EQ(provider.importedCount(), 3);
    EXPECT_EQ(provider.importedProductIds(), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(provider.isImporting());
    ASSERT_TRUE(provider.importError());
    EXPECT_EQ(shownError(provider.importError()), QStringLiteral("Slug taken"));
    // Created in fetch order, into the route's store, each with a fresh slug.
    const auto posts = server->requests("POST", "/products");
    EXPECT_EQ(posts[0].json()["name"], "A");
    EXPECT_EQ(posts[3].json()["price"].dump(), "12.5");
    EXPECT_EQ(posts[1].json()["storeId"], "s1");
    EXPECT_NE(posts[0].json()["slug"], posts[1].json()["slug"]);

    // A retry sends only what is not in the store yet; a run of what is all there sends nothing.
    runTask(provider.importProducts(QStringLiteral("s1")));
    ASSERT_EQ(productPosts(), 5u);
    EXPECT_EQ(server->requests("POST", "/products")[4].json()["name"], "D");
    EXPECT_EQ(provider.importedCount(), 4);
    EXPECT_DOUBLE_EQ(provider.importProgress(), 1.0);
    EXPECT_FALSE(provider.importError());
    runTask(provider.importProducts(QStringLiteral("s1")));
    EXPECT_EQ(productPosts(), 5u);
    EXPECT_EQ(provider.importedCount(), 4);
    // A new fetch is a new catalogue: nothing marked, nothing counted.
    runTask(provider.fetchProducts(QStringLiteral("four.youcan.shop")));
    EXPECT_TRUE(provider.importedProductIds().isEmpty());
    EXPECT_EQ(provider.importedCount(), 0);
}

// A create whose answer was lost is sent again under the id it was given, so
// the retry that follows the failed run makes the product once.
TEST_F(ImportApp, AProductWhoseCreateAnswerWasLostIsMadeOnce)
{
    const struct {
        const char* what;
        bool lands;
    } cases[] = {{"landed, its answer cut", true}, {"cut before it landed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        catalogue("youcan:lost.youcan.shop", {youcanProduct("a", "Lost A"), youcanProduct("b", "Lost B")});
        YouCanImportProvider provider(sdkImportCalls());
        runTask(provider.fetchProducts(QStringLiteral("lost.youcan.shop")));
        provider.selectAllProducts();
        auto cut = std::make_shared<std::atomic<bool>>(true);
        selvo::testing::StandInServer* standIn = server.get();
        const bool lands = c.lands;
        route("POST", "/products", [cut, standIn, lands](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
            if (!cut->exchange(false))
                return std::nullopt;
            ordered_json product = request.json();
            product["createdAt"] = "2026-03-07T10:00:00.000000Z";
            product["updatedAt"] = "2026-03-07T10:00:00.000000Z";
            if (lands)
                standIn->put("products", product);
            Answer lost = Answer::json(200, product);
            lost.dropConnection = true;
            return lost;
        });
        EXPECT_ANY_THROW(runTask(provider.importProducts(QStringLiteral("s1"))));
        EXPECT_EQ(provider.importedCount(), 0);
        runTask(provider.importProducts(QStringLiteral("s1")));
        EXPECT_EQ(provider.importedCount(), 2);
        for (const char* name : {"Lost A", "Lost B"}) {
            const ordered_json products = server->items("products");
            EXPECT_EQ(std::count_if(products.begin(), products.end(), [&](const ordered_json& p) { return p.value("name", "") == name; }), 1)
                << name;
        }
        const auto posts = server->requests("POST", "/products");
        ASSERT_GE(posts.size(), 2u);
        EXPECT_EQ(posts[posts.size() - 2].json()["id"], posts.front().json()["id"]);  // the first sent again, same id
        for (const std::string& id : {posts.front().json()["id"].get<std::string>(), posts.back().json()["id"].get<std::string>()})
            server->remove("products", id);
        server->clearLog();
    }
}

TEST_F(ImportApp, AClosedStateSendsNoMoreCreatesAndASecondRunWaits)
{
    catalogue("youcan:slow.youcan.shop", {youcanProduct("a", "A"), youcanProduct("b", "B"), youcanProduct("c", "C")});
    auto* provider = new YouCanImportProvider(sdkImportCalls());
    runTask(provider->fetchProducts(QStringLiteral("slow.youcan.shop")));
    provider->selectAllProducts();
    route("POST", "/products", [](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        Answer answer = Answer::json(201, {{"id", "px"}, {"createdAt", "2025-01-01T00:00:00.000Z"},
                                           {"updatedAt", "2025-01-01T00:00:00.000Z"}, {"name", "x"}, {"slug", "x"},
                                           {"storeId", "s1"}, {"price", 1}, {"status", "draft"}, {"type", "physical"}});
        answer.delay = std::chrono::milliseconds(300);
        return answer;
    });
    auto run = provider->importProducts(QStringLiteral("s1"));
    ASSERT_TRUE(waitUntil([] { return productPosts() == 1; }));
    EXPECT_TRUE(provider->isImporting());
    runTask(provider->importProducts(QStringLiteral("s1")));  // a second run does nothing
    delete provider;
    spinEventLoop(900);
    EXPECT_EQ(productPosts(), 1u);
}

// A button of the question over the page, none when none shows.
QPushButton* leaveAnswer(const char* name) { return visible<QPushButton>(QString::fromLatin1(name)); }

// A run going: every way out of its page asks, and Cancel keeps the page and
// the run. A leave (to another store) lets the create on its way answer, sends
// no other, and tells nothing over the page shown next; once no run goes the
// page leaves without a question.
TEST_F(ImportApp, LeavingARunningImportAsksAndALeaveSendsNoMoreCreates)
{
    auto& router = *application->router();
    const QString location = QStringLiteral("/stores/s1/tools/import/youcan");
    QPointer<YouCanImportPage> page = open<YouCanImportPage>(location);
    ASSERT_TRUE(page);
    page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("my-shop.youcan.shop"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkStore")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
    page->provider()->selectAllProducts();
    ASSERT_GT(page->provider()->selectedProducts().size(), 2u);
    selvo::testing::AnswerGate gate;
    route("POST", "/products", gate.holdThenPass());
    SnackTexts snacks;
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("confirmSelection")), Qt::LeftButton);
    ASSERT_TRUE(confirmDialog());
    ASSERT_TRUE(waitUntil([] { return productPosts() == 1; }));

    const std::vector<std::pair<const char*, std::function<void()>>> waysOut = {
        {"the side bar", [&] { router.go(QStringLiteral("/stores/s1/analytics")); }},
        {"a store switch", [&] { router.go(QStringLiteral("/stores/s2/products")); }},
        {"the window's close", [] { window->close(); }},
        {"signing out", [&] {
             showConfirmLogoutDialog(page);
             ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("confirmLogoutConfirm")) != nullptr; }));
             visible<QPushButton>(QStringLiteral("confirmLogoutConfirm"))->click();
         }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        leave();
        ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmCancel") != nullptr; }));
        EXPECT_EQ(visible<QLabel>(QStringLiteral("confirmMessage"))->text(),
                  QStringLiteral("The import is still running. Leaving stops it; the products imported so far stay in your store."));
        leaveAnswer("confirmCancel")->click();
        ASSERT_TRUE(waitUntil([&] { return leaveAnswer("confirmCancel") == nullptr && !router.isAskingToLeave(); }));
        EXPECT_EQ(router.location(), location);
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->provider()->isImporting());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(scope()->holder<AuthBloc>()->state()->signedIn());
    }

    // The question in the merchant's language.
    for (const auto& [code, line] : {std::pair{"ar", "الاستيراد جارٍ. المغادرة توقفه، وتبقى المنتجات التي تم استيرادها حتى الآن في متجرك."},
                                     std::pair{"fr", "L'importation est en cours. La quitter l'arrête ; les produits déjà importés restent dans votre boutique."}}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        router.go(QStringLiteral("/stores/s1/analytics"));
        ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmCancel") != nullptr; }));
        EXPECT_EQ(visible<QLabel>(QStringLiteral("confirmMessage"))->text(), QString::fromUtf8(line));
        shot(QStringLiteral("import-leave-question-%1").arg(QLatin1String(code)));
        leaveAnswer("confirmCancel")->click();
        ASSERT_TRUE(waitUntil([&] { return leaveAnswer("confirmCancel") == nullptr && !router.isAskingToLeave(); }));
    }
    useLanguage("en");

    router.go(QStringLiteral("/stores/s2/products"));
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmAccept") != nullptr; }));
    shot(QStringLiteral("import-leave-question-en"));
    leaveAnswer("confirmAccept")->click();
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s2/products")));
    gate.open();  // the create on its way answers while the page left may still fade out
    ASSERT_TRUE(waitUntil([&] { return !page; }, 5000));
    spinEventLoop(600);  // nothing more is sent
    const auto posts = server->requests("POST", "/products");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json()["storeId"], "s1");
    for (const QString& text : snacks.texts)
        EXPECT_FALSE(text.contains(QStringLiteral("import"), Qt::CaseInsensitive)) << text.toStdString();

    // No run: no question.
    page = open<YouCanImportPage>(location);
    ASSERT_TRUE(page);
    router.go(QStringLiteral("/stores/s1/analytics"));
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/analytics")));
    EXPECT_EQ(leaveAnswer("confirmCancel"), nullptr);
}

// Products chosen from a fetched shop and not imported yet are the
// merchant's work: a go asks, Cancel keeps the step and the choice; once they
// are imported, the page goes at once.
TEST_F(ImportApp, ChosenProductsAskBeforeAGoUntilTheyAreImported)
{
    server->clearLog();
    auto& router = *application->router();
    const QString away = QStringLiteral("/stores/s1/analytics");
    QPointer<YouCanImportPage> page = open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan"));
    ASSERT_TRUE(page);
    page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("my-shop.youcan.shop"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkStore")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
    router.go(away);  // fetched, nothing chosen: nothing to lose but the fetch
    ASSERT_TRUE(landsOn(away));
    EXPECT_EQ(leaveAnswer("confirmCancel"), nullptr);

    page = open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan"));
    ASSERT_TRUE(page);
    page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("my-shop.youcan.shop"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkStore")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("selectAll")), Qt::LeftButton);
    const auto chosen = page->provider()->selectedProducts().size();
    ASSERT_GT(chosen, 0u);
    router.go(away);
    ASSERT_TRUE(waitUntil([] { return leaveAnswer("confirmCancel") != nullptr; })) << "left unasked";
    EXPECT_EQ(visible<QLabel>(QStringLiteral("confirmMessage"))->text(), QStringLiteral("The changes you made will be cancelled."));
    leaveAnswer("confirmCancel")->click();
    ASSERT_TRUE(waitUntil([&] { return leaveAnswer("confirmCancel") == nullptr && !router.isAskingToLeave(); }));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->step(), 1);
    EXPECT_EQ(page->provider()->selectedProducts().size(), chosen);

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("confirmSelection")), Qt::LeftButton);
    ASSERT_TRUE(confirmDialog());
    ASSERT_TRUE(waitUntil([&] { return page->step() == 2; }));
    router.go(away);
    EXPECT_TRUE(landsOn(away));
    EXPECT_EQ(leaveAnswer("confirmCancel"), nullptr);
    for (const auto& post : server->requests("POST", "/products"))
        server->remove("products", post.json()["id"].get<std::string>());
    server->clearLog();
}

TEST_F(ImportApp, LightfunnelsFetchesEachLinkOnceInOrderAndSkipsFailures)
{
    catalogue("lightfunnels:https://lf.example/p/a", lightfunnelsProduct(1, "Alpha"));
    LightfunnelsImportProvider provider(sdkImportCalls());
    runTask(provider.fetchProduct(QStringLiteral("\n  https://lf.example/p/a//\nhttps://lf.example/p/b \n")));
    const auto sent = gets("fetchLightfunnelsProductByUrl");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].queryValues("url"), std::vector<std::string>{"https://lf.example/p/a"});
    EXPECT_EQ(sent[1].queryValues("url"), std::vector<std::string>{"https://lf.example/p/b"});
    ASSERT_EQ(provider.products().size(), 1u);
    EXPECT_TRUE(provider.selectedProductIds().isEmpty());
    EXPECT_FALSE(provider.isLoading());

    // A link reaches the server as typed, "+" included.
    server->clearLog();
    runTask(provider.fetchProduct(QStringLiteral("https://lf.example/p/a+b?size=1+2")));
    ASSERT_EQ(gets("fetchLightfunnelsProductByUrl").size(), 1u);
    EXPECT_NE(gets("fetchLightfunnelsProductByUrl")[0].target.find("url=https%3A%2F%2Flf.example%2Fp%2Fa%2Bb%3Fsize%3D1%2B2"),
              std::string::npos)
        << gets("fetchLightfunnelsProductByUrl")[0].target;

    // A link given twice gives the product twice, and one create.
    runTask(provider.fetchProduct(QStringLiteral("https://lf.example/p/a\nhttps://lf.example/p/a/")));
    ASSERT_EQ(provider.products().size(), 2u);
    provider.toggleProductSelection(QStringLiteral("1"));
    runTask(provider.importProduct(QStringLiteral("s1")));
    ASSERT_EQ(productPosts(), 1u);
    const ordered_json body = server->requests("POST", "/products")[0].json();
    EXPECT_EQ(body["price"].dump(), "2600");  // sold at 2000: listed at 2600 − 600
    EXPECT_EQ(body["discount"].dump(), "600");
    EXPECT_EQ(provider.importedCount(), 1);
}

ordered_json woocommerceProduct(int id, const std::string& name)
{
    return {{"id", id}, {"name", name}, {"slug", "s"}, {"type", "simple"}, {"permalink", "p"}, {"sku", "W-" + std::to_string(id)},
            {"on_sale", false},
            {"prices", {{"price", "900"}, {"regular_price", "900"}, {"sale_price", ""}, {"currency_code", "DZD"},
                        {"currency_symbol", "DA"}, {"currency_minor_unit", 0}, {"currency_decimal_separator", ","},
                        {"currency_thousand_separator", "."}, {"currency_prefix", ""}, {"currency_suffix", ""}}},
            {"price_html", ""}, {"images", ordered_json::array()}, {"categories", ordered_json::array()},
            {"has_options", false}, {"is_purchasable", true}, {"is_in_stock", true}, {"is_on_backorder", false},
            {"sold_individually", false},
            {"add_to_cart", {{"text", "Add"}, {"description", ""}, {"url", ""}, {"minimum", 1}, {"maximum", 1}, {"multiple_of", 1}}}};
}

TEST_F(ImportApp, WooCommerceSendsTheHostAndCountsProgressUntilTheFailure)
{
    catalogue("woocommerce:shop.example", {woocommerceProduct(1, "A"), woocommerceProduct(2, "B"), woocommerceProduct(3, "C"),
                                           woocommerceProduct(4, "D")});
    catalogue("woocommerce:shop.example/boutique", ordered_json::array());
    WooCommerceImportProvider provider(sdkImportCalls());
    struct Case {
        const char* typed;
        bool exact;
        const char* host;
    } cases[] = {{"https://shop.example/boutique/", true, "shop.example/boutique"},
                 {"https://shop.example/boutique/", false, "shop.example"},
                 {"shop.example", false, "shop.example"}};
    for (const auto& c : cases) {
        server->clearLog();
        provider.setUseExactPath(c.exact);
        runTask(provider.fetchProducts(QString::fromUtf8(c.typed)));
        ASSERT_EQ(gets("fetchWoocommerceProductsByHost").size(), 1u) << c.typed;
        EXPECT_EQ(gets("fetchWoocommerceProductsByHost")[0].queryValues("host"), std::vector<std::string>{c.host});
    }
    ASSERT_EQ(provider.products().size(), 4u);
    server->script("GET", "/actions/fetchWoocommerceProductsByHost", Answer::json(200, {{"id", "7"}}), 1);
    runTask(provider.fetchProducts(QStringLiteral("shop.example")));
    ASSERT_TRUE(provider.error());
    EXPECT_TRUE(provider.error()->startsWith(QStringLiteral("Exception: Failed to fetch products: ")));
    EXPECT_EQ(provider.products().size(), 4u);

    provider.selectAllProducts();
    refuseCreate(2);
    EXPECT_THROW(runTask(provider.importProducts(QStringLiteral("s1"))), SelvoValidationException);
    EXPECT_EQ(productPosts(), 2u);
    EXPECT_EQ(provider.importedCount(), 1);
    EXPECT_DOUBLE_EQ(provider.importProgress(), 0.25);
    ASSERT_TRUE(provider.importError());
    EXPECT_EQ(shownError(provider.importError()), QStringLiteral("Slug taken"));
}

// One product that does not read is left out and named; the others are kept
// in answer order and import.
TEST_F(ImportApp, AnUnreadableProductIsSkippedAndNamedAndTheOthersImport)
{
    struct Fetched {
        std::vector<std::string> names;
        QStringList skipped;
        std::optional<QString> error;
    };
    ordered_json youcanBad = youcanProduct("b1", "Bad");
    youcanBad["variant_options"] = {{{"name", "n"}, {"type", 1}, {"values", {7}}}};
    ordered_json youcanLean = youcanProduct("ok1", "First");
    for (const char* key : {"has_related_products", "related_products", "has_variants", "track_inventory"})
        youcanLean.erase(key);
    // The bad one lacks a key the mapping uses; the first lacks keys it does not
    // use, as the platform's documented answer does, and imports.
    ordered_json woocommerceBad = woocommerceProduct(2, "Bad");
    woocommerceBad.erase("prices");
    ordered_json woocommerceLean = woocommerceProduct(1, "First");
    for (const char* key : {"price_html", "type", "categories", "is_on_backorder", "sold_individually"})
        woocommerceLean.erase(key);
    const ordered_json foorwebGood = {{"id", "fw-1"}, {"sku", "F"}, {"price", "100"}, {"image", ""}, {"gallery", ordered_json::array()}};
    // Fetches, notes what was kept and skipped, then imports the whole selection.
    const auto fetchAndImport = [](auto& provider, const auto& fetch) {
        runTask(fetch(provider));
        Fetched out{{}, provider.skippedNames(), provider.error()};
        for (const auto& product : provider.products())
            out.names.push_back(product.name);
        provider.selectAllProducts();
        runTask(provider.importProducts(QStringLiteral("s1")));
        return out;
    };
    struct Case {
        const char* source;
        std::function<void()> serve;
        std::function<Fetched()> fetch;
        QStringList skipped;
    } cases[] = {
        {"YouCan",
         [&] { catalogue("youcan:mixed.youcan.shop", {youcanLean, youcanBad, youcanProduct("ok2", "Second")}); },
         [&] {
             YouCanImportProvider p(sdkImportCalls());
             return fetchAndImport(p, [](auto& q) { return q.fetchProducts(QStringLiteral("mixed.youcan.shop")); });
         },
         {QStringLiteral("Bad")}},
        {"Lightfunnels",
         [] {
             catalogue("lightfunnels:https://lf.example/p/first", lightfunnelsProduct(1, "First"));
             catalogue("lightfunnels:https://lf.example/p/bad", {{"id", 3}, {"title", "Bad"}});
             catalogue("lightfunnels:https://lf.example/p/second", lightfunnelsProduct(2, "Second"));
         },
         [] {
             LightfunnelsImportProvider p(sdkImportCalls());
             runTask(p.fetchProduct(
                 QStringLiteral("https://lf.example/p/first\nhttps://lf.example/p/bad\nhttps://lf.example/p/second")));
             Fetched out{{}, p.skippedNames(), std::nullopt};
             for (const auto& product : p.products())
                 out.names.push_back(product.title);
             p.toggleProductSelection(QStringLiteral("1"));
             p.toggleProductSelection(QStringLiteral("2"));
             runTask(p.importProduct(QStringLiteral("s1")));
             return out;
         },
         {QStringLiteral("https://lf.example/p/bad")}},
        {"WooCommerce",
         [&] { catalogue("woocommerce:mixed.example", {woocommerceLean, woocommerceBad, woocommerceProduct(3, "Second")}); },
         [&] {
             WooCommerceImportProvider p(sdkImportCalls());
             return fetchAndImport(p, [](auto& q) { return q.fetchProducts(QStringLiteral("mixed.example")); });
         },
         {QStringLiteral("Bad")}},
        {"Storeino",
         [] {
             catalogue("storeino:https://mixed.storeino.com",
                       {{{"_id", "st-1"}, {"name", "First"}}, {{"_id", "st-bad"}, {"name", "Bad"}, {"images", "none"}},
                        {{"_id", "st-2"}, {"name", "Second"}}});
         },
         [&] {
             StoreinoImportProvider p(sdkImportCalls());
             return fetchAndImport(p, [](auto& q) { return q.fetchProducts(QStringLiteral("https://mixed.storeino.com"), {}); });
         },
         {QStringLiteral("Bad")}},
        {"Foorweb",
         [&] {
             ordered_json first = foorwebGood;
             first["name"] = "First";
             ordered_json second = foorwebGood;
             second["id"] = "fw-2";
             second["name"] = "Second";
             // No name to go by: its id names it.
             catalogue("foorweb:mixed", {first, {{"id", "fw-bad"}, {"sku", "x"}, {"price", "1"}}, second});
         },
         [&] {
             FoorwebImportProvider p(sdkImportCalls());
             return fetchAndImport(p, [](auto& q) { return q.fetchProducts(QStringLiteral("https://mixed.foorweb.com"), {}); });
         },
         {QStringLiteral("fw-bad")}},
    };
    for (const Case& c : cases) {
        server->clearLog();
        c.serve();
        const Fetched fetched = c.fetch();
        EXPECT_FALSE(fetched.error) << c.source << ": " << fetched.error.value_or(QString()).toStdString();
        EXPECT_EQ(fetched.names, (std::vector<std::string>{"First", "Second"})) << c.source;
        EXPECT_EQ(fetched.skipped, c.skipped) << c.source << ": " << fetched.skipped.join(u'|').toStdString();
        const auto posts = server->requests("POST", "/products");
        ASSERT_EQ(posts.size(), 2u) << c.source;
        EXPECT_EQ(posts[0].json()["name"], "First") << c.source;
        EXPECT_EQ(posts[1].json()["name"], "Second") << c.source;
    }
}

// A shop that answers with nothing to import says so under its address, in
// the merchant's language, naming what could not be read; an edit clears it.
TEST_F(ImportApp, AShopWithNothingToImportSaysSoUnderItsAddress)
{
    catalogue("woocommerce:empty.example", ordered_json::array());
    catalogue("storeino:https://empty.storeino.com", ordered_json::array());
    ordered_json woocommerceBad = woocommerceProduct(2, "Bad");
    woocommerceBad.erase("prices");
    catalogue("woocommerce:unread.example", {woocommerceBad});
    catalogue("storeino:https://unread.storeino.com", {{{"_id", "st-bad"}, {"name", "Cape"}, {"images", "none"}}});
    const struct Case {
        const char* location;
        const char* button;
        const char* address;
        const char* shown;
    } cases[] = {
        {"/stores/s1/tools/import/woocommerce", "checkStore", "https://empty.example", "No products found"},
        {"/stores/s1/tools/import/woocommerce", "checkStore", "https://unread.example", "No products found: Bad (prices: missing)"},
        {"/stores/s1/tools/import/storeino", "searchProducts", "https://empty.storeino.com", "No products found"},
        {"/stores/s1/tools/import/storeino", "searchProducts", "https://unread.storeino.com",
         "No products found: Cape (images: expected a list, got text)"},
    };
    for (const Case& c : cases) {
        useLanguage("en");
        auto* page = open<ImportWizardFrame>(QString::fromLatin1(c.location));
        ASSERT_TRUE(page) << c.address;
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
        ASSERT_TRUE(field);
        field->setText(QString::fromLatin1(c.address));
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        QLabel* note = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            note = page->findChild<QLabel*>(QStringLiteral("storeUrlErrorText"));
            return note && note->isVisible();
        })) << c.address;
        EXPECT_EQ(note->text(), QString::fromUtf8(c.shown));
        useLanguage("fr");
        EXPECT_TRUE(waitUntil([&] { return note->text().startsWith(QStringLiteral("Aucun produit trouvé")); }))
            << note->text().toStdString();
        field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
        field->setText(field->text() + QLatin1Char('x'));
        EXPECT_TRUE(waitUntil([&] {
            auto* shown = page->findChild<QLabel*>(QStringLiteral("storeUrlErrorText"));
            return !shown || !shown->isVisible();
        })) << c.address;
    }
    useLanguage("en");
}

TEST_F(ImportApp, TheCardsStepNamesTheSkippedProducts)
{
    catalogue("storeino:https://mixed.storeino.com",
              {{{"_id", "st-1"}, {"name", "Robe"}}, {{"_id", "st-bad"}, {"name", "Cape"}, {"images", "none"}}});
    for (const char* language : {"en", "ar", "fr"}) {
        useLanguage(language);
        auto* page = open<StoreinoImportPage>(QStringLiteral("/stores/s1/tools/import/storeino"));
        ASSERT_TRUE(page);
        auto* note = page->findChild<QLabel*>(QStringLiteral("importSkippedNote"));
        EXPECT_TRUE(!note || !note->isVisible());
        page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("https://mixed.storeino.com"));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("searchProducts")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
        ASSERT_TRUE(waitUntil([&] {
            note = page->findChild<QLabel*>(QStringLiteral("importSkippedNote"));
            return note && note->isVisible();
        }));
        EXPECT_TRUE(note->text().contains(QStringLiteral("Cape"))) << note->text().toStdString();
        if (QLatin1String(language) == QLatin1String("en")) {
            EXPECT_EQ(note->text(), QStringLiteral("Could not be read and left out (1): Cape (images: expected a list, got text)"));
        }
        shot(QStringLiteral("storeino-skipped-%1").arg(QLatin1String(language)));
    }
    useLanguage("en");
}

// A Lightfunnels link left out says why in the merchant's language: the
// server's words for a refused fetch, the reader's finding in the texts for an
// answer that does not read; the note reads again on a language switch.
TEST_F(ImportApp, TheLightfunnelsNoteSaysWhyEachLinkWasLeftOutInTheMerchantsLanguage)
{
    catalogue("lightfunnels:https://lf.example/p/good", lightfunnelsProduct(1, "Good"));
    catalogue("lightfunnels:https://lf.example/p/bad", {{"id", 3}, {"title", "Bad"}});
    useLanguage("fr");
    auto* page = open<LightfunnelsImportPage>(QStringLiteral("/stores/s1/tools/import/lightfunnels"));
    ASSERT_TRUE(page);
    page->findChild<QPlainTextEdit*>(QStringLiteral("productLinksField"))
        ->setPlainText(QStringLiteral("https://lf.example/p/good\nhttps://lf.example/p/bad\nhttps://lf.example/p/gone"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkProduct")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }, 8000));
    QLabel* note = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        note = page->findChild<QLabel*>(QStringLiteral("importSkippedNote"));
        return note && note->isVisible();
    }));
    shot(QStringLiteral("lightfunnels-skipped-fr"));
    const struct {
        const char* language;
        QString unread;
    } languages[] = {{"fr", QStringLiteral(": manquant)")}, {"ar", QStringLiteral(": مفقود)")}, {"en", QStringLiteral(": missing)")}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        useLanguage(l.language);
        ASSERT_TRUE(waitUntil([&] { return note->text().contains(l.unread); })) << note->text().toStdString();
        // The stand-in refuses an unknown link with its own words.
        EXPECT_TRUE(note->text().contains(QStringLiteral("https://lf.example/p/gone (Shop not found)"))) << note->text().toStdString();
        EXPECT_FALSE(note->text().contains(QStringLiteral("HTTP"))) << note->text().toStdString();
        EXPECT_TRUE(note->text().contains(QStringLiteral("https://lf.example/p/bad ("))) << note->text().toStdString();
        shot(QStringLiteral("lightfunnels-skipped-%1").arg(QLatin1String(l.language)));
    }
}

TEST_F(ImportApp, ToolsPageOpensFromTheOverviewAndLaysOutByWidth)
{
    open<QWidget>(QStringLiteral("/stores/s1"));
    auto* card = visible<SelvoCard>();
    ASSERT_TRUE(waitUntil([&] {
        for (auto* c : window->findChildren<SelvoCard*>(QStringLiteral("importToolsCard")))
            if (c->isVisible())
                card = c;
        return card && card->objectName() == QStringLiteral("importToolsCard");
    }, 8000));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/tools/import")));
    ASSERT_TRUE(waitUntil([] { return visible<ImportToolsPage>() != nullptr; }));

    struct Case {
        int window;
        bool wide;
    } cases[] = {{599, false}, {600, true}, {1280, true}};
    for (const auto& c : cases) {
        window->resize(c.window, 800);
        ASSERT_TRUE(waitUntil([&] { return visible<ImportToolsPage>() && visible<ImportToolsPage>()->isWide() == c.wide; }));
        spinEventLoop(200);
        auto* page = visible<ImportToolsPage>();
        auto* body = page->findChild<QWidget*>(QStringLiteral("importToolsBody"));
        ASSERT_TRUE(body);
        EXPECT_EQ(body->layout()->contentsMargins().left(), c.wide ? 24 : 16) << c.window;
        auto* woo = page->findChild<SelvoCard*>(QStringLiteral("platformCard-woocommerce"));
        auto* foorweb = page->findChild<SelvoCard*>(QStringLiteral("platformCard-foorweb"));
        ASSERT_TRUE(woo && foorweb);
        if (c.wide) {
            EXPECT_EQ(woo->width(), 360);
        } else {
            EXPECT_EQ(woo->width(), body->width() - 32) << c.window;
            EXPECT_GT(foorweb->y(), woo->y());
        }
        if (c.window == 1280) {
            EXPECT_LT(foorweb->y(), woo->y() + woo->height());  // two a row
    }
    for (const char* language : {"fr", "en"}) {
        useLanguage(language);
        }
        ASSERT_TRUE(waitUntil([] {
            auto* page = visible<ImportToolsPage>();
            auto* heading = page ? page->findChild<QLabel*>(QStringLiteral("importToolsHeading")) : nullptr;
            return heading && heading->text() == QStringLiteral("اختر منصة الاستيراد");
        }));
    }
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        // Side by side, the cards line up in each language: one top, one height.
        EXPECT_TRUE(waitUntil([] {
            auto* page = visible<ImportToolsPage>();
            auto* woo = page ? page->findChild<SelvoCard*>(QStringLiteral("platformCard-woocommerce")) : nullptr;
            auto* foorweb = page ? page->findChild<SelvoCard*>(QStringLiteral("platformCard-foorweb")) : nullptr;
            return woo && foorweb && woo->y() == foorweb->y() && woo->height() == foorweb->height();
        })) << language;
        shot(QStringLiteral("import-tools-%1").arg(QLatin1String(language)));
    }
    window->resize(1280, 800);
    auto* youcan = visible<ImportToolsPage>()->findChild<SelvoCard*>(QStringLiteral("platformCard-youcan"));
    ASSERT_TRUE(youcan);
    QTest::mouseClick(youcan->findChild<QPushButton*>(QStringLiteral("startImport")), Qt::LeftButton);
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/tools/import/youcan")));
}

TEST_F(ImportApp, YouCanWizardChecksSelectsConfirmsAndReviews)
{
    for (const char* language : {"en", "ar", "fr"}) {
        useLanguage(language);
        const QString lang = QLatin1String(language);
        server->clearLog();
        auto* page = open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan"));
        ASSERT_TRUE(page);
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
        ASSERT_TRUE(field);
        shot(QStringLiteral("youcan-step0-%1").arg(lang));
        auto* check = page->findChild<QPushButton*>(QStringLiteral("checkStore"));
        QTest::mouseClick(check, Qt::LeftButton);  // nothing typed: nothing sent
        spinEventLoop(100);
        EXPECT_TRUE(gets("fetchYoucanProductsByHost").empty());
        field->setText(QStringLiteral("https://my-shop.youcan.shop/collections/all"));
        QTest::mouseClick(check, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
        auto* confirm = page->findChild<QPushButton*>(QStringLiteral("confirmSelection"));
        EXPECT_FALSE(confirm->isEnabled());
        EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("deselectAll"))->isEnabled());

        // Narrow: the selection buttons over a full-width primary button.
        window->resize(599, 800);
        ASSERT_TRUE(waitUntil([&] { return page->actionBar()->isStacked(); }));
        window->resize(600, 800);
        ASSERT_TRUE(waitUntil([&] { return !page->actionBar()->isStacked(); }));
        window->resize(1280, 800);
        spinEventLoop(200);

        page->provider()->toggleProductSelection(QStringLiteral("yc-demo-1"));
        page->provider()->toggleProductSelection(QStringLiteral("yc-demo-3"));
        ASSERT_TRUE(confirm->isEnabled());
        if (lang == QLatin1String("en")) {
            EXPECT_EQ(confirm->text(), QStringLiteral("2 Confirm Selection"));
        }
        shot(QStringLiteral("youcan-step1-%1").arg(lang));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QLabel* question = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (question = window->findChild<QLabel*>(QStringLiteral("confirmQuestion"))); }));
        if (lang == QLatin1String("en")) {
            EXPECT_EQ(question->text(), QStringLiteral("Are you sure you want to import 2 product؟"));
        }
        shot(QStringLiteral("youcan-dialog-%1").arg(lang));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("importConfirmCancel")), Qt::LeftButton);
        spinEventLoop(400);
        EXPECT_EQ(productPosts(), 0u);

        SnackTexts snacks;
        QTest::mouseClick(confirm, Qt::LeftButton);
        ASSERT_TRUE(confirmDialog());
        ASSERT_TRUE(waitUntil([&] { return page->step() == 2; }));
        EXPECT_EQ(productPosts(), 2u);
        if (lang == QLatin1String("en")) {
            EXPECT_TRUE(snacks.waitFor(QStringLiteral("Successfully imported 2 product operation successful")));
        }
        SnackTexts::skip();
        shot(QStringLiteral("youcan-step2-%1").arg(lang));
        auto* review = page->findChild<ImportConfirmationStep*>();
        ASSERT_TRUE(review);
        EXPECT_EQ(review->shown(), QStringLiteral("review"));

        // Back keeps the selection; a run of one more sends that one alone, and
        // its failure stays on step 1 with the server's words.
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("wizardBack")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
        EXPECT_EQ(page->provider()->selectedProducts().size(), 2u);
        if (lang == QLatin1String("en")) {
            page->provider()->toggleProductSelection(QStringLiteral("yc-demo-2"));
            expectRefusedRun(page, QStringLiteral("confirmSelection"), 1, snacks, 2);
            EXPECT_EQ(productPosts(), 3u);
        }
    }
}

// The YouCan address step reads in the window's language and direction: each
// icon on the start side of the texts beside it (the right in Arabic).
TEST_F(ImportApp, YouCanAddressStepReadsInTheWindowsDirection)
{
    for (const char* language : {"en", "fr", "ar"}) {
        useLanguage(language);
        const bool rtl = QLatin1String(language) == QLatin1String("ar");
        auto* page = open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan"));
        ASSERT_TRUE(page);
        auto* step = page->findChild<StoreUrlStep*>();
        ASSERT_TRUE(step);
        EXPECT_EQ(step->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight) << language;
        int pairs = 0;
        for (auto* card : step->findChildren<SelvoCard*>()) {
            if (!card->isVisible())
                continue;
            for (auto* glyph : card->findChildren<GlyphView*>()) {
                if (!glyph->isVisible())
                    continue;
                const QRect g(glyph->mapTo(card, QPoint()), glyph->size());
                for (auto* label : card->findChildren<QLabel*>()) {
                    const QRect l(label->mapTo(card, QPoint()), label->size());
                    if (!label->isVisible() || label->text().isEmpty() || l.bottom() < g.top() || l.top() > g.bottom() ||
                        l.intersects(g))
                        continue;  // not beside this icon
                    ++pairs;
                    EXPECT_EQ(g.center().x() > l.center().x(), rtl)
                        << language << ": the icon before \"" << label->text().toStdString() << "\" stands after it";
                }
            }
        }
        EXPECT_GE(pairs, 3) << language;
        shot(QStringLiteral("youcan-step0-direction-%1").arg(QLatin1String(language)));
    }
    useLanguage("en");
}

TEST_F(ImportApp, WooCommerceWizardChecksSelectsImportsAndShowsTheResult)
{
    catalogue("woocommerce:empty.example", ordered_json::array());
    for (const char* language : {"en", "ar", "fr"}) {
        useLanguage(language);
        const QString lang = QLatin1String(language);
        const bool en = lang == QLatin1String("en");
        server->clearLog();
        auto* page = open<WooCommerceImportPage>(QStringLiteral("/stores/s1/tools/import/woocommerce"));
        ASSERT_TRUE(page);
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->text().isEmpty());
        auto* check = page->findChild<QPushButton*>(QStringLiteral("checkStore"));
        QTest::mouseClick(check, Qt::LeftButton);  // nothing typed: nothing sent, no message
        spinEventLoop(100);
        EXPECT_TRUE(gets("fetchWoocommerceProductsByHost").empty());

        // The example follows the exact-path choice at once.
        auto* example = page->findChild<QLabel*>(QStringLiteral("storeUrlExampleLine"));
        auto* exact = page->findChild<QCheckBox*>(QStringLiteral("useExactPath"));
        ASSERT_TRUE(example && exact);
        EXPECT_FALSE(example->text().contains(QStringLiteral("/store")));
        exact->click();
        EXPECT_TRUE(page->provider()->useExactPath());
        EXPECT_TRUE(example->text().contains(QStringLiteral("shop.example.com/store")));
        exact->click();
        shot(QStringLiteral("woocommerce-step0-%1").arg(lang));

        if (en) {  // a shop with no products stays on the address step
            field->setText(QStringLiteral("https://empty.example"));
            QTest::mouseClick(check, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return gets("fetchWoocommerceProductsByHost").size() == 1; }));
            ASSERT_TRUE(waitUntil([&] { return !page->provider()->isLoading(); }));
            spinEventLoop(100);
            EXPECT_EQ(page->step(), 0);
            EXPECT_FALSE(page->provider()->error());
        }
        field->setText(QStringLiteral("https://shop.example.com/shop/"));
        QTest::mouseClick(check, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
        EXPECT_EQ(gets("fetchWoocommerceProductsByHost").back().queryValues("host"),
                  std::vector<std::string>{"shop.example.com"});
        auto* confirm = page->findChild<QPushButton*>(QStringLiteral("confirmSelection"));
        EXPECT_FALSE(confirm->isEnabled());

        // Narrow: smaller tiles.
        auto* grid = page->findChild<ProductTileGrid*>();
        ASSERT_TRUE(grid);
        window->resize(599, 800);
        ASSERT_TRUE(waitUntil([&] { return grid->tileSize().height() == 280 && grid->tileSize().width() <= 200; }));
        window->resize(1280, 800);
        ASSERT_TRUE(waitUntil([&] { return grid->tileSize().height() == 320 && grid->tileSize().width() <= 300; }));

        for (const char* id : {"101", "103", "105"})
            page->provider()->toggleProductSelection(QString::fromLatin1(id));
        ASSERT_TRUE(confirm->isEnabled());
        if (en) {
            EXPECT_EQ(confirm->text(), QStringLiteral("Confirm Selection (3)"));
        }
        shot(QStringLiteral("woocommerce-step1-%1").arg(lang));

        QTest::mouseClick(confirm, Qt::LeftButton);
        QLabel* question = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (question = window->findChild<QLabel*>(QStringLiteral("confirmQuestion"))); }));
        if (en) {
            EXPECT_EQ(question->text(), QStringLiteral("Are you sure you want to import 3 products?"));
        }
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("importConfirmCancel")), Qt::LeftButton);
        spinEventLoop(300);
        EXPECT_EQ(productPosts(), 0u);
        EXPECT_EQ(page->step(), 1);
        EXPECT_EQ(page->provider()->selectedProducts().size(), 3u);

        SnackTexts snacks;
        QTest::mouseClick(confirm, Qt::LeftButton);
        ASSERT_TRUE(confirmDialog());
        ASSERT_TRUE(waitUntil([&] { return page->step() == 2; }));
        EXPECT_EQ(productPosts(), 3u);
        if (en) {
            EXPECT_TRUE(snacks.waitFor(QStringLiteral("Successfully imported 3 products")));
        }
        auto* counts = page->findChild<QLabel*>(QStringLiteral("importCounts"));
        ASSERT_TRUE(counts);
        const std::map<QString, QString> countsIn = {{QStringLiteral("ar"), QStringLiteral("تم استيراد 3 من 3 منتج")},
                                                     {QStringLiteral("fr"), QStringLiteral("3 sur 3 produits importés")},
                                                     {QStringLiteral("en"), QStringLiteral("Imported 3 of 3 products")}};
        EXPECT_EQ(counts->text(), countsIn.at(lang));
        SnackTexts::skip();
        shot(QStringLiteral("woocommerce-step2-%1").arg(lang));

        // Back keeps the selection; a run failing at the third of five stays on step 1.
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("wizardBack")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
        EXPECT_EQ(page->provider()->selectedProducts().size(), 3u);
        // All five selected: the run sends the two not imported yet and fails at
        // the second; the retry sends that one alone.
        if (en) {
            page->provider()->selectAllProducts();
            server->clearLog();
            expectRefusedRun(page, QStringLiteral("confirmSelection"), 2, snacks, 3);
            EXPECT_EQ(productPosts(), 2u);
            EXPECT_EQ(page->provider()->importedProductIds().size(), 4);
            QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("confirmSelection")), Qt::LeftButton);
            ASSERT_TRUE(confirmDialog());
            ASSERT_TRUE(waitUntil([&] { return page->step() == 2; }));
            EXPECT_EQ(productPosts(), 3u);
            EXPECT_EQ(server->requests("POST", "/products")[1].json()["name"], server->requests("POST", "/products")[2].json()["name"]);
            auto* after = page->findChild<QLabel*>(QStringLiteral("importCounts"));
            ASSERT_TRUE(after);
            EXPECT_EQ(after->text(), QStringLiteral("Imported 5 of 5 products"));
            SnackTexts::skip();
        }
    }
}

// A state and a page of the Previous and Next wizard with plain steps.
class FetchedSource final : public ImportProvider {
public:
    using ImportProvider::ImportProvider;
    void setFetched(int count)
    {
        fetched = count;
        notify();
    }
    int fetched = 0;
};

class PlainStepsPage final : public PreviousNextImportPage {
public:
    PlainStepsPage(FetchedSource* source, QWidget* parent) : PreviousNextImportPage(source, parent)
    {
        start(PreviousNextFlow{.title = [] { return QStringLiteral("Import"); },
                               .makeStep = [](int step) -> QWidget* { return new QLabel(QString::number(step)); },
                               .refreshStep = [](QWidget*) {},
                               .fetchedCount = [source] { return source->fetched; },
                               .selectedCount = [source] { return int(source->selectedProductIds().size()); }});
    }
};

// The exact-path choice speaks the language chosen while the address step is open.
TEST_F(ImportApp, TheExactPathChoiceFollowsALanguageChange)
{
    useLanguage("en");
    auto* page = open<WooCommerceImportPage>(QStringLiteral("/stores/s1/tools/import/woocommerce"));
    ASSERT_TRUE(page);
    auto* exact = page->findChild<QCheckBox*>(QStringLiteral("useExactPath"));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->text(), QStringLiteral("Use Exact Path"));
    for (const auto& [language, text] : {std::pair{"fr", QStringLiteral("Utiliser le chemin exact")},
                                         {"ar", QStringLiteral("استخدام المسار الدقيق")}}) {
        useLanguage(language);
        EXPECT_TRUE(waitUntil([&] { return exact->text() == text; })) << exact->text().toStdString();
    }
    useLanguage("en");
}

TEST_F(ImportApp, PreviousAndNextFollowTheStepTheFetchAndTheSelection)
{
    auto* source = new FetchedSource(sdkImportCalls());
    auto page = std::make_unique<PlainStepsPage>(source, window.get());
    page->resize(800, 600);
    page->show();
    auto* previous = page->findChild<QPushButton*>(QStringLiteral("wizardPrevious"));
    auto* next = page->findChild<QPushButton*>(QStringLiteral("wizardNext"));
    ASSERT_TRUE(previous && next);
    EXPECT_FALSE(page->actionBar()->isVisibleTo(page.get()));  // nothing fetched on the address step

    source->setFetched(3);  // the address step's fetch found products and moves on
    page->nextStep();
    EXPECT_EQ(page->step(), 1);
    EXPECT_TRUE(page->actionBar()->isVisibleTo(page.get()));
    EXPECT_TRUE(previous->isVisibleTo(page.get()));
    EXPECT_TRUE(next->isVisibleTo(page.get()));
    EXPECT_FALSE(next->isEnabled());
    source->toggleProductSelection(QStringLiteral("a"));
    EXPECT_TRUE(next->isEnabled());
    next->click();
    EXPECT_EQ(page->step(), 2);
    EXPECT_FALSE(next->isVisibleTo(page.get()));
    previous->click();
    previous->click();
    EXPECT_EQ(page->step(), 0);
    // Back on the address step with products fetched: Next, no Previous.
    EXPECT_TRUE(page->actionBar()->isVisibleTo(page.get()));
    EXPECT_FALSE(previous->isVisibleTo(page.get()));
    EXPECT_TRUE(next->isVisibleTo(page.get()) && next->isEnabled());
    source->deselectAllProducts();
    EXPECT_FALSE(next->isEnabled());
}

TEST_F(ImportApp, StoreinoWizardSearchesSelectsAndFollowsTheRun)
{
    for (const char* language : {"en", "ar", "fr"}) {
        useLanguage(language);
        const QString lang = QLatin1String(language);
        const bool en = lang == QLatin1String("en");
        server->clearLog();
        auto* page = open<StoreinoImportPage>(QStringLiteral("/stores/s1/tools/import/storeino"));
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->actionBar()->isVisible());
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
        auto* search = page->findChild<QPushButton*>(QStringLiteral("searchProducts"));
        ASSERT_TRUE(field && search);
        EXPECT_FALSE(search->isEnabled());
        if (en) {  // not a shop: the failure under the field, gone with the next keystroke
            field->setText(QStringLiteral("https://nowhere.example"));
            QTest::mouseClick(search, Qt::LeftButton);
            QLabel* error = page->findChild<QLabel*>(QStringLiteral("storeUrlErrorText"));
            ASSERT_TRUE(waitUntil([&] { return error && error->isVisible(); }));
            EXPECT_EQ(error->text(), QStringLiteral("Shop not found"));  // the server's words, not the program's line
            EXPECT_EQ(page->step(), 0);
            field->setText(field->text() + QLatin1Char('x'));
            EXPECT_FALSE(error->isVisible());
        }
        field->setText(QStringLiteral("https://demo.storeino.com"));
        shot(QStringLiteral("storeino-step0-%1").arg(lang));
        QTest::mouseClick(search, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
        EXPECT_EQ(gets("fetchStoreinoProductsByUrl").back().queryValues("url"),
                  std::vector<std::string>{"https://demo.storeino.com"});
        auto* found = page->findChild<QLabel*>(QStringLiteral("productsFound"));
        ASSERT_TRUE(found);
        if (en) {
            EXPECT_EQ(found->text(), QStringLiteral("4 products found"));
        }
        auto* next = page->findChild<QPushButton*>(QStringLiteral("wizardNext"));
        ASSERT_TRUE(waitUntil([&] { return next->isVisible(); }));
        EXPECT_FALSE(next->isEnabled());
        auto* grid = page->findChild<ProductTileGrid*>();
        ASSERT_TRUE(grid);
        EXPECT_LE(grid->tileSize().width(), 300);
        EXPECT_NEAR(grid->tileSize().width(), grid->tileSize().height() * 0.7, 1.0);
        spinEventLoop(200);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(0).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(2).center());
        ASSERT_TRUE(waitUntil([&] { return next->isEnabled(); }));
        shot(QStringLiteral("storeino-step1-%1").arg(lang));
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 2; }));
        auto* title = page->findChild<QLabel*>(QStringLiteral("runTitle"));
        ASSERT_TRUE(title);
        if (en) {
            EXPECT_EQ(title->text(), QStringLiteral("2 products selected"));
        }
        shot(QStringLiteral("storeino-step2-%1").arg(lang));
        if (en)
            refuseCreate(2);
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("importProducts")), Qt::LeftButton);
        auto* line = page->findChild<QLabel*>(QStringLiteral("runLine"));
        if (en) {  // the second create refused: the failure stays, Back leads to the tools page
            ASSERT_TRUE(waitUntil([&] { return page->provider()->importError().has_value() && !page->provider()->isImporting(); }));
            EXPECT_EQ(productPosts(), 2u);
            EXPECT_EQ(page->provider()->importedCount(), 1);
            EXPECT_EQ(title->text(), QStringLiteral("Import error occurred"));
            EXPECT_EQ(line->text(), QStringLiteral("Slug taken"));
            shot(QStringLiteral("storeino-failed-%1").arg(lang));
            // The created product is marked and takes no taps.
            page->previousStep();
            auto* cards = page->findChild<ProductTileGrid*>();
            ASSERT_TRUE(waitUntil([&] { return cards && cards->tiles()->rowCount() == 4; }));
            spinEventLoop(200);
            QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cards->tileRect(0).center());
            EXPECT_TRUE(page->provider()->isSelected(QStringLiteral("st-demo-1")));
            page->nextStep();
            // The retry sends the refused product alone.
            auto* retry = page->findChild<QPushButton*>(QStringLiteral("importProducts"));
            ASSERT_TRUE(waitUntil([&] { return retry && retry->isVisible(); }));
            QTest::mouseClick(retry, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return page->provider()->importedCount() == 2 && !page->provider()->isImporting(); }));
            EXPECT_EQ(productPosts(), 3u);
            EXPECT_EQ(server->requests("POST", "/products")[2].json()["name"], server->requests("POST", "/products")[1].json()["name"]);
            auto* doneTitle = page->findChild<QLabel*>(QStringLiteral("runTitle"));
            ASSERT_TRUE(waitUntil([&] { return doneTitle && doneTitle->text() == QStringLiteral("Products imported successfully"); }))
                << (doneTitle ? doneTitle->text().toStdString() : std::string());
            EXPECT_FALSE(retry->isVisible());
            // A new search is a new catalogue: its run step asks again, the last run's outcome gone.
            page->previousStep();
            page->previousStep();
            auto* again = page->findChild<QPushButton*>(QStringLiteral("searchProducts"));
            ASSERT_TRUE(waitUntil([&] { return again && again->isVisible(); }));
            QTest::mouseClick(again, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return page->step() == 1 && page->provider()->importedProductIds().isEmpty(); }));
            page->provider()->toggleProductSelection(QStringLiteral("st-demo-1"));
            page->nextStep();
            auto* asks = page->findChild<QLabel*>(QStringLiteral("runTitle"));
            ASSERT_TRUE(waitUntil([&] { return asks && asks->text() == QStringLiteral("1 products selected"); }))
                << (asks ? asks->text().toStdString() : std::string());
            QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("importProducts")), Qt::LeftButton);
            auto* leave = page->findChild<QPushButton*>(QStringLiteral("leaveImport"));
            ASSERT_TRUE(waitUntil([&] { return leave->isVisible(); }));
            EXPECT_EQ(productPosts(), 4u);
            QTest::mouseClick(leave, Qt::LeftButton);
            EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/tools/import")));
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return page->provider()->importedCount() == 2 && !page->provider()->isImporting(); }));
        EXPECT_EQ(productPosts(), 2u);
        ASSERT_TRUE(waitUntil([&] { return page->findChild<QPushButton*>(QStringLiteral("leaveImport"))->isVisible(); }));
        shot(QStringLiteral("storeino-done-%1").arg(lang));
    }
}

// A run asked for with nothing selected says so, and a run that failed says
// it failed; shown in French, both read English once the merchant picks it
// (the choose-products message and the run step's title were read once).
TEST_F(ImportApp, AnImportsMessagesFollowALanguageSwitchWhileTheyShow)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> openRun;  // the step that shows the run, nothing selected, its run asked for
        const char* title;                  // the label above the message, if any
        const char* message;
    };
    const Case cases[] = {
        {"YouCan",
         [] {
             auto* page = open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan"));
             page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("https://my-shop.youcan.shop"));
             QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkStore")), Qt::LeftButton);
             EXPECT_TRUE(waitUntil([&] { return page->step() == 1; }));
             page->provider()->toggleProductSelection(QStringLiteral("yc-demo-1"));
             QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("confirmSelection")), Qt::LeftButton);
             EXPECT_TRUE(confirmDialog());
             EXPECT_TRUE(waitUntil([&] { return page->step() == 2; }));  // the review of the run
             SnackTexts::skip();
             page->provider()->deselectAllProducts();
             runTask(page->provider()->importProducts(QStringLiteral("s1")));
             return static_cast<QWidget*>(page);
         },
         nullptr, "importStatusText"},
        {"Storeino",
         [] {
             auto* page = open<StoreinoImportPage>(QStringLiteral("/stores/s1/tools/import/storeino"));
             page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("https://demo.storeino.com"));
             QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("searchProducts")), Qt::LeftButton);
             EXPECT_TRUE(waitUntil([&] { return page->step() == 1; }));
             page->nextStep();
             EXPECT_TRUE(waitUntil([&] { return page->step() == 2; }));
             QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("importProducts")), Qt::LeftButton);
             return static_cast<QWidget*>(page);
         },
         "runTitle", "runLine"},
    };
    const auto label = [](QWidget* page, const char* name) {
        for (QLabel* found : page->findChildren<QLabel*>(QString::fromLatin1(name)))
            if (found->isVisible())
                return found->text();
        return QStringLiteral("(none)");
    };
    // The window's import texts, in the language picked last.
    const auto import = []() -> const auto& { return RootScope::translationsOf(AppFixture::window.get()).app().general().import(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage("fr");
        QWidget* page = c.openRun();
        ASSERT_TRUE(page);
        for (const char* code : {"fr", "en"}) {
            SCOPED_TRACE(code);
            useLanguage(code);
            EXPECT_TRUE(waitUntil([&] { return label(page, c.message) == import().chooseProductsToImport(); }))
                << label(page, c.message).toStdString();
            if (c.title) {
                EXPECT_EQ(label(page, c.title), import().importErrorOccurred());
            }
        }
    }
    useLanguage("en");
}

// The controls of `page` Tab (or Backtab) reaches from `from`, by name, until
// the focus leaves the page or comes round again.
QStringList tabWalk(QWidget* page, QWidget* from, Qt::Key key)
{
    from->setFocus(Qt::TabFocusReason);
    QStringList names{from->objectName()};
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QWidget* now = QApplication::focusWidget();
        if (!now || !page->isAncestorOf(now) || names.contains(now->objectName()))
            break;
        names << now->objectName();
    }
    return names;
}

// Each step is made after the bar: Tab still reads the step's controls first,
// then the bar's, both ways, in either direction of the language.
TEST_F(ImportApp, TabWalksTheWizardStepBeforeItsBar)
{
    struct Case {
        const char* name;
        QWidget* (*open)();
        const char* address;
        const char* fetch;
        QStringList order;
    };
    const Case cases[] = {
        {"previous and next", []() -> QWidget* { return open<StoreinoImportPage>(QStringLiteral("/stores/s1/tools/import/storeino")); },
         "https://demo.storeino.com", "searchProducts",
         {"selectAll", "deselectAll", "productTileGrid", "wizardPrevious", "wizardNext"}},
        {"primary action", []() -> QWidget* { return open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan")); },
         "https://my-shop.youcan.shop", "checkStore",
         {"productTileGrid", "selectAll", "deselectAll", "confirmSelection"}},
    };
    for (const char* language : {"en", "ar"}) {
        useLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            QWidget* page = c.open();
            ASSERT_TRUE(page);
            page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QLatin1String(c.address));
            QTest::mouseClick(page->findChild<QPushButton*>(QLatin1String(c.fetch)), Qt::LeftButton);
            ProductTileGrid* grid = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (grid = visible<ProductTileGrid>()) && grid->tiles()->rowCount() > 0; }));
            spinEventLoop(200);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(0).center());
            auto* last = page->findChild<QPushButton*>(c.order.back());
            ASSERT_TRUE(waitUntil([&] { return last->isVisible() && last->isEnabled(); }));
            auto* first = page->findChild<QWidget*>(c.order.front());
            const auto joined = [](const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); };
            EXPECT_EQ(joined(tabWalk(page, first, Qt::Key_Tab)), joined(c.order));
            QStringList back = c.order;
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(joined(tabWalk(page, last, Qt::Key_Backtab)), joined(back));
        }
    }
    useLanguage("en");
}

// Enter in a shop's address checks it; a check that fails leaves the cursor in
// the address, so the merchant corrects it at once.
TEST_F(ImportApp, AFailedCheckLeavesTheCursorInTheAddress)
{
    struct Case {
        const char* name;
        QWidget* (*open)();
        const char* address;
    };
    const Case cases[] = {
        {"youcan", []() -> QWidget* { return open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan")); },
         "https://nowhere.youcan.shop"},
        {"woocommerce", []() -> QWidget* { return open<WooCommerceImportPage>(QStringLiteral("/stores/s1/tools/import/woocommerce")); },
         "https://nowhere.example.com"},
        {"storeino", []() -> QWidget* { return open<StoreinoImportPage>(QStringLiteral("/stores/s1/tools/import/storeino")); },
         "https://nowhere.storeino.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* page = c.open();
        ASSERT_TRUE(page);
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton);
        field->setText(QLatin1String(c.address));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));
        QTest::keyClick(field, Qt::Key_Return);
        QLabel* error = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            error = page->findChild<QLabel*>(QStringLiteral("storeUrlErrorText"));
            return error && error->isVisible() && !error->text().isEmpty() && field->isVisible() && field->isEnabled();
        }));
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }, 2000))
            << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }
}

// The product grid is one Tab stop the keys walk in reading order: Enter or
// Space toggles the tile they are on, as a click does.
// In the Arabic grid a French description keeps its full stop at its end: painted
// with and without it, the line moves by the stop's width (the stop at the line's
// start would change the stop's few pixels alone).
TEST_F(ImportApp, ALatinDescriptionKeepsItsFullStopAtItsEndInArabic)
{
    useLanguage("ar");
    auto* page = open<YouCanImportPage>(QStringLiteral("/stores/s1/tools/import/youcan"));
    ASSERT_TRUE(page);
    page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("my-shop.youcan.shop"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkStore")), Qt::LeftButton);
    ProductTileGrid* grid = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        grid = page->findChild<ProductTileGrid*>();
        return grid && grid->isVisible() && grid->tiles()->rowCount() > 0;
    }));
    const auto painted = [&](const QString& description) {
        ProductTile tile = grid->tiles()->tile(0);
        tile.pictureUrl.clear();
        tile.description = description;
        grid->setTiles({tile});
        return grid->viewport()->grab(grid->tileRect(0)).toImage();
    };
    const QImage withStop = painted(QStringLiteral("Sac en cuir."));
    const QImage without = painted(QStringLiteral("Sac en cuir"));
    ASSERT_EQ(withStop.size(), without.size());
    int left = withStop.width(), right = -1;
    for (int y = 0; y < withStop.height(); ++y)
        for (int x = 0; x < withStop.width(); ++x)
            if (withStop.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    EXPECT_GT(right - left, 20);
    useLanguage("en");
}

TEST_F(ImportApp, TheProductGridSelectsFromTheKeys)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        const bool rtl = QLatin1String(language) == QLatin1String("ar");
        YouCanImportPage* page = openYouCanProducts();
        ASSERT_TRUE(page);
        auto* grid = page->findChild<ProductTileGrid*>();
        QTest::keyClick(grid, Qt::Key_Shift);  // the keyboard is the last input: the mark shows
        grid->setFocus(Qt::TabFocusReason);
        const QStringList ids = [&] {
            QStringList out;
            for (int row = 0; row < grid->tiles()->rowCount(); ++row)
                out << grid->tiles()->tile(row).id;
            return out;
        }();
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(page->provider()->selectedProductIds(), QStringList{ids[0]});
        QTest::keyClick(grid, rtl ? Qt::Key_Left : Qt::Key_Right);  // the next one in reading order
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(page->provider()->selectedProductIds(), (QStringList{ids[0], ids[1]}));
        QTest::keyClick(grid, Qt::Key_End);
        EXPECT_EQ(grid->currentTile(), 5);
        EXPECT_TRUE(showsFocusMark(grid));  // on the current tile, with no ring around the whole grid
        EXPECT_EQ(focusRingTarget(), nullptr);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Home);
        QTest::keyClick(grid, Qt::Key_Return);  // off again
        EXPECT_EQ(page->provider()->selectedProductIds(), (QStringList{ids[1], ids[5]}));
        auto* confirm = page->findChild<QPushButton*>(QStringLiteral("confirmSelection"));
        EXPECT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
    }
    useLanguage("en");
}

// The product grid holding the focus with no tile shown as current (a tile
// clicked, the code put the focus there, the current tile scrolled away or its
// product gone): the first Space or Enter shows the current tile, in view, and
// only the next toggles it.
TEST_F(ImportApp, AKeyTogglesOnlyATileShownAsCurrent)
{
    YouCanImportPage* page = openYouCanProducts();
    ASSERT_TRUE(page);
    auto* grid = page->findChild<ProductTileGrid*>();
    QScrollArea* scroll = nullptr;
    for (QWidget* w = grid->parentWidget(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea*>(w);
    const auto restore = qScopeGuard([] { AppFixture::window->resize(1280, 720); });
    const auto selected = [&] { return page->provider()->selectedProductIds(); };
    const auto inView = [&](int row) {
        return halfInView(grid->viewport(), grid->tileRect(row), scroll ? scroll->viewport() : grid->viewport());
    };
    const auto walkTo = [&](int row) {
        ASSERT_TRUE(walkFromTheKeys(grid, row, Qt::Key_Right));
        ASSERT_EQ(grid->currentTile(), row);
    };
    const UnseenCurrent cases[] = {
        {"a tile clicked", Qt::Key_Space,
         [&] {
             walkTo(0);
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(2).center());
             ASSERT_EQ(selected(), QStringList{grid->tiles()->tile(2).id});
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->tileRect(2).center());
             ASSERT_TRUE(selected().isEmpty());
         },
         2},
        {"focused by the code", Qt::Key_Return,
         [&] {
             walkTo(1);
             clickAside(AppFixture::window.get());
             grid->clearFocus();
             grid->setFocus(Qt::OtherFocusReason);
         },
         1},
        {"scrolled away", Qt::Key_Space,
         [&] {
             QScrollBar* bar = scroll ? scroll->verticalScrollBar() : grid->verticalScrollBar();  // the page's, else its own
             AppFixture::window->resize(1280, 480);  // a low window: a row of tiles scrolls away
             ASSERT_TRUE(waitUntil([&] { return bar->maximum() > grid->tileSize().height(); })) << bar->maximum();
             walkTo(0);
             bar->setValue(bar->maximum());
             QCoreApplication::processEvents();
             ASSERT_FALSE(inView(0));
         },
         0},
        {"its product went", Qt::Key_Space,
         [&] {
             walkTo(3);
             std::vector<ProductTile> fewer;
             for (int row = 0; row < grid->tiles()->rowCount(); ++row)
                 if (row != 3)
                     fewer.push_back(grid->tiles()->tile(row));
             grid->setTiles(std::move(fewer));
             EXPECT_FALSE(showsFocusMark(grid)) << "the mark went with its tile";
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->hasFocus());
        ASSERT_EQ(grid->currentTile(), c.current);
        const QString id = grid->tiles()->tile(c.current).id;
        QTest::keyClick(grid, c.key);
        EXPECT_TRUE(selected().isEmpty());
        EXPECT_TRUE(showsFocusMark(grid));
        EXPECT_EQ(grid->currentTile(), c.current);
        EXPECT_TRUE(inView(c.current));
        QTest::keyClick(grid, c.key);
        EXPECT_EQ(selected(), QStringList{id});
        page->provider()->toggleProductSelection(id);
        ASSERT_TRUE(waitUntil([&] { return selected().isEmpty(); }));
    }
}

// Enter on Next reaches the run step, whose Import takes the focus Next held:
// the next Enter imports there and never goes back a step.
TEST_F(ImportApp, EnterOnNextThenEnterImportsTheSelection)
{
    auto* page = open<StoreinoImportPage>(QStringLiteral("/stores/s1/tools/import/storeino"));
    ASSERT_TRUE(page);
    auto* field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
    QTest::mouseClick(field, Qt::LeftButton);
    field->setText(QStringLiteral("https://demo.storeino.com"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
    page->provider()->toggleProductSelection(QStringLiteral("st-demo-2"));
    auto* next = page->findChild<QPushButton*>(QStringLiteral("wizardNext"));
    ASSERT_TRUE(waitUntil([&] { return next->isVisible() && next->isEnabled(); }));
    next->setFocus(Qt::TabFocusReason);
    QTest::keyClick(next, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->step() == 2; }));
    auto* import = page->findChild<QPushButton*>(QStringLiteral("importProducts"));
    ASSERT_TRUE(waitUntil([&] { return import && QApplication::focusWidget() == import; }, 2000))
        << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return productPosts() == 1 && !page->provider()->isImporting(); }));
    EXPECT_EQ(page->step(), 2);
}

TEST_F(ImportApp, FoorwebWizardFetchesBySubdomainAndImportsTheSelection)
{
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString lang = QLatin1String(language);
        server->clearLog();
        auto* page = open<FoorwebImportPage>(QStringLiteral("/stores/s1/tools/import/foorweb"));
        ASSERT_TRUE(page);
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"));
        auto* search = page->findChild<QPushButton*>(QStringLiteral("searchProducts"));
        ASSERT_TRUE(field && search);
        if (lang == QLatin1String("en")) {  // not a Foorweb address: nothing is sent
            field->setText(QStringLiteral("https://boutique.example.com"));
            QTest::mouseClick(search, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return page->provider()->error().has_value(); }));
            EXPECT_EQ(*page->provider()->error(),
                      QStringLiteral("Exception: Failed to fetch products: FormatException: Invalid Foorweb store URL"));
            // The merchant reads the system's words, never the program's line the log keeps.
            QLabel* error = page->findChild<QLabel*>(QStringLiteral("storeUrlErrorText"));
            ASSERT_TRUE(waitUntil([&] { return error && error->isVisible(); }));
            EXPECT_EQ(error->text(), QStringLiteral("Please check the link and try again"));
            EXPECT_TRUE(gets("fetchFoorwebProductsBySubdomain").empty());
        }
        field->setText(QStringLiteral("https://boutique.foorweb.com"));
        QTest::mouseClick(search, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }));
        EXPECT_EQ(gets("fetchFoorwebProductsBySubdomain").back().queryValues("subdomain"),
                  std::vector<std::string>{"boutique"});
        page->findChild<QPushButton*>(QStringLiteral("selectAll"))->click();
        EXPECT_EQ(page->provider()->selectedProducts().size(), 3u);
        shot(QStringLiteral("foorweb-step1-%1").arg(lang));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("wizardNext")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 2; }));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("importProducts")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->provider()->importedCount() == 3 && !page->provider()->isImporting(); }));
        const ordered_json first = server->requests("POST", "/products")[0].json();
        EXPECT_EQ(first["price"].dump(), "3900");
        EXPECT_EQ(first["discount"].dump(), "700");
        EXPECT_EQ(first["offers"].size(), 1u);
        EXPECT_EQ(first["metadata"]["foorwebProductId"], "fw-demo-1");
        auto* title = page->findChild<QLabel*>(QStringLiteral("runTitle"));
        if (lang == QLatin1String("en")) {
            EXPECT_EQ(title->text(), QStringLiteral("Products imported successfully"));
        }
        shot(QStringLiteral("foorweb-done-%1").arg(lang));
    }
}

// The import confirmation and the bar after the run read in the language the
// merchant switches to while they show, from a wizard of several products and
// from the single-product one.
TEST_F(ImportApp, TheConfirmationAndTheImportedBarFollowALanguageSwitch)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> openReady;  // the page with its Confirm enabled
        const char* confirm;
        std::function<QString(const i18n::Translations&)> question, note, imported;
    };
    const auto import = [](const i18n::Translations& t) -> const auto& { return t.app().general().import(); };
    const Case cases[] = {
        {"WooCommerce",
         [] {
             auto* page = open<WooCommerceImportPage>(QStringLiteral("/stores/s1/tools/import/woocommerce"));
             page->findChild<QLineEdit*>(QStringLiteral("storeUrlField"))->setText(QStringLiteral("https://shop.example.com"));
             QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkStore")), Qt::LeftButton);
             EXPECT_TRUE(waitUntil([&] { return page->step() == 1; }));
             for (const char* id : {"101", "103"})
                 page->provider()->toggleProductSelection(QString::fromLatin1(id));
             return static_cast<QWidget*>(page);
         },
         "confirmSelection", [&](const i18n::Translations& t) { return import(t).confirmImportProducts(2); },
         [&](const i18n::Translations& t) { return import(t).selectedProductsWillBeAddedTo(); },
         [&](const i18n::Translations& t) { return import(t).successfullyImportedCount(2); }},
        {"Lightfunnels",
         [] {
             auto* page = open<LightfunnelsImportPage>(QStringLiteral("/stores/s1/tools/import/lightfunnels"));
             page->findChild<QPlainTextEdit*>(QStringLiteral("productLinksField"))
                 ->setPlainText(QStringLiteral("https://shop.lightfunnels.example/product-slug"));
             QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkProduct")), Qt::LeftButton);
             EXPECT_TRUE(waitUntil([&] { return page->step() == 1; }, 8000));
             page->provider()->toggleProductSelection(QString::number(page->provider()->products().front().id));
             return static_cast<QWidget*>(page);
         },
         "confirmImport", [&](const i18n::Translations& t) { return import(t).confirmImportProductQuestion(); },
         [&](const i18n::Translations& t) { return import(t).productWillBeAdded(); },
         [&](const i18n::Translations& t) { return import(t).productImportedSuccessfully(); }},
    };
    const auto texts = [] { return &RootScope::translationsOf(AppFixture::window.get()); };
    const auto label = [](const char* name) {
        auto* found = AppFixture::window->findChild<QLabel*>(QString::fromLatin1(name));
        return found ? found->text().toStdString() : std::string("(none)");
    };
    const auto button = [](const char* name) {
        auto* found = AppFixture::window->findChild<QPushButton*>(QString::fromLatin1(name));
        return found ? found->text().toStdString() : std::string("(none)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage("en");
        QWidget* page = c.openReady();
        ASSERT_TRUE(page);
        auto* confirm = page->findChild<QPushButton*>(QString::fromLatin1(c.confirm));
        ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
        QTest::mouseClick(confirm, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return AppFixture::window->findChild<QLabel*>(QStringLiteral("confirmQuestion")); }));
        const std::string english = label("confirmQuestion");
        for (const char* language : {"fr", "ar"}) {
            SCOPED_TRACE(language);
            useLanguage(language);
            const auto& general = texts()->app().general();
            EXPECT_NE(label("confirmQuestion"), english);
            EXPECT_EQ(label("confirmQuestion"), c.question(*texts()).toStdString());
            EXPECT_EQ(label("confirmNote"), c.note(*texts()).toStdString());
            EXPECT_EQ(label("dialogTitle"), general.import().steps().confirmImport().toStdString());
            EXPECT_EQ(button("importConfirmCancel"), general.cancel().toStdString());
            EXPECT_EQ(button("importConfirmConfirm"), general.confirm().toStdString());
        }
        SnackTexts snacks;
        ASSERT_TRUE(confirmDialog());
        ASSERT_TRUE(snacks.waitFor(c.imported(*texts())));
        useLanguage("fr");
        QWidget* bar = scope()->snackBars()->current();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("snackBarText"))->text().toStdString(),
                  c.imported(*texts()).toStdString());
        SnackTexts::skip();
    }
    useLanguage("en");
}

TEST_F(ImportApp, LightfunnelsWizardChecksLinksAndImportsTheChosenProduct)
{
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString lang = QLatin1String(language);
        auto* page = open<LightfunnelsImportPage>(QStringLiteral("/stores/s1/tools/import/lightfunnels"));
        ASSERT_TRUE(page);
        auto* field = page->findChild<QPlainTextEdit*>(QStringLiteral("productLinksField"));
        ASSERT_TRUE(field);
        shot(QStringLiteral("lightfunnels-step0-%1").arg(lang));
        field->setPlainText(QStringLiteral("https://shop.lightfunnels.example/product-slug\n"
                                           "https://shop.lightfunnels.example/another-product/\nhttps://nowhere.example/x"));
        EXPECT_TRUE(page->provider()->url()->contains(QStringLiteral("another-product/")));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkProduct")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }, 8000));
        EXPECT_EQ(page->provider()->products().size(), 2u);
        auto* confirm = page->findChild<QPushButton*>(QStringLiteral("confirmImport"));
        EXPECT_FALSE(confirm->isEnabled());
        auto* review = page->findChild<ImportConfirmationStep*>();
        ASSERT_TRUE(review && review->grid());
        spinEventLoop(200);
        QTest::mouseClick(review->grid()->viewport(), Qt::LeftButton, {}, review->grid()->tileRect(0).center());
        ASSERT_TRUE(waitUntil([&] { return confirm->isEnabled(); }));
        shot(QStringLiteral("lightfunnels-step1-%1").arg(lang));
        if (lang != QLatin1String("en"))
            continue;
        // Back shows the links as fetched.
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("wizardBack")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 0; }));
        EXPECT_TRUE(page->findChild<QPlainTextEdit*>(QStringLiteral("productLinksField"))->toPlainText().contains(
            QStringLiteral("nowhere.example")));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("checkProduct")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->step() == 1; }, 8000));
        page->provider()->toggleProductSelection(QStringLiteral("501"));
        SnackTexts snacks;
        expectRefusedRun(page, QStringLiteral("confirmImport"), 1, snacks);
        server->clearLog();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("confirmImport")), Qt::LeftButton);
        ASSERT_TRUE(confirmDialog());
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Product imported successfully")));
        EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/products")));
        ASSERT_EQ(productPosts(), 1u);
        const ordered_json body = server->requests("POST", "/products")[0].json();
        EXPECT_EQ(body["title"], "Montre minimaliste");
        EXPECT_EQ(body["offers"][0]["price"].dump(), "4680.0");
        EXPECT_EQ(body["variant"]["options"][0]["value"], 0xFFDEC496LL);
    }
}


// Imported products are where the merchant looks next: on top of the store's
// products list opened anew (more than a page of them), and found by a search.
TEST_F(ImportApp, ImportedProductsLeadTheListOpenedAnewAndASearchFindsThem)
{
    std::size_t before = 0;
    for (const auto& product : server->items("products"))
        before += product.value("storeId", "") == "s1";
    ASSERT_GT(before, 20u);

    YouCanImportProvider provider(sdkImportCalls());
    runTask(provider.fetchProducts(QStringLiteral("my-shop.youcan.shop")));
    ASSERT_GE(provider.products().size(), 2u);
    provider.toggleProductSelection(QString::fromStdString(provider.products()[0].id));
    provider.toggleProductSelection(QString::fromStdString(provider.products()[1].id));
    runTask(provider.importProducts(QStringLiteral("s1")));
    ASSERT_EQ(provider.importedCount(), 2);
    std::vector<std::string> imported;  // newest first
    const auto all = server->items("products");
    for (auto it = all.rbegin(); it != all.rend() && imported.size() < 2; ++it)
        imported.push_back(it->value("id", ""));
    const QString firstName = QString::fromStdString(provider.products()[0].name);

    auto* view = open<MerchantStoreProductsView>(QStringLiteral("/stores/s1/products"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->rows()->displayedIds().size() >= 2; }, 8000));
    const std::vector<std::string> shown = view->rows()->displayedIds();
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2), imported);

    // A search submitted with Enter asks the server, beyond the loaded rows.
    auto* field = view->findChild<QLineEdit*>(QStringLiteral("productsSearchField"));
    ASSERT_NE(field, nullptr);
    server->clearLog();
    QTest::keyClicks(field, firstName);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !server->requests("GET", "/products").empty(); }));
    EXPECT_EQ(server->requests("GET", "/products").back().queryValues("q"), std::vector<std::string>{firstName.toStdString()});
    EXPECT_TRUE(waitUntil([&] {
        const auto rows = view->rows()->displayedIds();
        return !rows.empty() && rows.front() == imported.back();
    }, 8000));
}

}  // namespace
}  // namespace selvo::ui::testing
