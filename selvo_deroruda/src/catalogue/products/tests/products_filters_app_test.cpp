// The products list's filter area in the running application against the
// stand-in server: status tabs, the type filter's query tree, the stored saved
// filters, the bulk loops, the compact row and the date control by width;
// screenshots with SCREENSHOT_DIR.
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/app/tests/settle.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/orders/state/orders_filter_button.h"
#include "selvo_deroruda/src/catalogue/products/filters/product_bulk_actions.h"
#include "selvo_deroruda/src/catalogue/products/filters/product_ready_filters.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_area.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_fields.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/filters/tests/filter_builder_test_support.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

void wait(int ms)
{
    spinEventLoop(ms);
}

PreferencesStore& preferences()
{
    return *AppFixture::application->scope()->holder<PreferencesStore>();
}

void setLanguage(const char* code)
{
    auto* settings = AppFixture::application->scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] {
        return AppFixture::application->scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code));
    }));
    settle(100);
}

std::vector<LoggedRequest> lists()
{
    return AppFixture::server->requests("GET", "/products");
}

// The store's products list opened afresh by way of its orders page.
MerchantStoreProductsView* openList(int width = 1280, const QString& store = QStringLiteral("s1"))
{
    auto* auth = AppFixture::application->scope()->holder<AuthBloc>();
    if (!auth->state()->signedIn()) {
        auth->add(AuthSignin{"demo@selvo.dz", "demo1234"});
        waitUntil([auth] { return auth->state()->signedIn(); });
    }
    AppFixture::window->resize(width, 760);
    auto& router = *AppFixture::application->router();
    router.go(QStringLiteral("/stores/") + store + QStringLiteral("/orders"));
    AppFixture::landsOn(QStringLiteral("/stores/") + store + QStringLiteral("/orders"), 8000);
    settle(600);
    AppFixture::server->clearLog();
    router.go(QStringLiteral("/stores/") + store + QStringLiteral("/products"));
    MerchantStoreProductsView* view = nullptr;
    waitUntil([&] {
        for (auto* v : AppFixture::window->findChildren<MerchantStoreProductsView*>())
            if (v->isVisible() && v->storeId() == store)
                view = v;
        return view && view->products() && !view->isLoading();
    }, 8000);
    wait(900);
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted() && (route->inherits("selvo::ui::DrawerRoute") || route->inherits("selvo::ui::SheetRoute")))
            route->dismiss();
    settle(300);
    return view;
}

template <typename T>
T* shown(QWidget* in, const QString& name)
{
    for (T* w : in->findChildren<T*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

// The shown widget, waited for: a header rebuilt after a load shows its new chips a turn later.
template <typename T>
T* appear(QWidget* in, const QString& name)
{
    T* found = nullptr;
    waitUntil([&] { return (found = shown<T>(in, name)) != nullptr; });
    return found;
}

void tap(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Triggers one entry of a key's submenu, as the bar's menu would.
void chooseEntry(MerchantStoreProductsView* view, const char* key, const char* entry)
{
    const QList<QAction*> items = view->filterRow()->filterBar()->submenuItems(QString::fromLatin1(key), view);
    QAction* found = nullptr;
    for (QAction* a : items)
        if (a->objectName() == QLatin1String("choice_") + QLatin1String(entry))
            found = a;
    ASSERT_NE(found, nullptr) << entry;
    found->trigger();
    qDeleteAll(items);
}

bool entryChecked(MerchantStoreProductsView* view, const char* key, const char* entry)
{
    const QList<QAction*> items = view->filterRow()->filterBar()->submenuItems(QString::fromLatin1(key), view);
    bool checked = false;
    for (QAction* a : items)
        if (a->objectName() == QLatin1String("choice_") + QLatin1String(entry))
            checked = a->isChecked();
    qDeleteAll(items);
    return checked;
}

// Waits for one more list request and its answer; the request.
LoggedRequest nextList(MerchantStoreProductsView* view, std::size_t before)
{
    waitUntil([&] { return lists().size() > before && !view->isLoading(); }, 5000);
    const auto all = lists();
    return all.size() > before ? all.back() : LoggedRequest{};
}

QStringList snackTextsNow()
{
    QStringList out;
    if (QWidget* bar = AppFixture::application->scope()->snackBars()->current())
        for (auto* label : bar->findChildren<QLabel*>())
            out << label->text();
    return out;
}

bool snackShows(const QString& start)
{
    return waitUntil([&] {
        for (const QString& text : snackTextsNow())
            if (text.startsWith(start))
                return true;
        return false;
    }, 5000);
}

void dropSnacks()
{
    auto* queue = AppFixture::application->scope()->snackBars();
    for (int i = 0; i < 10 && queue->current(); ++i) {
        queue->current()->startExit();
        settle(350);
    }
}

Route* confirmDialog()
{
    Route* found = nullptr;
    waitUntil([&] {
        for (auto* route : AppFixture::window->findChildren<Route*>())
            if (!route->isCompleted() && route->objectName() == QLatin1String("deleteFilterDialog"))
                found = route;
        return found != nullptr;
    }, 3000);
    return found;
}

void answerDialog(const char* button)
{
    Route* dialog = confirmDialog();
    ASSERT_NE(dialog, nullptr);
    settle(300);
    tap(appear<QPushButton>(AppFixture::window.get(), QString::fromLatin1(button)));
}

TEST_F(AppFixture, ProductsStatusTabsAreSingleChoiceAndAllShowsTheTotal)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    ProductsFilterHeader* header = view->filterHeader();
    EXPECT_EQ(header->allBadge(), QStringLiteral("48"));
    const auto tab = [&](const char* name) { return appear<TabChip>(header, QStringLiteral("productsTab_") + name); };

    std::size_t before = lists().size();
    tap(tab("published"));
    LoggedRequest r = nextList(view, before);
    EXPECT_EQ(r.queryValues("status"), std::vector<std::string>{"published"});
    int published = 0;
    for (const auto& p : server->items("products"))
        published += p.value("storeId", "") == "s1" && p.value("status", "") == "published";
    ASSERT_TRUE(waitUntil([&] { return header->allBadge() == QString::number(published); }));

    before = lists().size();
    tap(tab("published"));
    r = nextList(view, before);
    EXPECT_TRUE(r.queryValues("status").empty());
    EXPECT_TRUE(view->filters().statuses.empty());

    tap(tab("draft"));
    wait(100);
    before = lists().size();
    tap(tab("unlisted"));
    r = nextList(view, before);
    EXPECT_EQ(r.queryValues("status"), std::vector<std::string>{"unlisted"});
    EXPECT_TRUE(entryChecked(view, "status", "unlisted"));
    EXPECT_FALSE(entryChecked(view, "status", "all"));
    tap(appear<TabChip>(header, QStringLiteral("productsTab_all")));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && view->filters().statuses.empty(); }));
}

TEST_F(AppFixture, ProductsTypeMenuSendsOnlyTheTreeAndSharesTheSavedFilterSlot)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    tap(appear<TabChip>(view->filterHeader(), QStringLiteral("productsTab_unlisted")));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !view->filters().statuses.empty(); }));
    view->updateFilters(view->filters().copyWith({.categoryId = std::string("c1")}));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));

    std::size_t before = lists().size();
    chooseEntry(view, "type", "service");
    LoggedRequest r = nextList(view, before);
    EXPECT_EQ(r.queryValues("braxo"),
              std::vector<std::string>{R"({"filtering":{"condition":"and","filters":[{"field":"type","operation":"equals","value":"service"}]}})"});
    EXPECT_TRUE(r.queryValues("status").empty());
    EXPECT_TRUE(r.queryValues("categoryId").empty());
    // The server gives the services of every status; the tab still narrows the rows on the device.
    ASSERT_TRUE(view->products() && !view->products()->empty());
    for (const auto& p : *view->products())
        EXPECT_EQ(p.type, ProductType::service) << p.id;
    std::vector<Product> loaded = *view->products();
    loaded.front().status = ProductStatus::published;
    EXPECT_EQ(view->filters().applyTo(loaded, std::nullopt).size(), loaded.size() - 1);
    EXPECT_TRUE(entryChecked(view, "type", "service"));

    // The type chip's delete: the plain query again.
    QWidget* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chip = shown<QWidget>(view, QStringLiteral("productsTypeFilter"))) != nullptr; }));
    EXPECT_EQ(chip->findChild<QLabel*>(QStringLiteral("chipLabel"))->text(), QStringLiteral("Service"));
    before = lists().size();
    tap(chip->findChild<QWidget*>(QStringLiteral("chipDelete")));
    r = nextList(view, before);
    EXPECT_TRUE(r.queryValues("braxo").empty());
    EXPECT_EQ(r.queryValues("status"), std::vector<std::string>{"unlisted"});
    EXPECT_EQ(r.queryValues("categoryId"), std::vector<std::string>{"c1"});

    // A ready-made filter on "type" marks its type; type "All" drops any saved filter.
    const std::optional<SavedFilter> digital = ProductReadyFilters::find("ready_digital", QDateTime::currentDateTime());
    view->filterRow()->filterBar()->toggleSavedFilter(*digital, true);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && view->filters().savedFilter; }));
    EXPECT_TRUE(entryChecked(view, "type", "digital"));
    const std::optional<SavedFilter> drafts = ProductReadyFilters::find("ready_draft", QDateTime::currentDateTime());
    view->filterRow()->filterBar()->toggleSavedFilter(*drafts, true);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && view->filters().savedFilter->id == "ready_draft"; }));
    EXPECT_TRUE(entryChecked(view, "type", "all"));
    EXPECT_EQ(shown<QWidget>(view, QStringLiteral("productsTypeFilter")), nullptr);  // neither active nor pinned
    chooseEntry(view, "type", "all");
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !view->filters().savedFilter; }));

    // Pinned, the type filter is a button: a second click closes its menu rather than showing another.
    SmartFilterBar* bar = view->filterRow()->filterBar()->bar();
    ASSERT_TRUE(waitUntil([&] { return !bar->isLoading(); }));
    bar->togglePin(QStringLiteral("type"));
    QAbstractButton* typeButton = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (typeButton = qobject_cast<QAbstractButton*>(shown<QWidget>(view, QStringLiteral("productsTypeFilter")))) != nullptr;
    }));
    const auto shownMenus = [&] {
        QList<QMenu*> out;
        for (QMenu* menu : view->findChildren<QMenu*>(QStringLiteral("productsMenu_type")))
            if (menu->isVisible())
                out << menu;
        return out;
    };
    qsizetype rows = 0;
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(typeButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return shownMenus().size() == 1; }));
        if (round == 0)
            rows = shownMenus().front()->actions().size();
        EXPECT_GT(rows, 1);
        EXPECT_EQ(shownMenus().front()->actions().size(), rows);
        QTest::mouseClick(typeButton, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return shownMenus().isEmpty(); })) << shownMenus().size();
    }
    bar->togglePin(QStringLiteral("type"));
    view->updateFilters({});
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
}

TEST_F(AppFixture, ProductsStandInEvaluatesTheReadyMadeTrees)
{
    MerchantStoreProductsView* view = openList(1280, QStringLiteral("s6"));
    ASSERT_NE(view, nullptr);
    const auto idsUnder = [&](const char* readyId) {
        view->filterRow()->filterBar()->toggleSavedFilter(*ProductReadyFilters::find(readyId, QDateTime::currentDateTime()), true);
        waitUntil([&] { return !view->isLoading() && view->filters().savedFilter && view->filters().savedFilter->id == readyId; });
        waitUntil([&] { return !view->isLoading(); });
        std::vector<std::string> ids;
        for (const auto& p : *view->products())
            if (p.id.rfind("p16", 0) == 0)  // the seeded ones; other tests copy products into s6
                ids.push_back(p.id);
        return ids;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(idsUnder("ready_with_media"), (Ids{"p166", "p162", "p161", "p160"}));  // newest first
    EXPECT_EQ(idsUnder("ready_without_media"), (Ids{"p165", "p164", "p163"}));
    EXPECT_EQ(idsUnder("ready_out_of_stock"), Ids{"p160"});
    EXPECT_EQ(idsUnder("ready_low_stock"), Ids{"p161"});
    EXPECT_EQ(idsUnder("ready_best_sellers"), (Ids{"p162", "p161", "p160", "p165", "p163", "p166"}));  // by sold, descending
    EXPECT_EQ(idsUnder("ready_service"), (Ids{"p164", "p163"}));
    view->updateFilters({});
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
}

TEST_F(AppFixture, ProductsSavedFiltersAreStoredOnceAndPinsAreShared)
{
    const QString key = QString::fromLatin1(kProductsSavedFiltersKey);
    preferences().remove(key);
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->filterRow()->filterBar()->savedFilters().size() == 14; }));
    const std::optional<QString> written = preferences().getString(key);
    ASSERT_TRUE(written);
    std::vector<std::string> ids;
    for (const auto& f : savedFiltersFromText(written->toStdString()))
        ids.push_back(f.id);
    ASSERT_EQ(ids.size(), 14u);
    EXPECT_EQ(ids.front(), "ready_published");
    EXPECT_EQ(ids.back(), "ready_without_media");

    // Two missing and one of the merchant's own: those two first, written back.
    std::vector<SavedFilter> stored;
    for (const auto& f : ProductReadyFilters::getAll(QDateTime::currentDateTime()))
        if (f.id != "ready_with_media" && f.id != "ready_service")
            stored.push_back(f);
    stored.push_back(SavedFilter{"mine", "Mine", Json(ordered_json{{"filtering", {{"condition", "and"}}}})});
    preferences().setString(key, QString::fromStdString(savedFiltersToText(stored)));
    view = openList();
    ASSERT_TRUE(waitUntil([&] { return view->filterRow()->filterBar()->savedFilters().size() == 15; }));
    ids.clear();
    for (const auto& f : savedFiltersFromText(preferences().getString(key)->toStdString()))
        ids.push_back(f.id);
    EXPECT_EQ(ids[0], "ready_with_media");
    EXPECT_EQ(ids[1], "ready_service");
    EXPECT_EQ(ids.back(), "mine");

    // Broken text: no filters, the text stays byte for byte.
    preferences().setString(key, QStringLiteral("not json"));
    view = openList();
    wait(500);
    EXPECT_TRUE(view->filterRow()->filterBar()->savedFilters().empty());
    EXPECT_EQ(preferences().getString(key), QStringLiteral("not json"));
    preferences().remove(key);

    // Pinning "status" here pins it on the orders list too.
    SmartFilterBar* bar = view->filterRow()->filterBar()->bar();
    ASSERT_TRUE(waitUntil([&] { return !bar->isLoading(); }));
    const bool was = bar->pinned().pinnedFilters.contains(QStringLiteral("status"));
    bar->togglePin(QStringLiteral("status"));
    ASSERT_TRUE(waitUntil([&] {
        const auto pins = preferences().getString(QStringLiteral("orders_pinned_filters"));
        return pins && pins->contains(QStringLiteral("\"status\"")) != was;
    }));
    bar->togglePin(QStringLiteral("status"));
}

// A merchant makes a saved filter from the bar's menu in French: the dialog
// speaks French, the close button keeps nothing, Enter saves the name and tree
// typed; chosen, the filter sends that tree and narrows the list.
TEST_F(AppFixture, ProductsSavedFilterMadeFromTheBarIsStoredAndNarrowsTheList)
{
    const QString key = QString::fromLatin1(kProductsSavedFiltersKey);
    preferences().remove(key);
    setLanguage("fr");
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    ProductsSmartFilterBar* filterBar = view->filterRow()->filterBar();
    SmartFilterBar* bar = filterBar->bar();
    ASSERT_TRUE(waitUntil([&] { return !bar->isLoading() && filterBar->savedFilters().size() == 14; }));
    const auto editor = [] {
        for (auto* route : AppFixture::window->findChildren<Route*>(QStringLiteral("formDialogRoute")))
            if (!route->isCompleted())
                return route;
        return static_cast<Route*>(nullptr);
    };
    const auto start = [&] {
        tap(bar->menuButton()->button());
        settle(200);
        tap(bar->menuButton()->menu()->findChild<QWidget*>(QStringLiteral("createSavedFilterButton")));
        return waitUntil([&] { return editor() != nullptr; });
    };
    const auto field = [&](const char* name) { return editor()->findChild<QLineEdit*>(QString::fromLatin1(name)); };

    ASSERT_TRUE(start());
    QTest::keyClicks(field("filterNameField"), QStringLiteral("Kept nowhere"));
    tap(editor()->findChild<QWidget*>(QStringLiteral("formDialogClose")));
    // The typed name is asked about first; Confirm drops it.
    ASSERT_TRUE(waitUntil([] { return visible<QPushButton>(QStringLiteral("confirmAccept")) != nullptr; }));
    tap(visible<QPushButton>(QStringLiteral("confirmAccept")));
    ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));
    settle(200);
    EXPECT_EQ(filterBar->savedFilters().size(), 14u);

    ASSERT_TRUE(start());
    EXPECT_EQ(editor()->findChild<QLabel*>(QStringLiteral("formDialogTitle"))->text(), QStringLiteral("Créer un filtre avancé"));
    tap(field("filterNameField"));
    QTest::keyClicks(field("filterNameField"), QStringLiteral("Moins de 500"));
    tap(editor()->findChild<QWidget*>(QStringLiteral("addConditionButton")));
    QWidget* row = editor()->findChild<QWidget*>(QStringLiteral("filterConditionRow"));
    ASSERT_NE(row, nullptr);
    chooseField(row, QStringLiteral("price"));
    EXPECT_EQ(row->findChild<QAbstractButton*>(QStringLiteral("conditionFieldButton"))->text(), QStringLiteral("Prix"));
    chooseOperation(row, braxo::QueryOperation::LessThan);
    QLineEdit* value = row->findChild<QLineEdit*>(QStringLiteral("conditionValueNumber"));
    ASSERT_NE(value, nullptr);
    tap(value);
    QTest::keyClicks(value, QStringLiteral("500"));
    QTest::keyClick(value, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));

    ASSERT_TRUE(waitUntil([&] { return filterBar->savedFilters().size() == 15; }));
    const SavedFilter made = filterBar->savedFilters().back();
    EXPECT_EQ(made.name, "Moins de 500");
    const braxo::ApiQueryFilteringGroup under = braxo::and_({{"price", braxo::QueryOperation::LessThan, Json("500"), {}}});
    EXPECT_EQ(made.queryJson.dump(), Json::object({{"filtering", filteringToJson(under)}}).dump());
    EXPECT_EQ(savedFiltersFromText(preferences().getString(key)->toStdString()).back(), made);

    const std::size_t before = lists().size();
    bar->activateSavedFilter(SavedFilterEntry{QString::fromStdString(made.id), QString::fromStdString(made.name)});
    const LoggedRequest r = nextList(view, before);
    EXPECT_EQ(r.queryValues("braxo"),
              std::vector<std::string>{R"({"filtering":{"condition":"and","filters":[{"field":"price","operation":"lessThan","value":"500"}]}})"});
    ASSERT_TRUE(view->products() && !view->products()->empty());
    for (const auto& p : *view->products())
        EXPECT_LT(p.price.toDouble(), 500) << p.id;
    bar->activateSavedFilter(SavedFilterEntry{QString::fromStdString(made.id), QString::fromStdString(made.name)});
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !view->filters().savedFilter; }));
    preferences().remove(key);
    setLanguage("en");
}

// Deleting the saved filter in force lets the list whole again; deleting
// another one leaves a type choice (which shares the slot) in force.
TEST_F(AppFixture, ProductsDeletingTheAppliedSavedFilterLetsTheListGo)
{
    const QString key = QString::fromLatin1(kProductsSavedFiltersKey);
    preferences().remove(key);
    setLanguage("en");
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    ProductsSmartFilterBar* filterBar = view->filterRow()->filterBar();
    SmartFilterBar* bar = filterBar->bar();
    ASSERT_TRUE(waitUntil([&] { return !bar->isLoading() && filterBar->savedFilters().size() == 14; }));
    const SavedFilterEntry drafts{QStringLiteral("ready_draft"), QStringLiteral("Drafts")};
    std::size_t before = lists().size();
    bar->activateSavedFilter(drafts);
    LoggedRequest r = nextList(view, before);
    ASSERT_FALSE(r.queryValues("braxo").empty());
    ASSERT_TRUE(view->products() && !view->products()->empty());
    const std::size_t narrowed = view->products()->size();

    before = lists().size();
    bar->deleteSavedFilter(drafts);
    r = nextList(view, before);
    EXPECT_TRUE(r.queryValues("braxo").empty());
    EXPECT_FALSE(view->filters().savedFilter.has_value());
    ASSERT_TRUE(view->products());
    EXPECT_GT(view->products()->size(), narrowed);
    EXPECT_EQ(filterBar->savedFilters().size(), 13u);

    chooseEntry(view, "type", "service");
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && view->filters().savedFilter; }));
    bar->deleteSavedFilter(SavedFilterEntry{QStringLiteral("ready_published"), QStringLiteral("Published")});
    settle(300);
    ASSERT_TRUE(view->filters().savedFilter.has_value());
    EXPECT_EQ(view->filters().savedFilter->id, "temp_type_service");
    EXPECT_EQ(filterBar->savedFilters().size(), 12u);
    view->updateFilters({});
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    preferences().remove(key);
}

TEST_F(AppFixture, ProductsBulkStatusStopsAtTheFirstFailure)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->products()->size(), 4u);
    // Four loaded rows, chosen out of their list order.
    const auto& rows = *view->products();
    const std::vector<std::string> chosen{rows[3].id, rows[1].id, rows[2].id, rows[0].id};
    std::vector<ordered_json> kept;
    for (const auto& id : chosen)
        kept.push_back(server->item("products", id));
    view->setSelection(chosen);
    ASSERT_TRUE(waitUntil([&] { return shown<QWidget>(view, QStringLiteral("productsBulkBar")) != nullptr; }));
    EXPECT_EQ(shown<QLabel>(view, QStringLiteral("productsBulkCount"))->text(), QStringLiteral("4 product(s) selected"));
    dropSnacks();
    server->clearLog();
    server->script("PUT", "/products/" + chosen[2], Answer::json(422, {{"errors", ordered_json::array({{{"message", "Locked"}}})}}), 1);
    bulkUpdateProductStatus(view->bulkHost(), ProductStatus::unlisted);
    ASSERT_TRUE(snackShows(QStringLiteral("Failed to update product status: ")));
    wait(300);
    std::vector<std::string> sent;
    for (const auto& request : server->requests())
        if (request.method == "PUT")
            sent.push_back(request.path.substr(request.path.rfind('/') + 1));
    EXPECT_EQ(sent, (std::vector<std::string>{chosen[0], chosen[1], chosen[2]}));
    EXPECT_EQ(view->selectedIds().size(), 4u);
    EXPECT_EQ(shown<QLabel>(view, QStringLiteral("productsBulkCount"))->text(), QStringLiteral("4 product(s) selected"));
    view->setSelection({});
    dropSnacks();
    for (const auto& record : kept)
        server->put("products", record);
}

TEST_F(AppFixture, ProductsBulkDeleteGoesOnWithTheRestAfterAFailure)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    const auto deletes = [] {
        std::vector<std::string> ids;
        for (const auto& request : server->requests())
            if (request.method == "DELETE")
                ids.push_back(request.path.substr(request.path.rfind('/') + 1));
        return ids;
    };
    // Cancel sends nothing and keeps the selection.
    view->setSelection({"p20"});
    server->clearLog();
    bulkDeleteProducts(view->bulkHost());
    answerDialog("deleteDialogCancel");
    wait(400);
    EXPECT_TRUE(deletes().empty());
    EXPECT_EQ(view->selectedIds().size(), 1u);

    // The answers are scripted: the seeded products stay for the other tests.
    view->setSelection({"p24", "p36", "p47"});
    server->script("DELETE", "/products/p24", Answer::json(200, ordered_json::object()), 1);
    server->script("DELETE", "/products/p36", Answer::json(500, {{"message", "Down"}}), 1);
    bulkDeleteProducts(view->bulkHost());
    answerDialog("deleteDialogConfirm");
    ASSERT_TRUE(snackShows(QStringLiteral("Failed to delete products: ")));
    EXPECT_EQ(deletes(), (std::vector<std::string>{"p24", "p36"}));
    EXPECT_EQ(view->selectedIds(), (std::set<std::string>{"p36", "p47"}));
    EXPECT_EQ(std::count_if(view->products()->begin(), view->products()->end(), [](const Product& p) { return p.id == "p24"; }), 0);
    dropSnacks();

    // Again: the rest only; a 404 counts as deleted.
    server->clearLog();
    server->script("DELETE", "/products/p36", Answer::json(200, ordered_json::object()), 1);
    server->script("DELETE", "/products/p47", Answer::json(404, {{"message", "Resource not found"}}), 1);
    bulkDeleteProducts(view->bulkHost());
    answerDialog("deleteDialogConfirm");
    ASSERT_TRUE(snackShows(QStringLiteral("Products deleted successfully")));
    EXPECT_EQ(deletes(), (std::vector<std::string>{"p36", "p47"}));
    EXPECT_TRUE(view->selectedIds().empty());
    dropSnacks();
}

// A status filter that no longer lists the selected rows keeps them selected,
// as the bar counts them: the bulk actions act on every one, not on none.
TEST_F(AppFixture, ProductsBulkActionsActOnTheSelectionTheListNoLongerShows)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList();
    ASSERT_NE(view, nullptr);
    // Rows the other tests' held answers leave alone.
    std::vector<std::string> chosen;
    for (const Product& p : *view->products())
        if (p.status == ProductStatus::published && p.id != "p24" && p.id != "p48" && chosen.size() < 2)
            chosen.push_back(p.id);
    ASSERT_EQ(chosen.size(), 2u);
    std::vector<ordered_json> kept;
    for (const auto& id : chosen)
        kept.push_back(server->item("products", id));
    view->setSelection(chosen);
    std::size_t before = lists().size();
    view->updateFilters(view->filters().copyWith({.statuses = std::vector<ProductStatus>{ProductStatus::archived}}));
    nextList(view, before);
    ASSERT_TRUE(view->products());
    for (const auto& id : chosen)
        ASSERT_FALSE(std::any_of(view->products()->begin(), view->products()->end(), [&](const Product& p) { return p.id == id; }));
    ASSERT_TRUE(waitUntil([&] { return shown<QLabel>(view, QStringLiteral("productsBulkCount")) != nullptr; }));
    EXPECT_EQ(shown<QLabel>(view, QStringLiteral("productsBulkCount"))->text(), QStringLiteral("2 product(s) selected"));

    dropSnacks();
    server->clearLog();
    bulkUpdateProductStatus(view->bulkHost(), ProductStatus::draft);
    ASSERT_TRUE(waitUntil([&] { return view->selectedIds().empty(); }, 5000)) << snackTextsNow().join(u'|').toStdString();
    std::vector<std::string> sent;
    for (const auto& request : server->requests())
        if (request.method == "PUT")
            sent.push_back(request.path.substr(request.path.rfind('/') + 1));
    EXPECT_EQ(sent, chosen);
    for (const auto& id : chosen)
        EXPECT_EQ(server->item("products", id)["status"], "draft") << id;
    EXPECT_TRUE(view->selectedIds().empty());
    dropSnacks();
    for (const auto& record : kept)
        server->put("products", record);
    before = lists().size();
    view->updateFilters({});
    nextList(view, before);
}

TEST_F(AppFixture, ProductsCompactRowAndTheSearchDebounce)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList(499);
    ASSERT_NE(view, nullptr);
    ProductsFilterRow* row = view->filterRow();
    EXPECT_LT(row->width(), 500);
    EXPECT_TRUE(row->isCompact());
    tap(appear<QWidget>(row, QStringLiteral("productsSearchButton")));
    EXPECT_TRUE(row->isSearchExpanded());
    EXPECT_FALSE(row->filterBar()->isVisible());
    QLineEdit* field = row->searchField();
    ASSERT_TRUE(field->isVisible());

    server->clearLog();
    QTest::keyClicks(field, QStringLiteral("robe"));
    QTest::keyClick(field, Qt::Key_Return);
    wait(100);
    tap(appear<TabChip>(view->filterHeader(), QStringLiteral("productsTab_published")));
    wait(800);
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(lists()[0].queryValues("q"), std::vector<std::string>{"robe"});
    EXPECT_EQ(lists()[0].queryValues("status"), std::vector<std::string>{"published"});

    // Wide again: the box sits beside the bar; narrowing brings the open field back.
    window->resize(800, 760);
    ASSERT_TRUE(waitUntil([&] { return !row->isCompact(); }));
    EXPECT_TRUE(row->filterBar()->isVisible());
    window->resize(499, 760);
    ASSERT_TRUE(waitUntil([&] { return row->isCompact(); }));
    EXPECT_FALSE(row->filterBar()->isVisible());
    tap(appear<QWidget>(row, QStringLiteral("productsSearchClose")));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(row->filterBar()->isVisible());
    view->updateFilters({});
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
}

// Beside the bar the search box holds its placeholder whole ("Rechercher des
// pr…" was cut: the box gave way by 40 below what the placeholder needs).
TEST_F(AppFixture, ProductsSearchBoxHoldsItsPlaceholderWholeInEveryLanguage)
{
    for (const char* code : {"fr", "ar", "en"}) {
        SCOPED_TRACE(code);
        setLanguage(code);
        MerchantStoreProductsView* view = openList(1280);
        ASSERT_NE(view, nullptr);
        QLineEdit* field = view->filterRow()->searchField();
        ASSERT_TRUE(waitUntil([&] { return field->isVisible(); }));
        EXPECT_GE(field->width(), placeholderWidth(field)) << field->placeholderText().toStdString();
        EXPECT_GE(view->filterRow()->findChild<QWidget*>(QStringLiteral("productsSearchCard"))->width(), 200);
    }
}

TEST_F(AppFixture, ProductsDateControlOpensASheetBelow500AndADropDownFrom500)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList(499);
    ASSERT_NE(view, nullptr);
    const QDateTime now = QDateTime::currentDateTime();
    view->updateFilters(ProductListFilters{}.copyWith({.createdAfter = DateTime::fromQDateTime(now.addDays(-3)),
                                                       .createdBefore = DateTime::fromQDateTime(now)}));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && shown<QWidget>(view, QStringLiteral("productsDateFilter")); }));
    const auto sheetOpen = [] {
        for (auto* route : AppFixture::window->findChildren<Route*>())
            if (!route->isCompleted() && route->inherits("selvo::ui::SheetRoute"))
                return route;
        return static_cast<Route*>(nullptr);
    };
    QWidget* narrow = shown<QWidget>(view, QStringLiteral("productsDateSheetTrigger"));
    ASSERT_NE(narrow, nullptr);
    tap(narrow);
    ASSERT_TRUE(waitUntil([&] { return sheetOpen() != nullptr; }));
    sheetOpen()->dismiss();
    settle(400);

    window->resize(500, 760);
    OrdersViewFilterButton* dropDown = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dropDown = shown<OrdersViewFilterButton>(view, QStringLiteral("productsDateDropDown"))); }));
    dropDown->controller()->open();
    ASSERT_TRUE(waitUntil([&] { return dropDown->menuContent() && dropDown->menuContent()->isVisible(); }));
    EXPECT_EQ(sheetOpen(), nullptr);
    dropDown->controller()->close();
    // The chip's delete clears both bounds.
    QWidget* chip = shown<QWidget>(dropDown, QStringLiteral("productsActiveFilterChip"));
    ASSERT_NE(chip, nullptr);
    tap(chip->findChild<QWidget*>(QStringLiteral("chipDelete")));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !view->filters().createdAfter && !view->filters().createdBefore; }));
}

// In a low window the date drop-down takes the room under its control and
// keeps its buttons in sight there, its dates and presets scrolling above them.
TEST_F(AppFixture, ProductsDateDropDownKeepsItsButtonsInALowWindow)
{
    setLanguage("fr");
    MerchantStoreProductsView* view = openList(1024);
    ASSERT_NE(view, nullptr);
    window->resize(1024, 600);
    const QDateTime now = QDateTime::currentDateTime();
    view->updateFilters(ProductListFilters{}.copyWith({.createdAfter = DateTime::fromQDateTime(now.addDays(-3)),
                                                       .createdBefore = DateTime::fromQDateTime(now)}));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && shown<QWidget>(view, QStringLiteral("productsDateFilter")); }));
    settle(300);
    QPointer<OrdersViewFilterButton> dropDown;
    ASSERT_TRUE(waitUntil([&] { return (dropDown = shown<OrdersViewFilterButton>(view, QStringLiteral("productsDateDropDown"))); }));
    dropDown->controller()->open();
    ASSERT_TRUE(waitUntil([&] { return dropDown && dropDown->menuContent() && dropDown->menuContent()->isVisible(); }));
    settle(300);
    ASSERT_TRUE(dropDown);
    auto* panel = window->findChild<QWidget*>(QStringLiteral("menuPanel"));
    ASSERT_TRUE(panel);
    const QRect shownRect(panel->mapTo(window.get(), QPoint()), panel->size());
    EXPECT_FALSE(shownRect.intersects(QRect(dropDown->mapTo(window.get(), QPoint()), dropDown->size())));
    EXPECT_LE(shownRect.bottom(), window->height() - kMenuWindowMargin - 1);
    auto* apply = dropDown->menuContent()->findChild<QWidget*>(QStringLiteral("applyRangeButton"));
    ASSERT_TRUE(apply && apply->isVisible());
    EXPECT_TRUE(shownRect.contains(QRect(apply->mapTo(window.get(), QPoint()), apply->size())))
        << apply->mapTo(window.get(), QPoint()).y() << " against " << shownRect.bottom();
    if (dropDown)
        dropDown->controller()->close();
    settle(300);
}

// The narrow date sheet: Escape keeps the filters, a preset applies its day
// and keeps the other filters.
TEST_F(AppFixture, ProductsDateSheetAppliesThePresetChosen)
{
    setLanguage("en");
    MerchantStoreProductsView* view = openList(499);
    ASSERT_NE(view, nullptr);
    const QDateTime now = QDateTime::currentDateTime();
    const ProductListFilters start = ProductListFilters{}.copyWith({.categoryId = std::string("c1"),
                                                                   .createdAfter = DateTime::fromQDateTime(now.addDays(-3)),
                                                                   .createdBefore = DateTime::fromQDateTime(now)});
    view->updateFilters(start);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && shown<QWidget>(view, QStringLiteral("productsDateSheetTrigger")); }));
    const auto content = [] {
        DateRangePickerContent* found = nullptr;
        for (auto* c : AppFixture::window->findChildren<DateRangePickerContent*>())
            if (c->isVisible())
                found = c;
        return found;
    };
    tap(shown<QWidget>(view, QStringLiteral("productsDateSheetTrigger")));
    ASSERT_TRUE(waitUntil([&] { return content() != nullptr; }));
    settle(400);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : content(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return content() == nullptr; }));
    EXPECT_EQ(view->filters(), start);

    tap(shown<QWidget>(view, QStringLiteral("productsDateSheetTrigger")));
    ASSERT_TRUE(waitUntil([&] { return content() != nullptr; }));
    settle(400);
    tap(content()->findChild<QWidget*>(QStringLiteral("presetButton0")));
    ASSERT_TRUE(waitUntil([&] { return content() == nullptr && !view->isLoading(); }));
    const ProductListFilters after = view->filters();
    ASSERT_TRUE(after.createdAfter && after.createdBefore);
    EXPECT_EQ(qDateTimeOf(*after.createdAfter).time(), QTime(0, 0));
    EXPECT_EQ(qDateTimeOf(*after.createdAfter).date(), qDateTimeOf(*after.createdBefore).date());
    EXPECT_NE(after, start);
    EXPECT_EQ(after.categoryId, start.categoryId);
}

void shootNow(const QString& name)
{
    settle(350);
    selvo::testing::saveScreenshot(AppFixture::window.get(), name);
}

TEST_F(AppFixture, ProductsFilterAreaScreenshotsInThreeLanguages)
{
    for (const char* code : {"ar", "fr", "en"}) {
        setLanguage(code);
        const QString suffix = QString::fromLatin1(code);
        MerchantStoreProductsView* view = openList(1280);
        ASSERT_NE(view, nullptr);
        // Wide: tabs, the bar with the type chip and the date chip, the search box.
        view->updateFilters(ProductListFilters{}.copyWith({.createdAfter = localDateTimeOf(QDateTime(QDate(2024, 3, 1), QTime(0, 0))),
                                                           .createdBefore = localDateTimeOf(QDateTime(QDate(2024, 3, 9), QTime(23, 59)))}));
        waitUntil([&] { return !view->isLoading(); });
        chooseEntry(view, "type", "physical");
        waitUntil([&] { return !view->isLoading(); });
        view->updateFilters(view->filters().copyWith({.statuses = std::vector{ProductStatus::published}}));
        waitUntil([&] { return !view->isLoading(); });
        shootNow(QStringLiteral("products_filter_wide_") + suffix);

        // The bar's own menu: the keys under their fixed Arabic names.
        if (FilterMenuButton* button = view->filterRow()->filterBar()->bar()->menuButton()) {
            button->openMenu();
            settle(400);
            if (QWidget* popup = QApplication::activePopupWidget())
                selvo::testing::saveScreenshot(popup, QStringLiteral("products_filter_menu_") + suffix);
            button->closeMenu();
            settle(300);
        }
        QMenu type;
        type.setLayoutDirection(view->layoutDirection());
        for (QAction* a : view->filterRow()->filterBar()->submenuItems(QStringLiteral("type"), view)) {
            a->setParent(&type);
            type.addAction(a);
        }
        type.popup(view->mapToGlobal(QPoint(200, 120)));
        settle(300);
        selvo::testing::saveScreenshot(&type, QStringLiteral("products_type_submenu_") + suffix);
        type.close();
        QMenu status;
        status.setLayoutDirection(view->layoutDirection());
        for (QAction* a : view->filterRow()->filterBar()->submenuItems(QStringLiteral("status"), view)) {
            a->setParent(&status);
            status.addAction(a);
        }
        status.popup(view->mapToGlobal(QPoint(200, 120)));
        settle(300);
        selvo::testing::saveScreenshot(&status, QStringLiteral("products_status_submenu_") + suffix);
        status.close();
        QMenu category;
        category.setLayoutDirection(view->layoutDirection());
        for (QAction* a : view->filterRow()->filterBar()->submenuItems(QStringLiteral("category"), view)) {
            a->setParent(&category);
            category.addAction(a);
        }
        category.popup(view->mapToGlobal(QPoint(200, 120)));
        settle(300);
        selvo::testing::saveScreenshot(&category, QStringLiteral("products_category_submenu_") + suffix);
        category.close();

        // The date drop-down.
        if (auto* dropDown = shown<OrdersViewFilterButton>(view, QStringLiteral("productsDateDropDown"))) {
            dropDown->controller()->open();
            shootNow(QStringLiteral("products_date_dropdown_") + suffix);
            dropDown->controller()->close();
            settle(300);
        }

        // The bulk bar.
        view->setSelection({"p39", "p27", "p38"});
        shootNow(QStringLiteral("products_bulk_bar_") + suffix);
        view->setSelection({});

        // Compact: collapsed, expanded, then the sheet.
        window->resize(420, 760);
        settle(500);
        shootNow(QStringLiteral("products_filter_compact_") + suffix);
        tap(appear<QWidget>(view->filterRow(), QStringLiteral("productsSearchButton")));
        shootNow(QStringLiteral("products_search_expanded_") + suffix);
        tap(appear<QWidget>(view->filterRow(), QStringLiteral("productsSearchClose")));
        waitUntil([&] { return !view->isLoading(); });
        {
            view->filterRow()->filterBar()->openDateSheet(view);
            settle(900);
            shootNow(QStringLiteral("products_date_sheet_") + suffix);
            for (auto* route : AppFixture::window->findChildren<Route*>())
                if (!route->isCompleted() && route->inherits("selvo::ui::SheetRoute"))
                    route->dismiss();
            settle(400);
        }
        view->updateFilters({});
        waitUntil([&] { return !view->isLoading(); });
        dropSnacks();
    }
    setLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing
