#include "selvo/realtime/realtime.h"
#include "selvo/realtime/subscription.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_actions.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_grid.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_page.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/tests/item_keys_steps.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/shared/resources/dynamic_filter_chip.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"
#include "selvo_deroruda/src/shared/resources/resource_filter_bar.h"
#include "selvo_deroruda/src/shared/resources/resource_saved_filters.h"
#include "selvo_deroruda/src/shared/resources/resource_view.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_dialog.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/tests/filter_builder_test_support.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_time_button.h"
#include "testing/lost_answer.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>

#include <functional>
#include <tuple>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::LoggedRequest;
using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;

std::string queryValue(const LoggedRequest& request, const std::string& key)
{
    const auto values = request.queryValues(key);
    return values.empty() ? std::string("<none>") : values.front();
}

class LandingPagesTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void SetUp() override
    {
        StoresFixture::SetUp();
        openScreen(1280, 600);  // ten cards scroll
    }

    QWidget* openPage(std::optional<QString> productId = std::nullopt, bool withStore = false)
    {
        if (withStore) {
            EXPECT_TRUE(setCurrentStore("s1"));
        }
        server().clearLog();
        QWidget* page =
            show(createLandingPagesPage(QStringLiteral("s1"), std::move(productId), sdkLandingPagesCalls()));
        EXPECT_TRUE(waitFor([&] { return grid() && grid()->cardCount() > 0; }));
        settle();
        return page;
    }
    [[nodiscard]] LandingPagesGrid* grid() const { return find<LandingPagesGrid>(QStringLiteral("landingPagesGrid")); }
    [[nodiscard]] ResourceView* view() const { return find<ResourceView>(QStringLiteral("resourceView")); }
    [[nodiscard]] ResourceFilterBar* bar() const { return view()->filterBar(); }
    // The bar's filter builder, opened as the Filters menu opens it.
    FilterBuilderDialog* openBuilder()
    {
        bar()->showAdvancedFilter();
        advance(400);
        return find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog"));
    }
    // The grid's lists, not a look at a product's newest pages.
    [[nodiscard]] static std::vector<LoggedRequest> reloads()
    {
        std::vector<LoggedRequest> kept;
        for (const LoggedRequest& request : lists())
            if (queryValue(request, "product_id") == "<none>")
                kept.push_back(request);
        return kept;
    }
    [[nodiscard]] static std::vector<LoggedRequest> lists()
    {
        return server().requests("GET", "/product_landing_pages");
    }
    // The ids of the pages the server was asked to delete, in order.
    [[nodiscard]] static std::vector<std::string> deletedIds()
    {
        std::vector<std::string> ids;
        for (const LoggedRequest& request : server().requests())
            if (request.method == "DELETE")
                ids.push_back(request.path.substr(request.path.rfind('/') + 1));
        return ids;
    }
    static void pause(int ms) { (void)waitFor([] { return false; }, ms); }
    // The page follows its channel once the hub has answered the subscribe
    // (the server's log has it earlier): events sent before then are lost.
    static void followed()
    {
        ASSERT_TRUE(waitFor([] {
            for (const auto& call : server().hubCalls())
                if (call.action == "subscribe" && call.channel == "stores/s1/product_landing_pages")
                    return true;
            return false;
        }));
        // Registered is not enough: what arrives before the hub answers the
        // subscribe is not delivered to the page.
        ASSERT_TRUE(waitFor([] {
            const auto subscription = sv.realtime->find(QStringLiteral("stores/s1/product_landing_pages"));
            return subscription && subscription->status() == transmit::SubscriptionStatus::created;
        }));
        settle();
    }
    void addPages(int count)
    {
        for (int i = 0; i < count; ++i)
            server().put("product_landing_pages",
                         {{"id", "extra" + std::to_string(i)}, {"createdAt", "2026-10-01T10:00:00.000Z"},
                          {"updatedAt", "2026-10-01T10:00:00.000Z"}, {"name", "Extra " + std::to_string(i)},
                          {"defaults", ordered_json::object()}, {"productId", "p4"}, {"storeId", "s1"}});
    }
    // Opens the menu of card `index` and gives its entry `name`.
    QAction* menuAction(int index, const char* name)
    {
        grid()->activate(index, LandingPageCardPart::menu);
        settle();
        auto* menu = find<QMenu>(QStringLiteral("landingPageMenu"));
        return menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    }
    [[nodiscard]] QString dialogTitle() const
    {
        auto* title = find<QLabel>(QStringLiteral("resourceDialogTitle"));
        return title ? title->text() : QString();
    }
    void confirmDialog()
    {
        auto* yes = find<QPushButton>(QStringLiteral("resourceDialogConfirm"));
        ASSERT_NE(yes, nullptr);
        click(yes);
        advance(400);
    }
};

TEST_F(LandingPagesTest, FirstRequestCarriesTheFixedParametersAndTheGridPagesOnScroll)
{
    addPages(11);  // 25 pages
    openPage();
    ASSERT_FALSE(lists().empty());
    const LoggedRequest first = lists().front();
    EXPECT_EQ(queryValue(first, "page"), "1");
    EXPECT_EQ(queryValue(first, "limit"), "10");
    EXPECT_EQ(queryValue(first, "store_id"), "s1");
    EXPECT_EQ(queryValue(first, "with"), "lor");
    EXPECT_EQ(queryValue(first, "product_id"), "<none>");
    EXPECT_EQ(grid()->cardCount(), 10);
    EXPECT_EQ(grid()->columns(), 4);  // 1280 is extra large

    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == 20; }));
    EXPECT_EQ(queryValue(lists()[1], "page"), "2");
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == 25; }));
    // The end of the list asks no more.
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(lists().size(), 3u);
    // No card carried over its own report: nothing asked per card.
    EXPECT_TRUE(server().requests("GET", "/stores/s1/product_landing_pages/lp1/analytics/lor").empty());
}

// The search field's hint follows a language chosen while the list is open.
TEST_F(LandingPagesTest, TheSearchHintFollowsALanguageChange)
{
    openPage();
    auto* field = find<QLineEdit>(QStringLiteral("resourceSearchField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search landing pages..."));
    for (const auto& [language, hint] : {std::pair{Language::fr, QStringLiteral("Rechercher des pages...")},
                                         {Language::ar, QStringLiteral("ابحث في صفحات الهبوط...")}}) {
        selvo::testing::runTask(scope->setLanguage(language));
        EXPECT_TRUE(waitFor([&] { return field->placeholderText() == hint; })) << field->placeholderText().toStdString();
    }
}

// The filters the menu offers, an applied filter's chip and the empty list
// speak a language chosen while the list is open.
TEST_F(LandingPagesTest, TheFiltersAndTheEmptyListFollowALanguageChange)
{
    openPage();
    bar()->applyFilter(QStringLiteral("created_at"), QStringLiteral("x"));  // matches no page
    ASSERT_TRUE(waitFor([&] { return view()->shown() == ResourceView::Shown::empty; }));
    const auto emptyTitle = [this] {
        auto* empty = find<QWidget>(QStringLiteral("landingPagesEmpty"));
        return empty ? empty->findChildren<QLabel*>().value(1)->text() : QString();
    };
    const auto offered = [this] {
        bar()->menuButton()->openMenu();
        settle();
        QStringList texts;
        for (QAction* action : bar()->menuButton()->menu()->actions())
            if (!action->isSeparator())
                texts << action->text();
        bar()->menuButton()->closeMenu();
        settle();
        return texts.mid(0, 4);
    };
    EXPECT_EQ(offered(), (QStringList{"Product", "Template", "Created Date", "Updated Date"}));
    EXPECT_EQ(bar()->chips().at(0)->text(), QStringLiteral("Created Date: x"));
    EXPECT_EQ(emptyTitle(), QStringLiteral("No landing pages found"));
    const struct {
        Language language;
        QStringList offered;
        QString empty;
        QString chip;
    } cases[] = {
        // French sets a narrow no-break space before the colon.
        {Language::fr, {"Produit", "Modèle", "Date de création", "Date de mise à jour"}, "Aucune page de destination",
         QStringLiteral("Date de création\u202F: x")},
        {Language::ar, {"المنتج", "القالب", "تاريخ الإنشاء", "تاريخ التحديث"}, "لا توجد صفحات هبوط",
         QStringLiteral("تاريخ الإنشاء: x")},
    };
    for (const auto& c : cases) {
        selvo::testing::runTask(scope->setLanguage(c.language));
        settle();
        EXPECT_EQ(offered(), c.offered);
        EXPECT_EQ(bar()->chips().at(0)->text(), c.chip);
        EXPECT_EQ(emptyTitle(), c.empty);
    }
}

TEST_F(LandingPagesTest, EmbeddedForAProductListsAndFollowsOnlyItsPages)
{
    openPage(QStringLiteral("p1"));
    EXPECT_EQ(queryValue(lists().front(), "product_id"), "p1");
    EXPECT_EQ(grid()->cardCount(), 5);
    followed();
    const ordered_json other = {{"id", "lpX"}, {"createdAt", "2026-12-15T10:00:00.000Z"},
                                {"updatedAt", "2026-12-15T10:00:00.000Z"}, {"name", "Other product"},
                                {"defaults", ordered_json::object()}, {"productId", "p2"}, {"storeId", "s1"}};
    server().broadcast("stores/s1/product_landing_pages", {{"event", "created"}, {"data", other}});
    ordered_json own = other;
    own["id"] = "lpY";
    own["productId"] = "p1";
    server().broadcast("stores/s1/product_landing_pages", {{"event", "created"}, {"data", own}});
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == 6; }));
    EXPECT_EQ(grid()->cardCount(), 6);
}

TEST_F(LandingPagesTest, RealtimeUpsertsByIdAndLeavingUnsubscribes)
{
    openPage();
    followed();
    const std::size_t before = lists().size();
    const ordered_json created = {{"id", "lpNew"}, {"createdAt", "2026-12-15T10:00:00.000Z"},
                                  {"updatedAt", "2026-12-15T10:00:00.000Z"}, {"name", "Fresh"},
                                  {"defaults", ordered_json::object()}, {"productId", "p1"}, {"storeId", "s1"}};
    const auto channel = std::string("stores/s1/product_landing_pages");
    server().broadcast(channel, {{"event", "created"}, {"data", created}});
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == 11; }));
    server().broadcast(channel, {{"event", "created"}, {"data", created}});  // the same id again: one card
    ordered_json unknown = created;
    unknown["id"] = "notLoaded";
    server().broadcast(channel, {{"event", "updated"}, {"data", unknown}});  // not loaded: nothing
    server().broadcast(channel, {{"event", "deleted"}, {"data", ordered_json::object()}});  // no id: nothing
    pause(300);
    EXPECT_EQ(grid()->cardCount(), 11);
    EXPECT_EQ(lists().size(), before);  // no GET
    server().broadcast(channel, {{"event", "deleted"}, {"data", {{"id", "lpNew"}}}});
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == 10; }));

    delete screen.data();
    ASSERT_TRUE(waitFor([] {
        const auto calls = server().hubCalls();
        return !calls.empty() && calls.back().action == "unsubscribe" && calls.back().channel == "stores/s1/product_landing_pages";
    }));
}

TEST_F(LandingPagesTest, DuplicateSendsTheCopyOnceAndReloadsPageOne)
{
    openPage();
    server().clearLog();
    QAction* duplicate = menuAction(0, "landingPageDuplicate");
    ASSERT_NE(duplicate, nullptr);
    server().script("POST", "/product_landing_pages", {.status = 201, .body = R"json({"id":"copy1","createdAt":"2026-12-15T10:00:00.000Z","updatedAt":"2026-12-15T10:00:00.000Z","name":"Copied (Copy)","defaults":{},"productId":"p3","storeId":"s1"})json", .delay = std::chrono::milliseconds(200)}, 1);
    duplicate->trigger();
    duplicate->trigger();  // a second click while the first is on its way
    const bool reloaded = waitFor([] { return !reloads().empty(); });
    ASSERT_TRUE(reloaded);
    const auto posts = server().requests("POST", "/product_landing_pages");
    ASSERT_EQ(posts.size(), 1u);
    const ordered_json body = posts.front().json();
    // The newest page is first: "Robe kabyle — Nouvelle collection" (lp14).
    EXPECT_EQ(body["name"], "Robe kabyle — Nouvelle collection (Copy)");
    EXPECT_EQ(body["schema"], (ordered_json{{"version", 1}}));
    EXPECT_EQ(body["productId"], "p3");
    EXPECT_EQ(queryValue(reloads().front(), "page"), "1");
}

// A copy whose answer was lost may have been made: it is looked for among the
// product's pages and taken, never made again at the merchant's retry; one that
// never reached the server is sent again.
TEST_F(LandingPagesTest, ACopyWhoseAnswerWasLostIsNotMadeTwice)
{
    const struct {
        const char* name;
        bool reaches;  // the lost create reached the server
        int tries;     // creates asked for
    } cases[] = {
        {"made, its answer lost", true, 1},
        {"lost on its way", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LandingPagesCallsRef inner = sdkLandingPagesCalls();
        auto calls = std::make_shared<LandingPagesCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        calls->createPage = [inner, tries, reaches = c.reaches](ProductLandingPageCreate body) {
            return selvo::testing::answerLostIf<ProductLandingPage>(
                (*tries)++ == 0, reaches, [inner](ProductLandingPageCreate b) { return inner->createPage(std::move(b)); },
                std::move(body));
        };
        server().clearLog();
        show(createLandingPagesPage(QStringLiteral("s1"), std::nullopt, calls));
        ASSERT_TRUE(waitFor([&] { return grid() && grid()->cardCount() > 0; }));
        settle();
        const std::string copy = "Robe kabyle — Nouvelle collection (Copy)";
        const auto copies = [&] {
            std::size_t n = 0;
            for (const auto& page : server().items("product_landing_pages"))
                n += page.value("name", "") == copy;
            return n;
        };
        const std::size_t before = copies();
        // Duplicate until the copy is told made, as the merchant would.
        bool made = false;
        for (int click = 0; click < 2 && !made; ++click) {
            QAction* duplicate = menuAction(0, "landingPageDuplicate");
            ASSERT_NE(duplicate, nullptr);
            duplicate->trigger();
            qobject_cast<QMenu*>(duplicate->parent())->close();
            ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
            made = !snackText().startsWith(QStringLiteral("Failed to duplicate"));
            for (int i = 0; i < 10 && !snackText().isEmpty(); ++i)
                advance(12000);
        }
        EXPECT_TRUE(made);
        EXPECT_EQ(copies(), before + 1) << "one copy made";
        EXPECT_EQ(server().requests("POST", "/product_landing_pages").size(), 1u);
        EXPECT_EQ(*tries, c.tries);
        for (const auto& page : server().items("product_landing_pages"))
            if (page.value("name", "") == copy)
                server().remove("product_landing_pages", page.value("id", ""));
    }
}

// A card's menu acts on the page as the list holds it when an entry is chosen:
// one the hub changed while the menu was open is duplicated as it is now, one
// it removed is not acted on.
TEST_F(LandingPagesTest, TheCardMenuActsOnThePageAsItIsWhenChosen)
{
    QWidget* page = openPage();
    followed();
    auto* controller = page->findChild<ResourceControllerBase*>();
    ASSERT_NE(controller, nullptr);
    const auto channel = std::string("stores/s1/product_landing_pages");
    const auto menuEntry = [&](const char* name) -> QAction* {
        grid()->activate(0, LandingPageCardPart::menu);
        settle();
        auto* menu = find<QMenu>(QStringLiteral("landingPageMenu"));
        return menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    };

    QAction* duplicate = menuEntry("landingPageDuplicate");
    ASSERT_NE(duplicate, nullptr);
    ordered_json changed = server().item("product_landing_pages", "lp14");
    changed["name"] = "Robe kabyle — Été";
    changed["schema"] = {{"version", 2}};
    server().broadcast(channel, {{"event", "updated"}, {"data", changed}});
    ASSERT_TRUE(waitFor([&] { return controller->itemTitle(0).contains(QStringLiteral("Été")); }));
    server().clearLog();
    duplicate->trigger();
    ASSERT_TRUE(waitFor([] { return !server().requests("POST", "/product_landing_pages").empty(); }));
    const ordered_json body = server().requests("POST", "/product_landing_pages").front().json();
    EXPECT_EQ(body["name"], "Robe kabyle — Été (Copy)");
    EXPECT_EQ(body["schema"], (ordered_json{{"version", 2}}));
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    QPointer<QMenu> first = qobject_cast<QMenu*>(duplicate->parent());
    ASSERT_TRUE(first);
    first->close();
    ASSERT_TRUE(waitFor([&] { return !first; }));
    settle();

    const auto indexOf = [&](const QString& name) -> std::optional<int> {
        for (std::size_t i = 0; i < controller->itemCount().value_or(0); ++i)
            if (controller->itemTitle(i).contains(name))
                return int(i);
        return std::nullopt;
    };
    // The reload after the copy brings the server's page back.
    const QString original = QStringLiteral("Nouvelle collection");
    ASSERT_TRUE(waitFor([&] { return indexOf(original).has_value(); }));
    const std::optional<int> at = indexOf(original);
    grid()->activate(*at, LandingPageCardPart::menu);
    settle();
    auto* menu = find<QMenu>(QStringLiteral("landingPageMenu"));
    ASSERT_NE(menu, nullptr);
    QAction* again = menu->findChild<QAction*>(QStringLiteral("landingPageDuplicate"));
    QAction* remove = menu->findChild<QAction*>(QStringLiteral("landingPageDelete"));
    ASSERT_TRUE(again && remove);
    server().broadcast(channel, {{"event", "deleted"}, {"data", {{"id", "lp14"}}}});
    ASSERT_TRUE(waitFor([&] { return !indexOf(original); }));
    server().clearLog();
    again->trigger();
    remove->trigger();
    settle();
    EXPECT_TRUE(server().requests("POST", "/product_landing_pages").empty());
    EXPECT_EQ(dialogTitle(), QString());
}

// A hub event that comes while a reload is on its way stays over the reload's
// answer, read before it: a renamed page keeps its new name, a deleted one
// stays gone, a created one stays listed.
TEST_F(LandingPagesTest, AHubChangeDuringAReloadStaysOverItsAnswer)
{
    const std::string channel = "stores/s1/product_landing_pages";
    const ordered_json stored = server().item("product_landing_pages", "lp14");
    ordered_json renamed = stored;
    renamed["name"] = "Robe kabyle — Été";
    ordered_json created = stored;
    created["id"] = "lpNew";
    created["name"] = "Fresh";
    struct Case {
        const char* event;
        ordered_json data;
        std::string id;
        std::optional<QString> name;  // none: not listed
    };
    const std::vector<Case> cases{
        {"updated", renamed, "lp14", QStringLiteral("Été")},
        {"deleted", {{"id", "lp14"}}, "lp14", std::nullopt},
        {"created", created, "lpNew", QStringLiteral("Fresh")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        QWidget* page = openPage();
        ASSERT_NO_FATAL_FAILURE(followed());
        auto* controller = page->findChild<ResourceControllerBase*>();
        ASSERT_NE(controller, nullptr);
        const auto titleOf = [&](const std::string& id) -> std::optional<QString> {
            for (std::size_t i = 0; i < controller->itemCount().value_or(0); ++i)
                if (controller->itemId(i).toStdString() == id)
                    return controller->itemTitle(i);
            return std::nullopt;
        };
        selvo::testing::AnswerGate gate;
        selvo::testing::Answer stale =
            selvo::testing::Answer::json(200, {{"data", ordered_json::array({stored})}, {"meta", {{"total", 1}}}});
        stale.held = gate.held();
        server().script("GET", "/product_landing_pages", stale, 1);
        server().clearLog();
        auto* refresh = view()->findChild<QAction*>(QStringLiteral("resourceRefreshAction"));
        ASSERT_NE(refresh, nullptr);
        refresh->trigger();
        ASSERT_TRUE(waitFor([] { return !lists().empty(); }));
        const auto subscription = sv.realtime->find(QString::fromStdString(channel));
        ASSERT_TRUE(subscription);
        int heard = 0;  // the page's own listener has it first
        const std::function<void()> stop = subscription->onMessage([&heard](const Json&) { ++heard; });
        server().broadcast(channel, {{"event", c.event}, {"data", c.data}});
        ASSERT_TRUE(waitFor([&] { return heard == 1; }));
        stop();
        gate.open();
        ASSERT_TRUE(waitFor([&] { return controller->status() == ResourceStatus::success; }));
        const std::optional<QString> title = titleOf(c.id);
        ASSERT_EQ(title.has_value(), c.name.has_value());
        if (title) {
            EXPECT_TRUE(title->contains(*c.name)) << title->toStdString();
        }
    }
}

// A page created elsewhere lands on top while a card is pressed: the release
// falls on the new page, which the merchant never pressed; nothing opens.
TEST_F(LandingPagesTest, AClickOpensOnlyThePagePressed)
{
    openPage();
    followed();
    QWidget* cards = grid()->content();
    const QPoint at = grid()->cardRect(0).center().toPoint();
    const int before = grid()->cardCount();
    navigation->pushed.clear();
    QTest::mousePress(cards, Qt::LeftButton, {}, at);
    ordered_json created = server().item("product_landing_pages", "lp14");
    created["id"] = "lpNew";
    created["name"] = "Arrived meanwhile";
    server().broadcast("stores/s1/product_landing_pages", {{"event", "created"}, {"data", created}});
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == before + 1; }));
    QTest::mouseRelease(cards, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(navigation->pushed, std::vector<QString>{});
    EXPECT_TRUE(view()->selectedLoadedIds().isEmpty());

    QTest::mouseClick(cards, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(navigation->pushed, std::vector<QString>{QStringLiteral("/stores/s1/productLandingPages/lpNew")});
}

// The cards from the keys, in both directions: the arrows walk them in reading
// order (Up and Down a row), Enter opens the current page as a click does,
// Space selects it and the menu key opens its menu.
TEST_F(LandingPagesTest, TheKeysWalkTheCardsAndRunWhatAClickRuns)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openScreen(1280, 600, language);
        openPage();
        QWidget* cards = grid()->content();
        ASSERT_EQ(grid()->columns(), 4);
        ASSERT_EQ(grid()->cardCount(), 10);
        EXPECT_TRUE(cards->focusPolicy() & Qt::TabFocus);
        const Qt::Key forward = language == Language::ar ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = language == Language::ar ? Qt::Key_Right : Qt::Key_Left;
        const struct {
            int key;
            int current;
        } walk[] = {{forward, 1}, {forward, 2}, {back, 1}, {Qt::Key_Down, 5}, {Qt::Key_Down, 9}, {Qt::Key_Down, 9},
                    {Qt::Key_Up, 5}, {Qt::Key_Up, 1}, {Qt::Key_Up, 1}, {back, 0}, {back, 0}, {Qt::Key_End, 9},
                    {Qt::Key_Home, 0}, {forward, 1}};
        cards->setFocus(Qt::TabFocusReason);
        for (const auto& step : walk) {
            QTest::keyClick(cards, Qt::Key(step.key));
            EXPECT_EQ(grid()->current(), step.current) << step.key;
        }
        EXPECT_EQ(grid()->cardRect(1).center().x() > grid()->cardRect(0).center().x(), language == Language::en);
        navigation->pushed.clear();
        grid()->activate(1, LandingPageCardPart::card);  // what a click on the second card opens
        ASSERT_EQ(navigation->pushed.size(), 1u);
        const QString second = navigation->pushed.front().section(QLatin1Char('/'), -1);
        QTest::keyClick(cards, Qt::Key_Space);
        EXPECT_EQ(view()->selectedLoadedIds(), QStringList{second});
        QTest::keyClick(cards, Qt::Key_Space);
        EXPECT_TRUE(view()->selectedLoadedIds().isEmpty());
        navigation->pushed.clear();
        QTest::keyClick(cards, Qt::Key_Return);
        EXPECT_EQ(navigation->pushed, std::vector<QString>{QStringLiteral("/stores/s1/productLandingPages/") + second});

        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            cards->setFocus(Qt::TabFocusReason);
            QTest::keyClick(cards, key, modifiers);
            QMenu* menu = find<QMenu>(QStringLiteral("landingPageMenu"));
            ASSERT_TRUE(menu) << key;
            ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
            navigation->pushed.clear();
            menu->findChild<QAction*>(QStringLiteral("landingPageEdit"))->trigger();
            EXPECT_EQ(navigation->pushed, std::vector<QString>{QStringLiteral("/stores/s1/productLandingPages/") + second});
            menu->close();
            ASSERT_TRUE(waitFor([&] { return find<QMenu>(QStringLiteral("landingPageMenu")) == nullptr; }));
            window->activateWindow();  // as the desktop does once a menu closed
            ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
        }
    }
}

// The cards holding the focus with none shown as current (the code put the
// focus there, a click elsewhere took the mark, a card clicked, the current
// card scrolled away, its page deleted elsewhere): the first Enter, Space or
// menu key shows the current card, in view, and only the next acts on it.
TEST_F(LandingPagesTest, AKeyActsOnlyOnACardShownAsCurrent)
{
    auto* controller = openPage()->findChild<ResourceControllerBase*>();
    ASSERT_NE(controller, nullptr);
    followed();
    QWidget* cards = grid()->content();
    ASSERT_EQ(grid()->columns(), 4);
    ASSERT_EQ(grid()->cardCount(), 10);
    const QString pages = QStringLiteral("/stores/s1/productLandingPages/");
    // The page of card `index`, as a click on it opens it.
    const auto pageOf = [&](int index) {
        navigation->pushed.clear();
        grid()->activate(index, LandingPageCardPart::card);
        const QString id = navigation->pushed.empty() ? QString() : navigation->pushed.front().section(QLatin1Char('/'), -1);
        navigation->pushed.clear();
        return id;
    };
    const auto inView = [&](int index) { return testing::halfInView(cards, grid()->cardRect(index).toRect(), grid()->viewport()); };
    const auto walkTo = [&](int index) {
        ASSERT_TRUE(testing::walkFromTheKeys(cards, index, Qt::Key_Right));
        ASSERT_EQ(grid()->current(), index);
    };
    const auto clickAside = [&] { testing::clickAside(window.get()); };
    const testing::UnseenCurrent cases[] = {
        {"focused by the code", Qt::Key_Space,
         [&] {
             walkTo(1);
             clickAside();
             cards->clearFocus();
             cards->setFocus(Qt::OtherFocusReason);
         },
         1},
        {"a click elsewhere took the mark", Qt::Key_Menu,
         [&] {
             walkTo(2);
             clickAside();
         },
         2},
        {"a card clicked", Qt::Key_Return,
         [&] {
             walkTo(0);
             QTest::mouseClick(cards, Qt::LeftButton, {}, grid()->cardRect(3).center().toPoint());
             settle();
         },
         3},
        {"scrolled away", Qt::Key_Return,
         [&] {
             walkTo(0);
             QTest::keyClick(cards, Qt::Key_End);
             grid()->verticalScrollBar()->setValue(0);
             settle();
             ASSERT_FALSE(inView(9));
         },
         9},
        {"its page deleted elsewhere", Qt::Key_Return,
         [&] {
             walkTo(1);
             // The End key of the case before scrolled to the end: its further page may be on its way.
             ASSERT_TRUE(waitFor([&] { return controller->status() == ResourceStatus::success; }));
             const int before = grid()->cardCount();
             server().broadcast("stores/s1/product_landing_pages",
                                {{"event", "deleted"}, {"data", {{"id", pageOf(1).toStdString()}}}});
             ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == before - 1; }));
             EXPECT_FALSE(showsFocusMark(cards)) << "the mark went with its card";
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        settle();
        ASSERT_TRUE(cards->hasFocus());
        ASSERT_EQ(grid()->current(), c.current);
        const QString page = pageOf(c.current);
        QTest::keyClick(cards, c.key);
        settle();
        EXPECT_EQ(navigation->pushed, std::vector<QString>{});
        EXPECT_TRUE(view()->selectedLoadedIds().isEmpty());
        EXPECT_EQ(find<QMenu>(QStringLiteral("landingPageMenu")), nullptr);
        EXPECT_TRUE(showsFocusMark(cards));
        EXPECT_EQ(grid()->current(), c.current);
        EXPECT_TRUE(inView(c.current));

        QTest::keyClick(cards, c.key);
        settle();
        if (c.key == Qt::Key_Space) {
            EXPECT_EQ(view()->selectedLoadedIds(), QStringList{page});
            grid()->activate(c.current, LandingPageCardPart::checkbox);
            continue;
        }
        if (c.key == Qt::Key_Menu) {
            QMenu* menu = find<QMenu>(QStringLiteral("landingPageMenu"));
            ASSERT_NE(menu, nullptr);
            menu->findChild<QAction*>(QStringLiteral("landingPageEdit"))->trigger();
            menu->close();
            ASSERT_TRUE(waitFor([&] { return find<QMenu>(QStringLiteral("landingPageMenu")) == nullptr; }));
        }
        EXPECT_EQ(navigation->pushed, std::vector<QString>{pages + page});
        navigation->pushed.clear();
    }
}

// A write of the grid's own (a delete or a copy from a card's menu, a bulk
// delete) reads again every page shown under the cards: the grid stays, so
// does its scroll, and the keys go on from the card after the one deleted or
// from the copy. Before, the grid went for the loading state and came back
// on its first page, the focus and the scroll lost.
TEST_F(LandingPagesTest, AWriteOfItsOwnKeepsThePagesShownTheScrollAndTheKeysPlace)
{
    enum class Write { deleteFromMenu, duplicateFromMenu, bulkDelete };
    const struct {
        const char* name;
        Write write;
        int cards;  // after the write
    } cases[] = {{"a delete from the menu", Write::deleteFromMenu, 24},
                 {"a copy from the menu", Write::duplicateFromMenu, 26},
                 {"a bulk delete", Write::bulkDelete, 23}};
    addPages(11);  // 25 pages: three pages of the list
    const auto listed = server().items("product_landing_pages");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& now : server().items("product_landing_pages"))
            server().remove("product_landing_pages", now["id"].get<std::string>());
        for (const auto& item : listed)
            server().put("product_landing_pages", item);
        QWidget* page = openPage();
        auto* controller = page->findChild<ResourceControllerBase*>();
        ASSERT_NE(controller, nullptr);
        QPointer<LandingPagesGrid> shown = grid();
        QWidget* cards = shown->content();
        for (int i = 0; i < 2; ++i) {
            const int before = shown->cardCount();
            shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
            ASSERT_TRUE(waitFor([&] { return shown->cardCount() > before; }));
        }
        ASSERT_EQ(shown->cardCount(), 25);
        // From the keys, on card 13 (the second page), the grid scrolled to it.
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(cards, Qt::Key_Down);
        QTest::keyClick(cards, Qt::Key_Right);
        ASSERT_EQ(shown->current(), 13);
        settle();
        const int scrolled = shown->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        const std::string onCard = controller->itemId(13).toStdString();
        const std::string next = controller->itemId(14).toStdString();
        server().clearLog();
        if (c.write == Write::bulkDelete) {
            grid()->activate(13, LandingPageCardPart::checkbox);
            grid()->activate(12, LandingPageCardPart::checkbox);
            settle();
            click(find<QToolButton>(QStringLiteral("resourceAction_Delete")));
            advance(400);
            confirmDialog();
        } else {
            QTest::keyClick(cards, Qt::Key_Menu);
            QMenu* menu = find<QMenu>(QStringLiteral("landingPageMenu"));
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
            menu->findChild<QAction*>(QString::fromLatin1(c.write == Write::deleteFromMenu ? "landingPageDelete"
                                                                                           : "landingPageDuplicate"))->trigger();
            menu->close();
            ASSERT_TRUE(waitFor([&] { return find<QMenu>(QStringLiteral("landingPageMenu")) == nullptr; }));
            window->activateWindow();
            if (c.write == Write::deleteFromMenu) {
                advance(400);
                confirmDialog();
            }
        }
        ASSERT_TRUE(waitFor([&] {
            return reloads().size() == 3 && controller->status() == ResourceStatus::success;
        })) << reloads().size();
        settle();
        std::vector<std::string> asked;
        for (const LoggedRequest& request : reloads())
            asked.push_back(queryValue(request, "page"));
        EXPECT_EQ(asked, (std::vector<std::string>{"1", "2", "3"}));
        ASSERT_EQ(grid(), shown.data()) << "the grid was made anew";
        EXPECT_EQ(shown->cardCount(), c.cards);
        EXPECT_EQ(shown->verticalScrollBar()->value(), scrolled);
        if (c.write == Write::bulkDelete)
            continue;  // the focus was on the selection bar's Delete
        EXPECT_TRUE(cards->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        const int at = shown->current();
        ASSERT_GE(at, 0);
        if (c.write == Write::deleteFromMenu)
            EXPECT_EQ(controller->itemId(std::size_t(at)).toStdString(), next);
        else
            EXPECT_TRUE(controller->itemTitle(std::size_t(at)).contains(QStringLiteral("(Copy)")))
                << controller->itemTitle(std::size_t(at)).toStdString() << ", copied from " << onCard;
    }
}

TEST_F(LandingPagesTest, BulkDeleteConfirmsCountsAndDeletesInOrder)
{
    openPage();
    for (int i = 0; i < 3; ++i)
        grid()->activate(i, LandingPageCardPart::checkbox);
    settle();
    auto* count = find<QLabel>(QStringLiteral("resourceSelectionCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("3 selected"));
    const QStringList ids = view()->selectedLoadedIds();
    ASSERT_EQ(ids.size(), 3);
    shot(QStringLiteral("landing_pages_selecting_en"));
    server().clearLog();
    click(find<QToolButton>(QStringLiteral("resourceAction_Delete")));
    advance(400);
    EXPECT_EQ(dialogTitle(), QStringLiteral("Delete 3 Landing Pages"));
    shot(QStringLiteral("landing_pages_bulk_delete_en"));
    confirmDialog();
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    EXPECT_EQ(queryValue(lists().front(), "page"), "1");
    EXPECT_EQ(deletedIds(), (std::vector<std::string>{ids[0].toStdString(), ids[1].toStdString(), ids[2].toStdString()}));

    // One page: the singular title. Cancelling sends nothing.
    ASSERT_TRUE(waitFor([&] { return grid() && grid()->cardCount() == 10; }));
    grid()->activate(0, LandingPageCardPart::checkbox);
    settle();
    click(find<QToolButton>(QStringLiteral("resourceAction_Delete")));
    advance(400);
    EXPECT_EQ(dialogTitle(), QStringLiteral("Delete 1 Landing Page"));
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("resourceDialogCancel")));
    advance(400);
    EXPECT_TRUE(server().requests().empty() || server().requests("DELETE", "/product_landing_pages/" + view()->selectedLoadedIds().value(0).toStdString()).empty());
}

// The selection bar from the keys, in the language shown: its Delete names
// itself in each language, Space asks, Escape gives the focus back to it, and
// Enter on the question deletes exactly the pages selected.
TEST_F(LandingPagesTest, TheSelectionBarSpeaksTheLanguageShownAndTakesTheKeys)
{
    openPage();
    QWidget* cards = grid()->content();
    window->activateWindow();
    QTest::keyClick(cards, Qt::Key_Shift);  // the keyboard is the last input: Tab's focus shows its mark
    cards->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cards, Qt::Key_Space);
    QTest::keyClick(cards, Qt::Key_Right);
    QTest::keyClick(cards, Qt::Key_Right);
    QTest::keyClick(cards, Qt::Key_Space);
    settle();
    const QStringList ids = view()->selectedLoadedIds();
    ASSERT_EQ(ids.size(), 2);
    auto* remove = find<QToolButton>(QStringLiteral("resourceAction_Delete"));
    ASSERT_NE(remove, nullptr);
    for (const auto& [language, label] : {std::pair{Language::fr, QStringLiteral("Supprimer")},
                                          {Language::ar, QStringLiteral("حذف")},
                                          {Language::en, QStringLiteral("Delete")}}) {
        selvo::testing::runTask(scope->setLanguage(language));
        EXPECT_TRUE(waitFor([&] { return remove->toolTip() == label; })) << remove->toolTip().toStdString();
        EXPECT_EQ(remove->accessibleName(), label);
    }

    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    advance(400);
    ASSERT_EQ(dialogTitle(), QStringLiteral("Delete 2 Landing Pages"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(dialogTitle(), QString());
    EXPECT_EQ(QApplication::focusWidget(), remove);

    server().clearLog();
    QTest::keyClick(remove, Qt::Key_Space);
    advance(400);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return deletedIds().size() == 2; }));
    EXPECT_EQ(deletedIds(), (std::vector<std::string>{ids[0].toStdString(), ids[1].toStdString()}));
    ASSERT_TRUE(waitFor([&] { return view()->selectedCount() == 0; }));
    EXPECT_TRUE(waitFor([] { return QApplication::focusWidget() && QApplication::focusWidget()->isVisible(); }));
}

// While a bulk delete is on its way, Delete waits: a second press would ask
// again and send the same deletes, told as failures of pages already gone.
TEST_F(LandingPagesTest, DeleteWaitsWhileABulkDeleteIsOnItsWay)
{
    openPage();
    for (int i = 0; i < 2; ++i)
        grid()->activate(i, LandingPageCardPart::checkbox);
    const QStringList ids = view()->selectedLoadedIds();
    ASSERT_EQ(ids.size(), 2);
    selvo::testing::AnswerGate gate;
    server().route("DELETE", "/product_landing_pages/" + ids[0].toStdString(), gate.holdThenPass());
    auto* remove = find<QToolButton>(QStringLiteral("resourceAction_Delete"));
    click(remove);
    advance(400);
    EXPECT_FALSE(remove->isEnabled());  // the question counts as the action's run
    server().clearLog();
    confirmDialog();
    ASSERT_TRUE(waitFor([] { return !server().requests().empty(); }));
    EXPECT_FALSE(remove->isEnabled());
    click(remove);
    advance(400);
    EXPECT_EQ(dialogTitle(), QString());
    gate.open();
    EXPECT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("2 landing pages deleted")); })) << snackText().toStdString();
    EXPECT_EQ(deletedIds(), (std::vector<std::string>{ids[0].toStdString(), ids[1].toStdString()}));

    // A question answered No gives Delete back.
    ASSERT_TRUE(waitFor([&] { return grid() && grid()->cardCount() > 0; }));
    grid()->activate(0, LandingPageCardPart::checkbox);
    settle();
    click(remove);
    advance(400);
    click(find<QPushButton>(QStringLiteral("resourceDialogCancel")));
    advance(400);
    EXPECT_TRUE(remove->isEnabled());
}

// A selected page a teammate deleted leaves the selection with the grid: the
// bar counts, and Delete asks about, the pages still there.
TEST_F(LandingPagesTest, ASelectedPageDeletedElsewhereLeavesTheSelection)
{
    openPage();
    followed();
    grid()->activate(0, LandingPageCardPart::checkbox);
    grid()->activate(1, LandingPageCardPart::checkbox);
    settle();
    const QStringList ids = view()->selectedLoadedIds();
    ASSERT_EQ(ids.size(), 2);
    server().broadcast("stores/s1/product_landing_pages", {{"event", "deleted"}, {"data", {{"id", ids[0].toStdString()}}}});
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == 9; }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("resourceSelectionCount"))->text(), QStringLiteral("1 selected"));
    EXPECT_FALSE(view()->isSelected(ids[0]));
    click(find<QToolButton>(QStringLiteral("resourceAction_Delete")));
    advance(400);
    EXPECT_EQ(dialogTitle(), QStringLiteral("Delete 1 Landing Page"));
    click(find<QPushButton>(QStringLiteral("resourceDialogCancel")));
    advance(400);
}

// A selected page deleted through its own menu leaves the grid and the selection.
TEST_F(LandingPagesTest, APageDeletedFromItsMenuLeavesTheSelection)
{
    openPage();
    grid()->activate(0, LandingPageCardPart::checkbox);
    grid()->activate(1, LandingPageCardPart::checkbox);
    settle();
    const QStringList ids = view()->selectedLoadedIds();
    ASSERT_EQ(ids.size(), 2);
    QAction* remove = menuAction(0, "landingPageDelete");
    ASSERT_NE(remove, nullptr);
    server().clearLog();
    remove->trigger();
    qobject_cast<QMenu*>(remove->parent())->close();
    advance(400);
    EXPECT_EQ(dialogTitle(), QStringLiteral("Delete Landing Page"));
    confirmDialog();
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    EXPECT_EQ(server().requests("DELETE", "/product_landing_pages/" + ids[0].toStdString()).size(), 1u);
    settle();
    EXPECT_FALSE(view()->isSelected(ids[0]));
    EXPECT_TRUE(view()->isSelected(ids[1]));
    EXPECT_EQ(find<QLabel>(QStringLiteral("resourceSelectionCount"))->text(), QStringLiteral("1 selected"));
}

TEST_F(LandingPagesTest, FailedBulkDeleteTakesTheDeletedPagesOffTheGrid)
{
    openPage();
    for (int i = 0; i < 3; ++i)
        grid()->activate(i, LandingPageCardPart::checkbox);
    const QStringList ids = view()->selectedLoadedIds();
    server().script("DELETE", "/product_landing_pages/" + ids[1].toStdString(),
                    selvo::testing::Answer::json(500, {{"message", "boom"}}), 1);
    click(find<QToolButton>(QStringLiteral("resourceAction_Delete")));
    advance(400);
    server().clearLog();
    confirmDialog();
    ASSERT_TRUE(waitFor([&] { return grid()->cardCount() == 9; }));
    pause(200);
    EXPECT_EQ(server().requests("DELETE", "/product_landing_pages/" + ids[2].toStdString()).size(), 0u);
    EXPECT_TRUE(server().requests("GET", "/product_landing_pages").empty());  // not refreshed
}

// The merchant confirmed deleting three pages and left the list while the
// first delete was on its way: all three go, and the window tells it.
TEST_F(LandingPagesTest, ABulkDeleteLeftWhileOnItsWayDeletesEveryPageConfirmed)
{
    openPage();
    for (int i = 0; i < 3; ++i)
        grid()->activate(i, LandingPageCardPart::checkbox);
    const QStringList ids = view()->selectedLoadedIds();
    ASSERT_EQ(ids.size(), 3);
    selvo::testing::AnswerGate gate;
    server().route("DELETE", "/product_landing_pages/" + ids[0].toStdString(), gate.holdThenPass());
    click(find<QToolButton>(QStringLiteral("resourceAction_Delete")));
    advance(400);
    server().clearLog();
    confirmDialog();
    ASSERT_TRUE(waitFor([] { return !server().requests().empty(); }));
    delete screen.data();  // the router let it go
    settle();
    gate.open();
    ASSERT_TRUE(waitFor([&] {
        return server().requests("DELETE", "/product_landing_pages/" + ids[2].toStdString()).size() == 1;
    })) << server().requests().size();
    for (const QString& id : ids)
        EXPECT_FALSE(server().find("product_landing_pages", id.toStdString())) << id.toStdString();
    EXPECT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("3 landing pages deleted")); })) << snackText().toStdString();
}

// A card's duplicate or delete refused after the merchant left the list is
// told over the window.
TEST_F(LandingPagesTest, ACardActionRefusedAfterTheListWasLeftIsTold)
{
    const struct {
        const char* action;
        std::string method;
        bool asks;
        QString told;
    } cases[] = {
        {"landingPageDuplicate", "POST", false, QStringLiteral("Failed to duplicate: ")},
        {"landingPageDelete", "DELETE", true, QStringLiteral("Failed to delete: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        openPage();
        selvo::testing::AnswerGate gate;
        server().route(c.method, "/product_landing_pages.*",
                       gate.holdThenAnswer(std::optional(selvo::testing::Answer::json(500, {{"message", "boom"}}))));
        QAction* action = menuAction(0, c.action);
        ASSERT_NE(action, nullptr);
        server().clearLog();
        action->trigger();
        qobject_cast<QMenu*>(action->parent())->close();
        if (c.asks) {
            advance(400);
            confirmDialog();
        }
        ASSERT_TRUE(waitFor([&] {
            for (const auto& request : server().requests())
                if (request.method == c.method)
                    return true;
            return false;
        }));
        delete screen.data();  // the router let it go
        settle();
        gate.open();
        EXPECT_TRUE(waitFor([&] { return snackText().startsWith(c.told); })) << snackText().toStdString();
        advance(10000);
    }
}

// A refused duplicate or delete reads in the merchant's language: the server's
// words where it gave them, else the system's, never the request's status line.
TEST_F(LandingPagesTest, ARefusedCardActionSaysWhyInTheMerchantsLanguage)
{
    using selvo::testing::Answer;
    const struct {
        Language language;
        const char* action;
        std::string method;
        Answer answer;
        QString told;
    } cases[] = {
        {Language::en, "landingPageDuplicate", "POST", Answer::json(500, {{"message", "quota"}}),
         QStringLiteral("Failed to duplicate: quota")},
        {Language::fr, "landingPageDuplicate", "POST", Answer::json(503, ordered_json::object()),
         QStringLiteral("Échec de la duplication : Une erreur s'est produite, veuillez réessayer.")},
        {Language::ar, "landingPageDelete", "DELETE", Answer::json(500, ordered_json::object()),
         QStringLiteral("تعذّر الحذف: حدث خطأ ما، يرجى المحاولة مرة أخرى.")},
        {Language::fr, "landingPageDelete", "DELETE", Answer::json(500, {{"message", "verrouillée"}}),
         QStringLiteral("Échec de la suppression : verrouillée")},
    };
    const Answer* refusal = nullptr;
    for (const char* method : {"POST", "DELETE"})
        server().route(method, "/product_landing_pages.*", [&refusal](const LoggedRequest&) { return std::optional(*refusal); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        openScreen(1280, 600, c.language);
        openPage();
        refusal = &c.answer;
        QAction* action = menuAction(0, c.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        qobject_cast<QMenu*>(action->parent())->close();
        if (c.method == "DELETE") {
            advance(400);
            confirmDialog();
        }
        EXPECT_TRUE(waitFor([&] { return snackText().startsWith(c.told); })) << snackText().toStdString();
        EXPECT_FALSE(snackText().contains(QStringLiteral("HTTP")));
        advance(10000);
    }
}

TEST_F(LandingPagesTest, PickerFilterChipQueryAndRemoval)
{
    openPage();
    ResourceFilterBar* filters = bar();
    ASSERT_NE(filters, nullptr);
    server().clearLog();
    const ResourceCustomFilterDefinition product{.key = QStringLiteral("product_id"), .label = QStringLiteral("Product"),
                                                 .icon = QStringLiteral("shopping_cart")};
    filters->applyCustomFilter(product, {.label = QStringLiteral("Shirt"), .value = QStringLiteral("p7")});
    settle();
    ASSERT_EQ(filters->chips().size(), 1u);
    EXPECT_EQ(filters->chips().front()->text(), QStringLiteral("Product: Shirt"));
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    const ordered_json braxo = ordered_json::parse(queryValue(lists().back(), "braxo"));
    EXPECT_EQ(braxo["filtering"]["filters"][0], (ordered_json{{"field", "product_id"}, {"operation", "equals"}, {"value", "p7"}}));
    // No page of p7: the empty state.
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("landingPagesEmpty")) != nullptr; }));

    server().clearLog();
    filters->chips().front()->fillMenu(new QMenu(filters));
    auto* chipMenu = filters->findChildren<QMenu*>().back();
    chipMenu->findChild<QAction*>(QStringLiteral("filterChipRemove"))->trigger();
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    EXPECT_EQ(queryValue(lists().back(), "braxo"), "<none>");
    EXPECT_EQ(queryValue(lists().back(), "q"), "<none>");
}

TEST_F(LandingPagesTest, ThisWeekAsksFromMondayToTheNextMonday)
{
    // The scope clock reads as local wall time: Sunday 2025-03-16 15:00.
    clock.advance(milliseconds(QDateTime(QDate(2025, 3, 16), QTime(15, 0)).toMSecsSinceEpoch()) - clock.now());
    openPage();
    server().clearLog();
    bar()->applyDateRange(QStringLiteral("created_at"), DatePresetPeriod::week);
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    const ordered_json braxo = ordered_json::parse(queryValue(lists().back(), "braxo"));
    const ordered_json expected = {{{"field", "created_at"}, {"operation", "greaterOrEqual"}, {"value", "2025-03-10T00:00:00.000"}},
                                   {{"field", "created_at"}, {"operation", "lessThan"}, {"value", "2025-03-17T00:00:00.000"}}};
    EXPECT_EQ(braxo["filtering"]["filters"], expected);
    EXPECT_EQ(bar()->chips().front()->text(), QStringLiteral("Created Date: This Week"));
}

// The builder opened from the bar names the list's fields in a language chosen while it is open.
TEST_F(LandingPagesTest, TheBuildersFieldNamesFollowALanguageChosenWhileItIsOpen)
{
    openPage();
    FilterBuilderDialog* dialog = openBuilder();
    ASSERT_NE(dialog, nullptr);
    click(find<QPushButton>(QStringLiteral("addConditionButton")));
    QWidget* row = find<QWidget>(QStringLiteral("filterConditionRow"));
    ASSERT_NE(row, nullptr);
    testing::chooseField(row, QStringLiteral("created_at"));
    const auto fieldShown = [&] {
        const auto* field = dialog->findChild<QAbstractButton*>(QStringLiteral("conditionFieldButton"));
        return field ? field->text() : QString();
    };
    for (const Language language : {Language::fr, Language::ar, Language::en}) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        EXPECT_EQ(fieldShown(), scope->translations()->current().productLandingPage().landingPages().createdDate());
    }
    topRoute()->dismiss();
    advance(400);
}

TEST_F(LandingPagesTest, BuiltFilterSavedOnYesIsStoredAndListed)
{
    openPage();
    FilterBuilderDialog* dialog = openBuilder();
    ASSERT_NE(dialog, nullptr);
    dialog->builder()->state().setName(QStringLiteral("Recent"));
    FilterCondition condition;
    condition.field = "name";
    condition.operation = braxo::QueryOperation::Contains;
    condition.value = Json(std::string("Caftan"));
    dialog->builder()->state().root().filters = {condition};
    dialog->submit();
    advance(400);
    EXPECT_EQ(dialogTitle(), QStringLiteral("Save Filter"));
    shot(QStringLiteral("landing_pages_save_filter_en"));
    // The question follows a language switch while it is asked.
    const auto question = [&] {
        const auto* message = find<QLabel>(QStringLiteral("resourceDialogMessage"));
        return message ? message->text() : QString();
    };
    for (const auto& [language, title, text] :
         {std::tuple{Language::fr, "Enregistrer le filtre", "Voulez-vous enregistrer ce filtre pour plus tard ?"},
          std::tuple{Language::ar, "حفظ الفلتر", "هل تريد حفظ هذا الفلتر لاستخدامه لاحقاً؟"},
          std::tuple{Language::en, "Save Filter", "Do you want to save this filter for later use?"}}) {
        selvo::testing::runTask(scope->setLanguage(language));
        settle();
        EXPECT_EQ(dialogTitle(), QString::fromUtf8(title));
        EXPECT_EQ(question(), QString::fromUtf8(text));
    }
    confirmDialog();
    const auto stored = loadResourceSavedFilters(*prefs);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().name, "Recent");
    auto* menu = new QMenu(bar());
    bar()->menuButton()->openMenu();
    settle();
    QMenu* filterMenu = bar()->menuButton()->menu();
    QStringList texts;
    for (QAction* action : filterMenu->actions())
        texts.push_back(action->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Recent")));
    shot(QStringLiteral("landing_pages_filter_menu_en"));
    bar()->menuButton()->closeMenu();
    delete menu;
}

// From the bar's Filters menu: a built filter applies its query and its chip
// opens it again as built ("Edit Filter", its name and condition), where
// Update renames it and Escape gives the focus back to the chip; a custom
// date range applies its days, and its chip opens the sheet on them.
TEST_F(LandingPagesTest, TheBarsBuilderAndCustomDatesOpenAgainOnWhatTheyApplied)
{
    openPage();
    const auto chooseEntry = [&](const QStringList& path) {
        QTest::mouseClick(find<QWidget>(QStringLiteral("filterMenuToggle")), Qt::LeftButton);
        settle();
        QMenu* menu = bar()->menuButton()->menu();
        for (const QString& name : path) {
            ASSERT_TRUE(menu && menu->isVisible()) << name.toStdString();
            QAction* entry = menu->findChild<QAction*>(name);
            if (!entry)  // a sub-menu's own entry
                for (QAction* action : menu->actions())
                    if (action->objectName() == name)
                        entry = action;
            ASSERT_NE(entry, nullptr) << name.toStdString();
            if (QMenu* sub = entry->menu()) {  // opened from the keys, as a hover would
                menu->setActiveAction(entry);
                QTest::keyClick(menu, Qt::Key_Right);
                ASSERT_TRUE(waitFor([&] { return sub->isVisible(); })) << name.toStdString();
                menu = sub;
                continue;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            settle();
        }
        advance(400);
    };
    const auto lastFilters = [] {
        return ordered_json::parse(queryValue(lists().back(), "braxo"))["filtering"]["filters"];
    };
    const auto chip = [&](const char* id) { return find<QWidget>(QStringLiteral("filterChip_") + QLatin1String(id)); };

    server().clearLog();
    chooseEntry({QStringLiteral("filterEntry_advancedFilter")});
    auto* dialog = find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("filterBuilderTitle"))->text(), QStringLiteral("Create Advanced Filter"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("filterNameField")), QStringLiteral("Caftans"));
    FilterCondition condition;
    condition.field = "name";
    condition.operation = braxo::QueryOperation::Contains;
    condition.value = Json(std::string("Caftan"));
    dialog->builder()->state().root().filters = {condition};
    QTest::keyClick(find<QLineEdit>(QStringLiteral("filterNameField")), Qt::Key_Return);
    advance(400);
    ASSERT_EQ(find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog")), nullptr);
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    EXPECT_EQ(lastFilters()[0], (ordered_json{{"field", "name"}, {"operation", "contains"}, {"value", "Caftan"}}));
    EXPECT_EQ(dialogTitle(), QStringLiteral("Save Filter"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // not kept for later
    advance(400);
    ASSERT_EQ(bar()->chips().size(), 1u);
    QWidget* built = bar()->chips().front();

    // Its chip opens it as built, from the keys too; Escape keeps it and gives the focus back.
    QTest::mouseClick(built, Qt::LeftButton);
    advance(400);
    ASSERT_NE(find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog")), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("filterBuilderTitle"))->text(), QStringLiteral("Edit Filter"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("filterBuilderSave"))->text(), QStringLiteral("Update"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("filterNameField"))->text(), QStringLiteral("Caftans"));
    EXPECT_EQ(find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog"))->builder()->state().root().filters,
              std::vector<FilterCondition>{condition});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog")), nullptr);
    built->setFocus(Qt::TabFocusReason);
    QTest::keyClick(built, Qt::Key_Space);
    advance(400);
    ASSERT_NE(find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog")), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(find<FilterBuilderDialog>(QStringLiteral("filterBuilderDialog")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), built)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    QTest::keyClick(built, Qt::Key_Space);
    advance(400);
    auto* name = find<QLineEdit>(QStringLiteral("filterNameField"));
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Long caftans"));
    server().clearLog();
    QTest::keyClick(name, Qt::Key_Return);
    advance(400);
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    EXPECT_EQ(lastFilters()[0]["value"], "Caftan");
    ASSERT_EQ(bar()->chips().size(), 1u);
    EXPECT_EQ(bar()->chips().front()->text(), QStringLiteral("Long caftans"));

    // A custom range of days, its chip opening the sheet on them.
    const auto sheetContent = [&] { return find<DateRangePickerContent>(QStringLiteral("dateRangePickerContent")); };
    chooseEntry({QStringLiteral("filterEntry_Created_Date"), QStringLiteral("filterEntry_Custom_Date")});
    ASSERT_NE(sheetContent(), nullptr);
    server().clearLog();
    QTest::mouseClick(find<QWidget>(QStringLiteral("presetButton4")), Qt::LeftButton);  // the last seven days
    ASSERT_TRUE(waitFor([&] { return chip("braxo_created_at") != nullptr; }));
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    // The days and the built filter's condition together: both chips are in force.
    const ordered_json sent = ordered_json::parse(queryValue(lists().back(), "braxo"))["filtering"];
    ASSERT_EQ(sent["groups"].size(), 1u);
    EXPECT_EQ(sent["groups"][0]["filters"][0]["value"], "Caftan");
    const ordered_json days = sent["filters"];
    ASSERT_EQ(days.size(), 2u);
    const QDate first = QDate::fromString(QString::fromStdString(days[0]["value"].get<std::string>()).left(10), Qt::ISODate);
    const QDate after = QDate::fromString(QString::fromStdString(days[1]["value"].get<std::string>()).left(10), Qt::ISODate);
    ASSERT_TRUE(first.isValid() && after.isValid());
    advance(400);
    QTest::mouseClick(chip("braxo_created_at"), Qt::LeftButton);
    settle();
    auto* chipMenu = find<QMenu>(QStringLiteral("filterChipMenu"));
    ASSERT_NE(chipMenu, nullptr);
    QAction* edit = chipMenu->findChild<QAction*>(QStringLiteral("filterChipEdit"));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(chipMenu, Qt::LeftButton, {}, chipMenu->actionGeometry(edit).center());
    advance(400);
    ASSERT_NE(sheetContent(), nullptr);
    EXPECT_EQ(find<DateTimeButton>(QStringLiteral("startDateButton"))->value(), first.toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(find<DateTimeButton>(QStringLiteral("endDateButton"))->value(),
              after.addDays(-1).toString(QStringLiteral("yyyy/MM/dd")));
    // Enter applies the days shown, as they were.
    server().clearLog();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    advance(400);
    EXPECT_EQ(sheetContent(), nullptr);
    ASSERT_TRUE(waitFor([] { return !server().requests("GET", "/product_landing_pages").empty(); }));
    EXPECT_EQ(ordered_json::parse(queryValue(lists().back(), "braxo"))["filtering"]["filters"], days);
}

TEST_F(LandingPagesTest, PinnedFiltersOfTwoListsKeepEachOther)
{
    // An unreadable pinned value is kept; the old array-of-texts form is dropped.
    prefs->setString(QString::fromLatin1(kResourcePinnedFiltersKey), QStringLiteral("{broken"));
    EXPECT_TRUE(loadResourcePinnedFilters(*prefs).empty());
    EXPECT_EQ(prefs->getString(QString::fromLatin1(kResourcePinnedFiltersKey)), QStringLiteral("{broken"));
    prefs->setString(QString::fromLatin1(kResourcePinnedFiltersKey), QStringLiteral(R"(["braxo_a"])"));
    EXPECT_TRUE(loadResourcePinnedFilters(*prefs).empty());
    EXPECT_FALSE(prefs->contains(QString::fromLatin1(kResourcePinnedFiltersKey)));

    const PinnedFilterRecord a{.id = QStringLiteral("braxo_a"), .label = QStringLiteral("A")};
    const PinnedFilterRecord b{.id = QStringLiteral("braxo_b"), .label = QStringLiteral("B")};
    // Two lists read the same empty key, then each pins one.
    ASSERT_TRUE(storeResourcePinnedFilters(*prefs, {}, {a}));
    const auto second = storeResourcePinnedFilters(*prefs, {}, {b});
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (std::vector<PinnedFilterRecord>{b, a}));
    EXPECT_EQ(loadResourcePinnedFilters(*prefs).size(), 2u);
}

TEST_F(LandingPagesTest, TheCreateButtonShowsAtTheEndCornerAndOpensTheWizard)
{
    for (const Language language : {Language::en, Language::ar}) {
        openScreen(1280, 600, language);
        QWidget* page = openPage();
        auto* create = find<QToolButton>(QStringLiteral("landingPagesCreate"));
        ASSERT_NE(create, nullptr);
        ASSERT_TRUE(create->isVisible());
        const QRect at = create->geometry();
        EXPECT_TRUE(page->rect().contains(at));
        EXPECT_EQ(language == Language::ar, at.center().x() < page->width() / 2);
        // A language of the other direction chosen while the list shows: the end corner of that one.
        selvo::testing::runTask(scope->setLanguage(language == Language::ar ? Language::fr : Language::ar));
        settle();
        EXPECT_EQ(language == Language::en, create->geometry().center().x() < page->width() / 2);
        EXPECT_TRUE(page->rect().contains(create->geometry()));
        navigation->pushed.clear();
        click(create);
        EXPECT_EQ(navigation->pushed, std::vector<QString>{QStringLiteral("/stores/s1/productLandingPages/create/wizard")});
        delete screen.data();
        settle();
    }
}

TEST_F(LandingPagesTest, PreviewOpensOnlyHttpsWithTheIdEncoded)
{
    EXPECT_EQ(landingPagePreviewUrl(QStringLiteral("https://nour.selvo.shop"), QStringLiteral("lp 1/x"))->toString(QUrl::FullyEncoded),
              QStringLiteral("https://nour.selvo.shop/plp/lp%201%2Fx"));
    EXPECT_FALSE(landingPagePreviewUrl(QStringLiteral("http://nour.selvo.shop"), QStringLiteral("lp1")));
    EXPECT_FALSE(landingPagePreviewUrl(QStringLiteral("javascript:alert(1)"), QStringLiteral("lp1")));
    EXPECT_FALSE(landingPagePreviewUrl(QStringLiteral("https://nour.selvo.shop"), QString()));
    ProductLandingPage page;
    page.name = "X";
    const ProductLandingPageCreate copy = duplicateOf(page);
    EXPECT_EQ(copy.name, "X (Copy)");
    EXPECT_EQ((*copy.toJson())["schema"], nullptr);
}

// Each card's screenshot is painted once its own answer is decoded, while
// the others still wait; a fetch is asked once however often the grid paints,
// and a grid gone while a decode runs is left alone by its answer.
TEST_F(LandingPagesTest, EachScreenshotIsPaintedOnItsOwnAnswer)
{
    for (const Language language : {Language::ar, Language::en}) {
        openScreen(1280, 600, language);
        auto* images = new FakeImageCache;
        images->holdFetches = true;
        scope->addHolder<ImageCache>(images);
        openPage(std::nullopt, true);
        ASSERT_TRUE(waitFor([&] { return images->fetched.size() >= 3; }));
        const QStringList asked = images->fetched;  // in the cards' order
        const QColor blue(0x20, 0x40, 0xC0);
        QImage picture(512, 256, QImage::Format_RGB32);
        picture.fill(blue);
        images->insertImage(asked[1], picture);
        ASSERT_TRUE(waitFor([&] { return images->times(asked[1]) && images->times(asked[1])->painted >= 0; }));
        EXPECT_TRUE(images->times(asked[1])->decodedOnWorker);
        const auto previewOf = [&](int index) {
            const QRectF preview = landingPageCardGeometry(grid()->cardRect(index), grid()->layoutDirection()).preview;
            return (preview.center() + QPointF(0, preview.height() / 4)).toPoint();
        };
        const QImage drawn = grid()->content()->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(previewOf(1)), blue) << codeOf(language).toStdString();
        EXPECT_NE(drawn.pixelColor(previewOf(0)), blue);
        EXPECT_TRUE(images->isLoading(asked[0]));
        EXPECT_TRUE(images->isLoading(asked[2]));
        grid()->content()->repaint();
        EXPECT_EQ(images->fetched, asked);

        // The page leaves while the first card's picture decodes.
        images->insertImage(asked[0], picture);
        EXPECT_TRUE(images->isDecoding(asked[0]));
        delete screen.data();
        ASSERT_TRUE(waitFor([&] { return !images->isDecoding(asked[0]); }));
        settle();
    }
}

TEST_F(LandingPagesTest, ScreenshotsInEachLanguage)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        const QString code = codeOf(language);
        openScreen(1280, 800, language);
        openPage(std::nullopt, true);
        advance(300);
        shot(QStringLiteral("landing_pages_wide_%1").arg(code));
        resizeWindow(420, 800);
        advance(300);
        EXPECT_EQ(grid()->columns(), 1);
        shot(QStringLiteral("landing_pages_narrow_%1").arg(code));
        resizeWindow(1280, 800);
        grid()->activate(1, LandingPageCardPart::checkbox);
        bar()->applyDateRange(QStringLiteral("created_at"), DatePresetPeriod::month);
        advance(300);
        ASSERT_TRUE(waitFor([&] { return grid() != nullptr || find<QWidget>(QStringLiteral("landingPagesEmpty")); }));
        advance(300);
        shot(QStringLiteral("landing_pages_selected_filtered_%1").arg(code));
        view()->clearSelection();
        bar()->menuButton()->openMenu();
        settle();
        shot(QStringLiteral("landing_pages_menu_%1").arg(code));
        bar()->menuButton()->closeMenu();
        settle();
        delete screen.data();
        settle();
    }
}


}  // namespace
}  // namespace selvo::ui
