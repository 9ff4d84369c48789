// The products list in the running application against the stand-in server:
// the requests it sends, paging, search, the table by width, the row actions,
// the copy and embed dialogs and the picker mode; screenshots with SCREENSHOT_DIR.
#include "selvo/core/change_notices.h"
#include "selvo/core/endpoints.h"
#include "selvo/core/http_client.h"
#include "selvo/products/product_repository.h"
#include "selvo/categories/category_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/settle.h"
#include "selvo_deroruda/src/shell/app/tests/snack_texts.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/products/embed_code_dialog.h"
#include "selvo_deroruda/src/catalogue/products/filters/product_bulk_actions.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/catalogue/products/product_row_painter.h"
#include "selvo_deroruda/src/catalogue/products/product_rows_view.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_event.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/painted_list_focus.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::LoggedRequest;
using selvo::testing::Pairs;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

void pause(int ms)
{
    spinEventLoop(ms);
}

AuthBloc& authBloc()
{
    return *AppFixture::application->scope()->holder<AuthBloc>();
}

void useLanguage(const char* code)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] {
        return AppFixture::application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code));
    }));
    settle(100);
}

void signInDemo()
{
    if (authBloc().state()->signedIn())
        return;
    authBloc().add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([] { return authBloc().state()->signedIn(); }));
}

MerchantStoreProductsView* productsView()
{
    for (auto* view : AppFixture::window->findChildren<MerchantStoreProductsView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

std::vector<LoggedRequest> productLists()
{
    return AppFixture::server->requests("GET", "/products");
}

// Opens the list afresh (by way of the stores home) and waits for its first page.
MerchantStoreProductsView* openProducts(int width = 1280)
{
    signInDemo();
    AppFixture::window->resize(width, 760);
    auto& router = *AppFixture::application->router();
    if (router.location() != QStringLiteral("/stores/s1/orders")) {
        router.go(QStringLiteral("/stores/s1/orders"));
        AppFixture::landsOn(QStringLiteral("/stores/s1/orders"), 8000);
        settle(600);  // the old pages go once the transition ends
    }
    AppFixture::server->clearLog();
    router.go(QStringLiteral("/stores/s1/products"));
    MerchantStoreProductsView* view = nullptr;
    waitUntil([&] { return (view = productsView()) && view->products() && !view->isLoading(); }, 8000);
    pause(900);  // the rows' entrance
    // The dashboard's onboarding panel is not this screen's.
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted() && (route->inherits("selvo::ui::DrawerRoute") || route->inherits("selvo::ui::SheetRoute")))
            route->dismiss();
    settle(300);
    return productsView();
}

bool hasProduct(MerchantStoreProductsView* view, const std::string& id)
{
    for (const auto& p : *view->products())
        if (p.id == id)
            return true;
    return false;
}

ProductStatus statusOf(MerchantStoreProductsView* view, const std::string& id)
{
    for (const auto& p : *view->products())
        if (p.id == id)
            return p.status;
    ADD_FAILURE() << id << " is not listed";
    return {};
}

void clickAt(QWidget* widget, QPoint point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}

void clickPart(MerchantStoreProductsView* view, const std::string& id, RowPart part)
{
    // Scrolled into view first.
    if (const auto row = view->rows()->rowRect(id); row && !view->rows()->viewport()->rect().contains(row->center())) {
        QScrollBar* bar = view->rows()->verticalScrollBar();
        bar->setValue(bar->value() + row->top() - 120);
        pause(100);
    }
    const auto rect = view->rows()->partRect(id, part);
    ASSERT_TRUE(rect) << id;
    clickAt(view->rows()->viewport(), rect->center());
}

QMenu* openMenu()
{
    QMenu* menu = nullptr;
    waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000);
    return menu;
}

void choose(QMenu* menu, const char* action)
{
    ASSERT_NE(menu, nullptr);
    auto* entry = menu->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(entry, nullptr) << action;
    entry->trigger();
    menu->close();
}

// Opens p20's copy dialog from its row menu; true once `store`'s box shows.
bool openCopyDialog(MerchantStoreProductsView* view, const char* store = "s6")
{
    clickPart(view, "p20", RowPart::actions);
    choose(openMenu(), "menu_copyProduct");
    return waitUntil([store] { return visible<QCheckBox>(QStringLiteral("copyStore_") + QLatin1String(store)) != nullptr; });
}

// Ticks the stores of the open copy dialog and presses Paste.
void pasteCopiesTo(std::initializer_list<const char*> stores)
{
    for (const char* id : stores)
        QTest::mouseClick(visible<QCheckBox>(QStringLiteral("copyStore_") + id), Qt::LeftButton);
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("copyPaste")), Qt::LeftButton);
}

// The list's own dialog still open, if any.
Route* openRoute()
{
    static const QStringList mine{QStringLiteral("deleteProductDialog"), QStringLiteral("copyProductDialog"),
                                  QStringLiteral("embedCodeDialog")};
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted() && route->content() && mine.contains(route->content()->objectName()))
            return route;
    return nullptr;
}

void closeRoutes()
{
    while (Route* route = openRoute()) {
        route->dismiss();
        settle(300);
    }
}

// The store's guide and a remote pop-up, offered over the first screen, keep the focus inside them.
void closeFirstScreenOffers()
{
    for (const char* close : {"onboardingSkip", "popupClose"}) {
        QPointer<QAbstractButton> button;  // it goes with what it closes
        waitUntil([&] {
            button = AppFixture::window->findChild<QAbstractButton*>(QString::fromLatin1(close));
            return button && button->isVisible();
        }, 1500);
        if (button && button->isVisible())
            button->click();
        waitUntil([&] { return !button || !button->isVisible(); });
    }
    AppFixture::window->activateWindow();
}

ordered_json productRecord(const std::string& id, const std::string& name, ordered_json extra = ordered_json::object())
{
    ordered_json p = {{"id", id},          {"createdAt", "2026-01-01T10:00:00.000Z"}, {"updatedAt", "2026-01-01T10:00:00.000Z"},
                      {"slug", id + "-x"}, {"name", name},                              {"media", ordered_json::array()},
                      {"storeId", "s1"},   {"price", 1000},                             {"status", "published"}};
    for (auto& [key, value] : extra.items())
        p[key] = value;
    return p;
}

void shoot(const QString& name)
{
    settle(300);
    selvo::testing::saveScreenshot(AppFixture::window.get(), name);
}

// A store with no products: the first (empty) page reaches a list that showed
// none, then comes again (a reload), then its rows arrive.
TEST(ProductRowsViewTest, AnEmptyFirstPageIsDisplayedAndSyncsAgain)
{
    int reportsAsked = 0;
    ProductRowsView rows({.fetchReport = [&](const Product&) { ++reportsAsked; }});
    rows.setStore(true, QStringLiteral("DA"));
    for (int i = 0; i < 2; ++i) {
        rows.setTarget(std::vector<Product>{});
        rows.syncNow();
        EXPECT_TRUE(rows.displayedIds().empty());
    }
    rows.setTarget(std::vector<Product>{Product{.id = "p1"}});
    rows.syncNow();
    EXPECT_EQ(rows.displayedIds(), std::vector<std::string>{"p1"});
    EXPECT_EQ(reportsAsked, 1);
}

// The list kept under a page pushed over it (the create menu's categories
// page): a category made or removed there reaches the list's filters.
TEST_F(AppFixture, ProductsCategoriesWrittenElsewhereReachTheFilters)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->categories() && view->categories()->size() == 3; }));
    CategoryCreate create{.storeId = "s1", .name = "Sandales"};
    const Category made = selvo::testing::runTask(sv.categories.create(std::move(create)));
    EXPECT_TRUE(waitUntil([&] { return view->categories()->size() == 4; }));
    selvo::testing::runTask(sv.categories.remove(QString::fromStdString(made.id)));
    EXPECT_TRUE(waitUntil([&] { return view->categories()->size() == 3; }));
}

// The first read of the categories answered after a category made meanwhile
// was listed by the read its notice started: the later read's list stays.
TEST_F(AppFixture, ProductsCategoriesReadBeforeAWriteLeaveTheListReadAfterIt)
{
    useLanguage("en");
    selvo::testing::AnswerGate gate;
    server->holdAnswers("GET", "/categories", gate.held());
    MerchantStoreProductsView* view = openProducts();  // the log starts again as it opens
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !server->requests("GET", "/categories").empty(); }));
    CategoryCreate create{.storeId = "s1", .name = "Sandales"};
    const Category made = selvo::testing::runTask(sv.categories.create(std::move(create)));
    ASSERT_TRUE(waitUntil([&] { return view->categories() && view->categories()->size() == 4; }));
    ASSERT_TRUE(waitUntil([] { return HttpClient::inFlight() == 1; }));  // the held read alone
    gate.open();
    ASSERT_TRUE(waitUntil([] { return HttpClient::inFlight() == 0; }));
    selvo::testing::spinOnce();
    EXPECT_EQ(view->categories()->size(), 4u);
    selvo::testing::runTask(sv.categories.remove(QString::fromStdString(made.id)));  // the next tests count three
}

TEST_F(AppFixture, ProductsListPagesOfTwentyWithLoadMore)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    auto lists = productLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].query, (Pairs{{"limit", "20"}, {"with", "lor"}, {"store_id", "s1"}}));
    ASSERT_TRUE(waitUntil([] { return !server->requests("GET", "/categories").empty(); }));
    EXPECT_EQ(server->requests("GET", "/categories")[0].query, (Pairs{{"store_id", "s1"}}));
    ASSERT_TRUE(waitUntil([&] { return view->categories() && view->categories()->size() == 3; }));
    EXPECT_EQ(view->products()->size(), 20u);
    ASSERT_TRUE(waitUntil([&] { return view->rows()->displayedIds().size() == 20; }));
    // The embedded reports arrive with the page: no request per row.
    EXPECT_TRUE(view->products()->front().lor.has_value());
    EXPECT_TRUE(server->requests("GET", "/stores/s1/products/p1/analytics/lor").empty());

    for (const auto& [page, count] : std::vector<std::pair<std::string, std::size_t>>{{"2", 40}, {"3", 48}}) {
        QPushButton* more = view->rows()->loadMoreButton();
        ASSERT_TRUE(more->isVisible()) << page;
        EXPECT_EQ(more->text(), QStringLiteral("Load More"));
        QTest::mouseClick(more, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&, count = count] { return view->products()->size() == count && !view->isLoading(); })) << page;
        lists = productLists();
        EXPECT_EQ(lists.back().queryValues("page"), std::vector<std::string>{page});
    }
    EXPECT_FALSE(view->rows()->loadMoreButton()->isVisible());
    EXPECT_EQ(productLists().size(), 3u);
    shoot(QStringLiteral("products_list_wide_en"));
}

// The list is one Tab stop walked by the keys: the arrows move the marked row,
// Space selects it, the menu key opens its actions, Down past the last row
// loads the next page and Enter opens the row.
TEST_F(AppFixture, ProductsRowsWalkedByTheKeys)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    ProductRowsView* rows = view->rows();
    ASSERT_TRUE(waitUntil([&] { return rows->displayedIds().size() == 20 && !view->isLoading(); }));
    const std::vector<std::string> ids = rows->displayedIds();
    closeFirstScreenOffers();
    // Tab from the search field reaches the list.
    auto* search = view->findChild<QLineEdit*>(QStringLiteral("productsSearchField"));
    ASSERT_NE(search, nullptr);
    search->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return search->hasFocus(); }));
    QTest::keyClick(search, Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return rows->hasFocus(); })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " + QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(rows->currentId(), ids[0]);
    EXPECT_TRUE(waitUntil([&] { return showsFocusMark(rows); }));

    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Up);
    EXPECT_EQ(rows->currentId(), ids[1]);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(view->selectedIds(), (std::set<std::string>{ids[1]}));
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_TRUE(view->selectedIds().empty());

    QTest::keyClick(rows, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    window->activateWindow();  // a menu closed leaves none active here
    ASSERT_TRUE(waitUntil([&] { return rows->hasFocus(); }));
    EXPECT_TRUE(showsFocusMark(rows)) << "the menu's row is still the keys' one";

    // End scrolls the last row into view; Down from there asks for page 2.
    QTest::keyClick(rows, Qt::Key_End);
    EXPECT_EQ(rows->currentId(), ids.back());
    const auto last = rows->rowRect(ids.back());
    ASSERT_TRUE(last);
    EXPECT_LE(last->bottom(), rows->viewport()->height());
    QTest::keyClick(rows, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return view->products()->size() == 40 && !view->isLoading(); }));
    EXPECT_EQ(productLists().back().queryValues("page"), std::vector<std::string>{"2"});
    // The list shows the new page once its scheduled synchronisation has run.
    ASSERT_TRUE(waitUntil([&] { return rows->displayedIds().size() == 40; }));
    QTest::keyClick(rows, Qt::Key_Down);
    const std::string opened = rows->currentId();
    EXPECT_NE(opened, ids.back());

    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/products/") + QString::fromStdString(opened), 8000));
}

// The list holding the focus with no row shown as current (the code put the
// focus there after the search field had it, the row scrolled away): the first
// Space only shows the current row, in view, and the next selects it.
TEST_F(AppFixture, ProductsRowsActOnlyOnARowShownAsCurrent)
{
    using selvo::testing::FocusCame;
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    ProductRowsView* rows = view->rows();
    ASSERT_TRUE(waitUntil([&] { return rows->displayedIds().size() == 20 && !view->isLoading(); }));
    closeFirstScreenOffers();
    auto* beside = view->findChild<QLineEdit*>(QStringLiteral("productsSearchField"));
    ASSERT_NE(beside, nullptr);
    for (const FocusCame came : {FocusCame::byCode, FocusCame::scrolledAway}) {
        SCOPED_TRACE(int(came));
        selvo::testing::bringFocus(rows, beside, came, Qt::Key_Down, [] { settle(300); });
        ASSERT_TRUE(rows->hasFocus());
        const std::string current = rows->currentId();
        ASSERT_FALSE(current.empty());
        QTest::keyClick(rows, Qt::Key_Space);
        settle(300);
        EXPECT_TRUE(view->selectedIds().empty()) << "nothing showed as current";
        EXPECT_EQ(rows->currentId(), current);
        EXPECT_TRUE(showsFocusMark(rows));
        const auto row = rows->rowRect(current);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->bottom() <= rows->viewport()->height() && row->top() >= 0);
        QTest::keyClick(rows, Qt::Key_Space);
        EXPECT_EQ(view->selectedIds(), (std::set<std::string>{current}));
        QTest::keyClick(rows, Qt::Key_Space);
        EXPECT_TRUE(view->selectedIds().empty());
    }
}

TEST_F(AppFixture, ProductsSearchNarrowsAtOnceAndReloadsAfterEnter)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    auto* field = view->findChild<QLineEdit*>(QStringLiteral("productsSearchField"));
    ASSERT_NE(field, nullptr);
    server->clearLog();
    QTest::keyClicks(field, QStringLiteral("kabyle"));
    pause(500);
    EXPECT_TRUE(productLists().empty());
    const std::optional<std::vector<Product>> narrowed = view->filteredProducts();
    ASSERT_TRUE(narrowed);
    std::vector<std::string> ids;
    for (const auto& p : *narrowed)
        ids.push_back(p.id);
    EXPECT_EQ(ids, std::vector<std::string>{"p24"});  // "Robe kabyle" is not loaded yet
    ASSERT_TRUE(waitUntil([&] { return view->rows()->displayedIds() == ids; }));

    QTest::keyClick(field, Qt::Key_Return);
    pause(200);
    EXPECT_TRUE(productLists().empty());  // 350 ms after Enter
    ASSERT_TRUE(waitUntil([] { return productLists().size() == 1; }));
    EXPECT_EQ(productLists()[0].queryValues("q"), std::vector<std::string>{"kabyle"});
    EXPECT_TRUE(productLists()[0].queryValues("page").empty());

    field->clear();  // an emptied field reloads on Enter
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return productLists().size() == 2; }));
    EXPECT_TRUE(productLists()[1].queryValues("q").empty());
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    QTest::keyClicks(field, QStringLiteral("a+b"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return productLists().size() == 3; }));
    EXPECT_EQ(productLists()[2].queryValues("q"), std::vector<std::string>{"a+b"});
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return productLists().size() == 4 && !view->isLoading(); }));
}

TEST_F(AppFixture, ProductsValidationFailureShowsOneSnackBarAndKeepsTheRows)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    const std::size_t loaded = view->products()->size();
    SnackTexts snacks;
    server->script("GET", "/products",
                   selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "X"}}, {{"message", "Y"}}})}}), 1);
    QTest::mouseClick(view->rows()->loadMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("X\nY")));
    pause(300);
    EXPECT_EQ(snacks.texts.size(), 1);
    EXPECT_EQ(view->products()->size(), loaded);
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->rows()->loadMoreButton()->isVisible());
    SnackTexts::skip();
}

TEST_F(AppFixture, ProductsAnOvertakenAnswerIsDropped)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    // A slow first answer with other rows, then a filter change answered at once.
    ordered_json stale = {{"data", ordered_json::array({productRecord("stale", "Stale")})},
                          {"meta", {{"total", 1}, {"perPage", 20}, {"currentPage", 1}}}};
    selvo::testing::Answer slow = selvo::testing::Answer::json(200, stale);
    slow.delay = std::chrono::milliseconds(800);
    server->script("GET", "/products", slow, 1);
    QMetaObject::invokeMethod(view, [view] { view->updateFilters({}); });
    pause(100);
    view->updateFilters(ProductListFilters{.statuses = {ProductStatus::draft}});
    pause(1500);
    ASSERT_TRUE(view->products());
    for (const auto& p : *view->products())
        EXPECT_NE(p.id, "stale");
    EXPECT_FALSE(view->isLoading());
    view->updateFilters({});
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && view->products()->size() == 20; }));
}

// A product written while a reload is on its way (its status chosen in the
// list, one deleted from its menu, one created elsewhere) stays written once
// the reload's answer, read before the write, comes.
TEST_F(AppFixture, ProductsWrittenWhileAReloadIsOnItsWayStayWritten)
{
    const ordered_json p24 = server->item("products", "p24");
    const ordered_json p48 = server->item("products", "p48");
    struct Case {
        const char* name;
        std::function<std::string(MerchantStoreProductsView*)> write;  // the product it wrote
        std::function<bool(MerchantStoreProductsView*, const std::string&)> shows;
    };
    const std::vector<Case> cases{
        {"status chosen in the list",
         [](MerchantStoreProductsView* view) {
             clickPart(view, "p24", RowPart::status);
             choose(openMenu(), "status_unlisted");
             EXPECT_TRUE(waitUntil([&] { return statusOf(view, "p24") == ProductStatus::unlisted; }));
             return std::string("p24");
         },
         [](MerchantStoreProductsView* view, const std::string& id) { return statusOf(view, id) == ProductStatus::unlisted; }},
        {"deleted from its menu",
         [](MerchantStoreProductsView* view) {
             clickPart(view, "p48", RowPart::actions);
             choose(openMenu(), "menu_delete");
             FormDialog* dialog = nullptr;
             EXPECT_TRUE(waitUntil([&] { return (dialog = visible<FormDialog>(QStringLiteral("deleteProductDialog"))) != nullptr; }));
             if (dialog)
                 dialog->submit();
             EXPECT_TRUE(waitUntil([&] { return !hasProduct(view, "p48"); }, 4000));
             return std::string("p48");
         },
         [](MerchantStoreProductsView* view, const std::string& id) { return !hasProduct(view, id); }},
        {"created elsewhere",
         [](MerchantStoreProductsView*) {
             ProductCreate here;
             here.name = "Nouveau";
             here.slug = "nouveau";
             here.storeId = "s1";
             here.price = 10;
             return selvo::testing::runTask(sv.products.create(here)).id;
         },
         [](MerchantStoreProductsView* view, const std::string& id) { return hasProduct(view, id); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MerchantStoreProductsView* view = openProducts();
        ASSERT_NE(view, nullptr);
        ordered_json listed = ordered_json::array();
        for (const Product& p : *view->products())
            listed.push_back(p.toJson().value());
        listed.push_back(productRecord("earlier", "Earlier"));  // only the reload lists it: shown once it is in
        selvo::testing::AnswerGate gate;
        selvo::testing::Answer before = selvo::testing::Answer::json(
            200, {{"data", listed}, {"meta", {{"total", listed.size()}, {"perPage", 20}, {"currentPage", 1}}}});
        before.held = gate.held();
        server->script("GET", "/products", before, 1);
        server->clearLog();
        auto* field = view->findChild<QLineEdit*>(QStringLiteral("productsSearchField"));
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_Return);  // an empty field reloads
        ASSERT_TRUE(waitUntil([] { return productLists().size() == 1; }));
        const std::string id = c.write(view);
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return hasProduct(view, "earlier"); }));
        EXPECT_TRUE(c.shows(view, id));
        if (id != "p24" && id != "p48")
            selvo::testing::runTask(sv.products.remove(QString::fromStdString(id)));
        server->put("products", p24);
        server->put("products", p48);
        ASSERT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
    }
    SnackTexts::skip();
}

// What another writer does reaches the rows as its change notice comes (a
// teammate's rename, a product made or deleted in another window), without a
// reload of the list; the row the keys stand on, deleted, hands its place to
// the row after it.
TEST_F(AppFixture, ProductsWrittenElsewhereReachTheRows)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    ProductRowsView* rows = view->rows();
    ASSERT_TRUE(waitUntil([&] { return rows->displayedIds().size() == 20; }));
    const std::vector<std::string> ids = rows->displayedIds();
    const ordered_json renamedWas = server->item("products", ids[2]);
    const ordered_json deletedWas = server->item("products", ids[5]);
    const auto restore = qScopeGuard([&] {
        server->put("products", renamedWas);
        server->put("products", deletedWas);
        server->remove("products", "p-elsewhere");
    });
    const auto nameOf = [&](const std::string& id) {
        for (const Product& p : *view->products())
            if (p.id == id)
                return p.name;
        return std::string();
    };
    server->clearLog();

    ordered_json renamed = renamedWas;
    renamed["name"] = "Renamed elsewhere";
    server->put("products", renamed);
    markChange(QStringLiteral("products"), QStringLiteral("s1"), QString::fromStdString(ids[2]), ChangeKind::updated);
    EXPECT_TRUE(waitUntil([&] { return nameOf(ids[2]) == "Renamed elsewhere"; }));

    server->put("products", productRecord("p-elsewhere", "Made elsewhere", {{"createdAt", "2030-01-01T10:00:00.000Z"}}));
    markChange(QStringLiteral("products"), QStringLiteral("s1"), QStringLiteral("p-elsewhere"), ChangeKind::created);
    EXPECT_TRUE(waitUntil([&] { return hasProduct(view, "p-elsewhere"); }));
    ASSERT_TRUE(waitUntil([&] { return rows->displayedIds().size() == 21; }));

    closeFirstScreenOffers();
    rows->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return rows->hasFocus(); }));
    QTest::keyClick(rows, Qt::Key_Home);
    for (int i = 0; i < 25 && rows->currentId() != ids[5]; ++i)
        QTest::keyClick(rows, Qt::Key_Down);
    ASSERT_EQ(rows->currentId(), ids[5]);
    server->remove("products", ids[5]);
    markChange(QStringLiteral("products"), QString(), QString::fromStdString(ids[5]), ChangeKind::deleted);
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<std::string> shown = rows->displayedIds();
        return !hasProduct(view, ids[5]) && std::find(shown.begin(), shown.end(), ids[5]) == shown.end();
    }));
    EXPECT_EQ(rows->currentId(), ids[6]);
    EXPECT_TRUE(rows->hasFocus());
    EXPECT_TRUE(productLists().empty()) << "the list was read again";

    // A bulk change elsewhere: one read of the list, not one read per product.
    server->clearLog();
    for (int i = 7; i < 17; ++i)
        markChange(QStringLiteral("products"), QStringLiteral("s1"), QString::fromStdString(ids[i]), ChangeKind::updated);
    EXPECT_TRUE(waitUntil([&] { return productLists().size() == 1; }));
    EXPECT_TRUE(server->requests("GET", "/products/" + ids[7]).empty());
}

// Two saves of a product: the earlier one's answer, landing last, leaves the
// row with the later one's values (as the server has it), not even for the
// moment before the row is read again.
TEST_F(AppFixture, ProductsAnEarlierSavesAnswerLandingLastLeavesTheLaterValues)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(hasProduct(view, "p24"));
    const ordered_json was = server->item("products", "p24");
    const auto restore = qScopeGuard([&] { server->put("products", was); });
    const auto nameOf = [&] {
        for (const Product& p : *view->products())
            if (p.id == "p24")
                return p.name;
        return std::string();
    };
    ordered_json earlier = was;
    earlier["name"] = "Earlier";
    earlier["updatedAt"] = DateTime::parse(was["updatedAt"].get<std::string>()).addMicroseconds(1000).toIso8601();
    selvo::testing::AnswerGate saveGate;
    selvo::testing::Answer held = selvo::testing::Answer::json(200, earlier);
    held.held = saveGate.held();
    server->script("PUT", "/products/p24", held, 1);
    // The reads after each save's notice wait, so the row shows what the answers left.
    selvo::testing::AnswerGate readGate;
    server->route("GET", "/products/p24", readGate.holdThenPass());
    const auto rename = [](const char* name) {
        ProductUpdate update;
        update.name = name;
        return sv.products.update(std::move(update), QStringLiteral("p24"));
    };
    auto first = rename("Earlier");
    ASSERT_TRUE(waitUntil([] { return !server->requests("PUT", "/products/p24").empty(); }));
    selvo::testing::runTask(rename("Later"));
    EXPECT_EQ(nameOf(), "Later");
    saveGate.open();
    selvo::testing::runTask(std::move(first));
    EXPECT_EQ(nameOf(), "Later");
    EXPECT_EQ(server->item("products", "p24")["name"], "Later");
}

// A read again that fails leaves the rows as they were under the kit's line
// that says so, why, and offers Retry; a read that succeeds takes it away.
TEST_F(AppFixture, ProductsAFailedReadAgainStandsOverTheRows)
{
    useLanguage("fr");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    const std::size_t loaded = view->products()->size();
    auto* line = view->findChild<RefreshFailedLine*>(QStringLiteral("productsRefreshFailed"));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible());
    server->script("GET", "/products", selvo::testing::Answer::json(500, {{"message", "Base indisponible"}}), 1);
    view->refresh();
    ASSERT_TRUE(waitUntil([&] { return line->isVisible() && !view->isLoading(); }));
    EXPECT_EQ(line->why(), QStringLiteral("Base indisponible"));
    EXPECT_EQ(view->products()->size(), loaded);
    // The rows take the kept list on the loop's next turn.
    EXPECT_TRUE(waitUntil([&] { return view->rows()->displayedIds().size() == loaded; }))
        << view->rows()->displayedIds().size() << " rows shown";
    ASSERT_FALSE(view->rows()->displayedIds().empty());
    // The rows start below the line, not under it.
    const auto first = view->rows()->rowRect(view->rows()->displayedIds().front());
    ASSERT_TRUE(first);
    EXPECT_GE(view->rows()->viewport()->mapToGlobal(first->topLeft()).y(), line->mapToGlobal(QPoint(0, line->height())).y());
    QTest::mouseClick(line->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !line->isVisible() && !view->isLoading(); }));
    useLanguage("en");
}

TEST_F(AppFixture, ProductsColumnsFollowTheWindowWidth)
{
    using C = products_list::Column;
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    const std::pair<int, std::vector<C>> cases[] = {
        {499, {C::selection, C::image, C::name, C::actions}},
        {500, {C::selection, C::image, C::name, C::price, C::actions}},
        {960, {C::selection, C::image, C::name, C::price, C::stock, C::actions}},
        {1280, {C::selection, C::image, C::name, C::price, C::stock, C::status, C::actions}},
    };
    for (const auto& [width, columns] : cases) {
        window->resize(width, 760);
        ASSERT_TRUE(waitUntil([&, columns = columns] { return view->rows()->columns() == columns; })) << width;
    }
}

// A row's SKU line is written as the language writes a label and its value.
TEST_F(AppFixture, ProductsSkuLinePunctuatesAsTheLanguageDoes)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "SKU\u202f: P-DEMO0039"}, {"ar", "SKU: P-DEMO0039"}, {"en", "SKU: P-DEMO0039"}};
    for (const auto& [code, line] : cases) {
        useLanguage(code);
        EXPECT_EQ(productRowTexts(view).skuLine.arg(QStringLiteral("P-DEMO0039")), QString::fromUtf8(line)) << code;
    }
}

TEST_F(AppFixture, ProductsStatusChangeSendsOnlyStoreAndStatus)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    SnackTexts snacks;
    server->clearLog();
    // The current status sends nothing.
    clickPart(view, "p24", RowPart::status);
    choose(openMenu(), "status_published");
    pause(400);
    EXPECT_TRUE(server->requests("PUT", "/products/p24").empty());

    clickPart(view, "p24", RowPart::status);
    choose(openMenu(), "status_unlisted");
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/products/p24").size() == 1; }));
    EXPECT_EQ(server->requests("PUT", "/products/p24")[0].body, R"({"storeId":"s1","status":"unlisted"})");
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Status updated to Unlisted")));
    // The repository's update reaches the row that the next click reads.
    ASSERT_TRUE(waitUntil([&] {
        return statusOf(view, "p24") == ProductStatus::unlisted && !view->rows()->isSyncScheduled();
    }));
    clickPart(view, "p24", RowPart::status);
    choose(openMenu(), "status_published");
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/products/p24").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return statusOf(view, "p24") == ProductStatus::published; }));
    SnackTexts::skip();
}

// A row's menu stays open while the list changes under it: its entries act on
// the product as listed when chosen, and on none once it left the list; the
// snack bar names the status in the window's language.
TEST_F(AppFixture, ProductsRowMenusActOnTheProductAsListedWhenChosen)
{
    const ordered_json kept24 = server->item("products", "p24");
    const ordered_json kept48 = server->item("products", "p48");
    useLanguage("ar");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(statusOf(view, "p24"), ProductStatus::published);
    SnackTexts snacks;
    server->clearLog();
    clickPart(view, "p24", RowPart::status);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ProductUpdate draft;
    draft.storeId = "s1";
    draft.status = ProductStatus::draft;
    selvo::testing::runTask(sv.products.update(draft, QStringLiteral("p24")));
    ASSERT_TRUE(waitUntil([&] { return statusOf(view, "p24") == ProductStatus::draft; }));
    server->clearLog();
    choose(menu, "status_published");
    ASSERT_TRUE(waitUntil([] { return server->requests("PUT", "/products/p24").size() == 1; }));
    EXPECT_EQ(server->requests("PUT", "/products/p24")[0].body, R"({"storeId":"s1","status":"published"})");
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("تم تحديث الحالة إلى منشور")));
    ASSERT_TRUE(waitUntil([&] { return statusOf(view, "p24") == ProductStatus::published; }));
    SnackTexts::skip();

    // Renamed while the menu is open: the delete asks about the new name.
    useLanguage("en");
    clickPart(view, "p24", RowPart::actions);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ProductUpdate renamed;
    renamed.storeId = "s1";
    renamed.name = "Plateau renommé";
    selvo::testing::runTask(sv.products.update(renamed, QStringLiteral("p24")));
    choose(menu, "menu_delete");
    ASSERT_TRUE(waitUntil([] { return visible<QLabel>(QStringLiteral("deleteProductText")) != nullptr; }));
    EXPECT_TRUE(visible<QLabel>(QStringLiteral("deleteProductText"))->text().contains(QStringLiteral("Plateau renommé")));
    closeRoutes();

    // Gone from the list while the menu is open: no entry acts on it.
    for (const char* action : {"menu_delete", "menu_copyProduct", "menu_edit"}) {
        SCOPED_TRACE(action);
        clickPart(view, "p48", RowPart::actions);
        menu = openMenu();
        ASSERT_NE(menu, nullptr);
        view->removeProduct("p48");
        choose(menu, action);
        spinEventLoop(300);
        EXPECT_EQ(openRoute(), nullptr);
        EXPECT_EQ(application->router()->location(), QStringLiteral("/stores/s1/products"));
        closeRoutes();
        server->put("products", kept48);
        view = openProducts();
        ASSERT_NE(view, nullptr);
    }
    server->put("products", kept24);
}

TEST_F(AppFixture, ProductsSelectionIsKeptByIdAndADeleteWaitsASecond)
{
    useLanguage("en");
    const ordered_json kept = server->item("products", "p48");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(hasProduct(view, "p48"));
    clickPart(view, "p48", RowPart::selection);
    clickPart(view, "p24", RowPart::selection);
    EXPECT_EQ(view->selectedIds(), (std::set<std::string>{"p24", "p48"}));
    // An update of a selected row keeps it selected.
    server->clearLog();
    clickPart(view, "p24", RowPart::status);
    choose(openMenu(), "status_draft");
    ASSERT_TRUE(waitUntil([&] { return statusOf(view, "p24") == ProductStatus::draft; }));
    EXPECT_EQ(view->selectedIds().count("p24"), 1u);
    shoot(QStringLiteral("products_list_selected_en"));

    SnackTexts snacks;
    // A rejection keeps the dialog with its messages once.
    server->script("DELETE", "/products/p48",
                   selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "In use"}}})}}), 1);
    clickPart(view, "p48", RowPart::actions);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    shoot(QStringLiteral("products_row_menu_en"));
    choose(menu, "menu_delete");
    FormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visible<FormDialog>(QStringLiteral("deleteProductDialog"))) != nullptr; }));
    EXPECT_EQ(visible<QLabel>(QStringLiteral("deleteProductText"))->text(),
              QStringLiteral("Are you sure you want to delete the product \"Ceinture en cuir\"?\nThis action is final and cannot be undone."));
    shoot(QStringLiteral("products_delete_dialog_en"));
    const qint64 submitted = QDateTime::currentMSecsSinceEpoch();
    dialog->submit();
    ASSERT_TRUE(waitUntil([] { return server->requests("DELETE", "/products/p48").size() == 1; }, 4000));
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - submitted, 1000);
    ASSERT_TRUE(waitUntil([&] { return dialog->status() == FutureStatus::error; }));
    EXPECT_TRUE(dialog->isVisible());
    int shown = 0;
    for (auto* label : dialog->findChildren<QLabel*>())
        shown += label->isVisible() && label->text().contains(QStringLiteral("In use")) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(hasProduct(view, "p48"));

    dialog->submit();
    ASSERT_TRUE(waitUntil([] { return server->requests("DELETE", "/products/p48").size() == 2; }, 4000));
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Product \"Ceinture en cuir\" deleted successfully")));
    EXPECT_FALSE(hasProduct(view, "p48"));
    EXPECT_EQ(view->selectedIds(), std::set<std::string>{"p24"});
    ASSERT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
    SnackTexts::skip();
    clickPart(view, "p24", RowPart::status);
    choose(openMenu(), "status_published");
    ASSERT_TRUE(waitUntil([&] { return statusOf(view, "p24") == ProductStatus::published; }));
    SnackTexts::skip();
    server->put("products", kept);
}

// A refusal that comes once the merchant went on (the delete dialog closed by
// Escape, the list left after a status was chosen for a row or for the
// selection) is told over the window.
TEST_F(AppFixture, ProductsARefusalAfterTheDialogOrTheListWentIsTold)
{
    struct Case {
        const char* name;
        std::string method, path;
        std::function<void(MerchantStoreProductsView*)> start;
        std::function<void()> goOn;
    };
    const auto leaveList = [] {
        AppFixture::application->router()->go(QStringLiteral("/stores/s1/orders"));
        ASSERT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s1/orders"), 8000));
        ASSERT_TRUE(waitUntil([] { return productsView() == nullptr; }, 8000));
    };
    const Case cases[] = {
        {"delete, dialog closed", "DELETE", "/products/p48",
         [](MerchantStoreProductsView* view) {
             clickPart(view, "p48", RowPart::actions);
             choose(openMenu(), "menu_delete");
             FormDialog* dialog = nullptr;
             ASSERT_TRUE(waitUntil([&] { return (dialog = visible<FormDialog>(QStringLiteral("deleteProductDialog"))) != nullptr; }));
             dialog->submit();
         },
         [] {
             QTest::keyClick(visible<FormDialog>(QStringLiteral("deleteProductDialog")), Qt::Key_Escape);
             ASSERT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
         }},
        {"status, list left", "PUT", "/products/p24",
         [](MerchantStoreProductsView* view) {
             clickPart(view, "p24", RowPart::status);
             choose(openMenu(), "status_unlisted");
         },
         leaveList},
        {"bulk status, list left", "PUT", "/products/p24",
         [](MerchantStoreProductsView* view) {
             view->setSelection({"p24"});
             bulkUpdateProductStatus(view->bulkHost(), ProductStatus::unlisted);
         },
         leaveList},
    };
    useLanguage("en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MerchantStoreProductsView* view = openProducts();
        ASSERT_NE(view, nullptr);
        selvo::testing::AnswerGate gate;
        server->route(c.method, c.path,
                      gate.holdThenAnswer(std::optional(selvo::testing::Answer::json(
                          422, {{"errors", ordered_json::array({{{"message", "Refused by the platform"}}})}}))));
        SnackTexts snacks;
        server->clearLog();
        c.start(view);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return server->requests(c.method, c.path).size() == 1; }, 5000));
        c.goOn();
        if (HasFatalFailure())
            return;
        gate.open();
        EXPECT_TRUE(snacks.waitFor(QStringLiteral("Refused by the platform"))) << snacks.texts.join(QStringLiteral(" | ")).toStdString();
        pause(300);
        EXPECT_EQ(std::count_if(snacks.texts.begin(), snacks.texts.end(),
                                [](const QString& text) { return text.contains(QStringLiteral("Refused")); }),
                  1);
        SnackTexts::skip();
    }
}

TEST_F(AppFixture, ProductsVoiceOverOpensTheToolWithTheProduct)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    clickPart(view, "p20", RowPart::actions);
    choose(openMenu(), "menu_createVoiceOver");
    ASSERT_TRUE(landsOn(QStringLiteral("/tools/voiceGen")));
    const RouterState* state = application->router()->currentState();
    ASSERT_NE(state, nullptr);
    const Json* extra = std::any_cast<Json>(&state->extra);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->dump(),
              std::string(R"({"initialPrompt":")") + products_list::kVoiceOverPrompt
                  + R"(","initialStoreId":"s1","initialProductId":"p20","initialStoreName":"Boutique Nour","initialProductName":"Plateau en cuivre"})");
}

// A merchant with many stores in a 1280 × 720 window: the list scrolls in the
// room left above Cancel and Paste, in every language.
TEST_F(AppFixture, ProductsCopyDialogScrollsItsStoresAboveItsButtonsInALowWindow)
{
    for (int i = 20; i < 34; ++i) {
        const std::string id = "s" + std::to_string(i);
        server->put("stores", {{"id", id}, {"name", "Store " + id}, {"slug", "store-" + id}, {"userId", "u1"},
                               {"createdAt", "2025-01-01T09:00:00.000Z"}, {"updatedAt", "2025-01-01T09:00:00.000Z"},
                               {"members", ordered_json::object()}});
    }
    for (const char* language : {"en", "fr", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        window->resize(1280, 720);
        MerchantStoreProductsView* view = openProducts();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(openCopyDialog(view, "s33"));
        settle(300);
        auto* list = visible<QScrollArea>(QStringLiteral("copyStoreList"));
        auto* cancel = visible<QPushButton>(QStringLiteral("copyCancel"));
        auto* dialog = visible<QWidget>(QStringLiteral("copyProductDialog"));
        ASSERT_TRUE(list && cancel && dialog);
        const QRect listBox(list->mapTo(window.get(), QPoint()), list->size());
        const QRect cancelBox(cancel->mapTo(window.get(), QPoint()), cancel->size());
        const QRect dialogBox(dialog->mapTo(window.get(), QPoint()), dialog->size());
        EXPECT_LE(listBox.bottom(), cancelBox.top()) << "the list runs into the buttons";
        EXPECT_TRUE(window->rect().contains(dialogBox)) << "the dialog leaves the window";
        EXPECT_GE(listBox.height(), 3 * 36) << "three stores at least stay in sight";
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the rest scrolls";
        shoot(QStringLiteral("products_copy_dialog_many_") + QString::fromLatin1(language));
        closeRoutes();
    }
    useLanguage("en");
}

TEST_F(AppFixture, ProductsCopyIntoThreeOtherStores)
{
    useLanguage("en");
    for (const char* id : {"s7", "s8"})
        server->put("stores", {{"id", id}, {"name", std::string("Store ") + id}, {"slug", std::string("store-") + id}, {"userId", "u1"},
                               {"createdAt", "2025-01-01T09:00:00.000Z"}, {"updatedAt", "2025-01-01T09:00:00.000Z"},
                               {"members", ordered_json::object()}});
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    const std::size_t rowsBefore = view->products()->size();
    SnackTexts snacks;
    server->clearLog();
    server->script("POST", "/products", selvo::testing::Answer::json(500, {{"message", "Server Error"}}), 1);
    ASSERT_TRUE(openCopyDialog(view));
    auto* paste = visible<QPushButton>(QStringLiteral("copyPaste"));
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(paste->text(), QStringLiteral("Paste"));
    for (const char* id : {"s2", "s6", "s7"})
        QTest::mouseClick(visible<QCheckBox>(QStringLiteral("copyStore_") + id), Qt::LeftButton);
    EXPECT_EQ(paste->text(), QStringLiteral("Paste (3)"));
    shoot(QStringLiteral("products_copy_dialog_en"));
    QTest::mouseClick(paste, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return server->requests("POST", "/products").size() == 3; }, 8000));
    const auto posts = server->requests("POST", "/products");
    std::set<std::string> slugs;
    const QRegularExpression pattern(QStringLiteral("^plateau-en-cuivre-[a-z][a-z0-9]{7}$"));
    const std::string stores[] = {"s2", "s6", "s7"};
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const ordered_json body = posts[i].json();
        EXPECT_EQ(body["storeId"], stores[i]);
        EXPECT_EQ(body["status"], "draft");
        EXPECT_TRUE(body["id"].is_null());
        EXPECT_TRUE(body["categoryId"].is_null());
        EXPECT_TRUE(body["shippingPriceId"].is_null());
        EXPECT_EQ(body["metadata"]["copiedFrom"], "p20");
        EXPECT_TRUE(pattern.match(QString::fromStdString(body["slug"].get<std::string>())).hasMatch()) << body["slug"];
        slugs.insert(body["slug"].get<std::string>());
    }
    EXPECT_EQ(slugs.size(), 3u);
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Failed to copy to 1 store(s): Atelier Djurdjura")));
    EXPECT_TRUE(snacks.texts.back().contains(QStringLiteral("copied to 2 store(s) successfully")));
    pause(300);
    EXPECT_EQ(view->products()->size(), rowsBefore);  // the copies live in other stores
    EXPECT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
    SnackTexts::skip();
}

// A copy whose answer was lost after the store took it is copied, not told as
// failed (the merchant would copy it again); one the store never took is.
TEST_F(AppFixture, ProductsCopyWhoseAnswerWasLostIsLookedForBeforeItIsTold)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    SnackTexts snacks;
    server->clearLog();
    auto landed = std::make_shared<std::string>(server->freshId("products"));
    const auto removeIt = qScopeGuard([landed] { server->remove("products", *landed); });
    auto posts = std::make_shared<std::atomic<int>>(0);
    server->route("POST", "/products", [landed, posts](const LoggedRequest& request) -> std::optional<selvo::testing::Answer> {
        if ((*posts)++ >= 2)  // this test's two copies only: routes outlive the test
            return std::nullopt;
        ordered_json body = request.json();
        if (body["storeId"] == "s2") {  // written, then the connection dropped
            body["id"] = *landed;
            body["createdAt"] = body["updatedAt"] = "2025-01-01T09:00:00.000Z";
            server->put("products", body);
        }
        return selvo::testing::Answer::json(500, ordered_json::object());
    });
    ASSERT_TRUE(openCopyDialog(view));
    pasteCopiesTo({"s2", "s6"});
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Failed to copy to 1 store(s): Atelier Nour"), 8000));
    EXPECT_TRUE(snacks.texts.back().contains(QStringLiteral("copied to 1 store(s) successfully")));
    EXPECT_EQ(server->requests("POST", "/products").size(), 2u);
    EXPECT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
    SnackTexts::skip();
}

// While the copies are sent, neither Escape, the barrier nor leaving the page
// ends the dialog: every store ticked gets its copy and the report shows.
TEST_F(AppFixture, ProductsCopyRunsToItsReportWhateverTriesToCloseIt)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    SnackTexts snacks;
    server->clearLog();
    selvo::testing::AnswerGate gate;
    server->route("POST", "/products", gate.holdThenPass());
    ASSERT_TRUE(openCopyDialog(view));
    pasteCopiesTo({"s2", "s6"});
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("copyPaste")) == nullptr; }));

    Route* route = openRoute();
    ASSERT_NE(route, nullptr);
    QTest::keyClick(route, Qt::Key_Escape);
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
    application->router()->go(QStringLiteral("/stores/s1/orders"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/orders")));
    settle(300);
    EXPECT_EQ(openRoute(), route);

    gate.open();
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("copied to 2 store(s) successfully"), 8000));
    const auto posts = server->requests("POST", "/products");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].json()["storeId"], "s2");
    EXPECT_EQ(posts[1].json()["storeId"], "s6");
    EXPECT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
    SnackTexts::skip();
}

// Select all ticks every store and Deselect all none; Paste follows the
// choice, and what is pasted is one copy per store ticked.
TEST_F(AppFixture, ProductsCopySelectAllAndDeselectAll)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    server->clearLog();
    ASSERT_TRUE(openCopyDialog(view));
    const auto boxes = [] {
        std::vector<QCheckBox*> shown;
        for (auto* box : openRoute()->findChildren<QCheckBox*>())
            if (box->isVisible() && box->objectName().startsWith(QStringLiteral("copyStore_")))
                shown.push_back(box);
        return shown;
    };
    const auto ticked = [&] {
        const std::vector<QCheckBox*> shown = boxes();
        return qsizetype(std::count_if(shown.begin(), shown.end(), [](QCheckBox* box) { return box->isChecked(); }));
    };
    const qsizetype stores = qsizetype(boxes().size());
    ASSERT_GE(stores, 2);
    auto* paste = visible<QPushButton>(QStringLiteral("copyPaste"));
    QTest::mouseClick(visible<QCheckBox>(QStringLiteral("copyStore_s6")), Qt::LeftButton);
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("copySelectAll")), Qt::LeftButton);
    EXPECT_EQ(ticked(), stores);
    EXPECT_EQ(paste->text(), QStringLiteral("Paste (%1)").arg(stores));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("copyDeselectAll")), Qt::LeftButton);
    EXPECT_EQ(ticked(), 0);
    EXPECT_EQ(paste->text(), QStringLiteral("Paste"));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(visible<QLabel>(QStringLiteral("copySelectedLine")), nullptr);
    QTest::mouseClick(visible<QCheckBox>(QStringLiteral("copyStore_s2")), Qt::LeftButton);
    EXPECT_EQ(ticked(), 1);
    EXPECT_EQ(paste->text(), QStringLiteral("Paste (1)"));
    QTest::mouseClick(paste, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openRoute() == nullptr; }, 8000));
    const auto posts = server->requests("POST", "/products");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json()["storeId"], "s2");
    SnackTexts::skip();
}

TEST_F(AppFixture, ProductsEmbedCodeIsCopiedAndUnsafeSizesAreRefused)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    clickPart(view, "p20", RowPart::actions);
    choose(openMenu(), "menu_copyEmbedCode");
    QPushButton* copy = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (copy = visible<QPushButton>(QStringLiteral("embedCopyCode"))) != nullptr; }));
    shoot(QStringLiteral("products_embed_dialog_en"));
    auto* width = visible<QLineEdit>(QStringLiteral("embedWidth"));
    width->setText(QStringLiteral("1px\" onload=\"x"));
    EXPECT_FALSE(copy->isEnabled());
    width->setText(QStringLiteral("100%"));
    EXPECT_TRUE(copy->isEnabled());
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    const QString code = QGuiApplication::clipboard()->text();
    const QStringList lines = code.split('\n');
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[1], QStringLiteral("<script src=\"https://nour.") + QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size()))
                            + QStringLiteral("/embed.js\"></script>"));
    EXPECT_EQ(lines[4], QStringLiteral("<sv-embed "));
    EXPECT_EQ(lines[5], QStringLiteral("  product-id=\"p20\""));
    EXPECT_EQ(lines[6], QStringLiteral("  height=\"700px\""));
    EXPECT_EQ(lines[7], QStringLiteral("  width=\"100%\""));
    EXPECT_EQ(lines[8], QStringLiteral("  theme=\"light\""));
    ASSERT_TRUE(waitUntil([] { return openRoute() == nullptr; }));

    // The JavaScript form, in the dark theme.
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("embedCodeDialog")) == nullptr; }));  // the first one gone
    clickPart(view, "p20", RowPart::actions);
    choose(openMenu(), "menu_copyEmbedCode");
    ASSERT_TRUE(waitUntil([&] { return (copy = visible<QPushButton>(QStringLiteral("embedCopyCode"))) != nullptr; }));
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("embedJavaScript")), Qt::LeftButton);
    EXPECT_TRUE(visible<QPushButton>(QStringLiteral("embedJavaScript"))->isChecked());
    EXPECT_FALSE(visible<QPushButton>(QStringLiteral("embedHtml"))->isChecked());
    visible<QComboBox>(QStringLiteral("embedTheme"))->setCurrentText(QStringLiteral("dark"));
    QTest::mouseClick(copy, Qt::LeftButton);
    const QStringList js = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(js.size(), 14) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(js[2], QStringLiteral("script.src = \"https://nour.") + QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size()))
                         + QStringLiteral("/embed.js\";"));
    EXPECT_EQ(js[8], QStringLiteral("    productId: 'p20',"));
    EXPECT_EQ(js[11], QStringLiteral("    theme: 'dark'"));
    ASSERT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
    SnackTexts::skip();
}

// Opened before the stores holder knows the list's store (a link, a store
// switch on its way), the embed dialog takes the store once it arrives: Copy
// waits for it instead of staying off.
TEST_F(AppFixture, ProductsEmbedCodeFollowsAStoreArrivingLate)
{
    useLanguage("en");
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    auto* stores = application->scope()->holder<ReraviriStoresBloc>();
    ASSERT_TRUE(stores->state().store && stores->state().store->id == "s1");
    const Store nour = *stores->state().store;
    const QString script = QStringLiteral("https://nour.") + QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size()))
                           + QStringLiteral("/embed.js");

    auto reset = stores->run(reraviri_stores_event::Reset{});
    ASSERT_FALSE(stores->state().store);
    showEmbedCodeSetupDialog(view, view->storeId(), QStringLiteral("p20"));
    auto* copy = window->findChild<QPushButton*>(QStringLiteral("embedCopyCode"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled()) << "no store known, nothing to copy";
    stores->add(reraviri_stores_event::Set{nour});
    ASSERT_TRUE(waitUntil([&] { return copy->isEnabled(); }));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("embedSnippet"))->text().contains(script));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(script));
    ASSERT_TRUE(waitUntil([] { return openRoute() == nullptr; }));
    // The stores as the next tests expect them.
    stores->add(reraviri_stores_event::Reload{});
    ASSERT_TRUE(waitUntil([&] { return stores->state().storeById("s2") != nullptr; }, 8000));
    SnackTexts::skip();
}

TEST_F(AppFixture, ProductsPickerModeHandsTheTappedProductBack)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    auto& router = *application->router();
    router.push(QStringLiteral("/stores/s1/products"), std::any(Json::parse(R"({"mode":"select","multiple":true})")));
    MerchantStoreProductsView* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* v : window->findChildren<MerchantStoreProductsView*>())
            if (v != view && v->isVisible() && v->products() && !v->isLoading())
                picker = v;
        return picker != nullptr;
    }, 8000));
    pause(900);
    std::optional<std::string> picked;
    QObject::connect(picker, &MerchantStoreProductsView::productPicked, [&](const Product& p) { picked = p.id; });
    EXPECT_FALSE(picker->findChild<QPushButton*>(QStringLiteral("addProductButton"))->isVisible());
    clickPart(picker, "p36", RowPart::row);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, "p36");
    ASSERT_TRUE(waitUntil([&] { return !router.canPop(); }));
}

TEST_F(AppFixture, ProductsFollowCreationsOfTheirStoreOnly)
{
    MerchantStoreProductsView* view = openProducts();
    ASSERT_NE(view, nullptr);
    const std::size_t before = view->products()->size();
    ProductCreate other;
    other.name = "Elsewhere";
    other.slug = "elsewhere";
    other.storeId = "s2";
    other.price = 10;
    selvo::testing::runTask(sv.products.create(other));
    pause(200);
    EXPECT_EQ(view->products()->size(), before);
    ProductCreate here = other;
    here.name = "Nouveau";
    here.slug = "nouveau";
    here.storeId = "s1";
    const Product created = selvo::testing::runTask(sv.products.create(here));
    ASSERT_TRUE(waitUntil([&] { return view->products()->size() == before + 1; }));
    EXPECT_EQ(view->products()->front().id, created.id);
    ASSERT_TRUE(waitUntil([&] { return !view->rows()->displayedIds().empty() && view->rows()->displayedIds().front() == created.id; }));
    selvo::testing::runTask(sv.products.remove(QString::fromStdString(created.id)));
}

// The demo pictures under the addresses the seed gives (the devserver's port).
void installSeedPictures()
{
    ImageCache* cache = ImageCache::of(AppFixture::window.get());
    for (const auto& picture : AppFixture::server->items("__pictures")) {
        const std::string id = picture.value("id", "");
        cache->insertBytes(QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/") + QString::fromStdString(id),
                           QByteArray::fromBase64(QByteArray::fromStdString(picture.value("base64", ""))));
    }
}

TEST_F(AppFixture, ProductsScreenshotsInThreeLanguages)
{
    installSeedPictures();
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QString::fromLatin1(language);
        MerchantStoreProductsView* view = openProducts(1280);
        ASSERT_NE(view, nullptr) << language;
        shoot(QStringLiteral("products_list_wide_") + suffix);
        window->resize(480, 760);
        pause(500);
        shoot(QStringLiteral("products_list_narrow_") + suffix);
        window->resize(1280, 760);
        pause(300);
        clickPart(view, "p36", RowPart::selection);
        shoot(QStringLiteral("products_list_selected_") + suffix);
        clickPart(view, "p36", RowPart::selection);
        clickPart(view, "p20", RowPart::actions);
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        settle(300);
        selvo::testing::saveScreenshot(menu, QStringLiteral("products_row_menu_") + suffix);
        choose(menu, "menu_delete");
        settle(400);
        shoot(QStringLiteral("products_delete_dialog_") + suffix);
        closeRoutes();
        clickPart(view, "p20", RowPart::actions);
        choose(openMenu(), "menu_copyProduct");
        waitUntil([] { return visible<QCheckBox>(QStringLiteral("copyStore_s6")) != nullptr; });
        if (auto* box = visible<QCheckBox>(QStringLiteral("copyStore_s6")))
            QTest::mouseClick(box, Qt::LeftButton);
        shoot(QStringLiteral("products_copy_dialog_") + suffix);
        closeRoutes();
        clickPart(view, "p20", RowPart::actions);
        choose(openMenu(), "menu_copyEmbedCode");
        settle(400);
        shoot(QStringLiteral("products_embed_dialog_") + suffix);
        closeRoutes();
        clickPart(view, "p20", RowPart::status);
        QMenu* status = openMenu();
        settle(300);
        if (status)
            selvo::testing::saveScreenshot(status, QStringLiteral("products_status_menu_") + suffix);
        if (status)
            status->close();
        SnackTexts::skip();
    }
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing
