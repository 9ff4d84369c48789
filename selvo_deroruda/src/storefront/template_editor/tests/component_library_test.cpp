// The component library panel and the save-to-library dialog against the
// stand-in server: which insert each position makes, the remote tabs'
// requests, paging and query changes, forks, the built-in filter, the save
// checks, the create payload and the conversion to a reference.
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/tests/item_keys_steps.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/component_library_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/component_library_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/remote_components_tab.h"
#include "selvo_deroruda/src/storefront/template_editor/save_to_library_dialog.h"
#include "testing/lost_answer.h"
#include "testing/stand_in/answer_gate.h"

#include "selvo/core/http_types.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using template_doc::SlotPathSegment;
using template_doc::TemplateComponent;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using testing::StoresFixture;
using testing::StoresTestEnv;

const char* kLibraryDocument = R"({"pages":{"home":{"sections":{"main":{"components":[
    {"type":"grid","instanceId":"G","children":[{"type":"text","instanceId":"g0"}]},
    {"type":"custom","instanceId":"C","code":"export default () => <div/>;",
     "slotsSchema":{"two":{"maxChildren":2},"open":{}},
     "slots":{"two":[{"type":"text","instanceId":"t1"},{"type":"text","instanceId":"t2"}],
              "open":[{"type":"custom","instanceId":"o1","slotsSchema":{"inner":{}},"slots":{"inner":[]}}]}},
    {"type":"text","instanceId":"T"}]}}}}})";

const char* kLibrarySchema = R"({"components":{"text":{"name":"Text","category":"content"},
    "Banner":{"name":"Banner","category":"marketing"},"banner":{"name":"banner","category":"marketing"},
    "hero":{"name":"Hero","category":"content"},"grid":{"name":"Grid","category":"layout"}},
    "pages":{"home":{"name":"Home","layout":{"md":[{"type":"column","children":["main"]}]}}}})";

class ComponentLibraryTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void SetUp() override
    {
        StoresFixture::SetUp();
        makeController(kLibraryDocument);
    }
    void TearDown() override
    {
        StoresFixture::TearDown();
        controller.reset();
    }
    void makeController(const char* document, template_doc::TemplateEditorCallsRef calls = {})
    {
        const TemplateData data = TemplateData::fromJson(Json::parse(document));
        template_doc::TemplateEditorOptions options;
        if (calls)
            options.calls = std::move(calls);
        controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse(kLibrarySchema),
                                                                template_doc::TemplateSchema::fromMap(Json::parse(kLibrarySchema)),
                                                                std::move(options));
    }
    // Opens the panel on the marketplace, loaded: the row of entry `id` there, -1 when it has none.
    int openMarketAt(const std::string& id)
    {
        openPanel();
        chooseTab(2);
        RemoteComponentsTab* market = tab("marketplace-tab");
        if (!waitLoaded(market))
            return -1;
        for (std::size_t i = 0; i < market->items().size(); ++i)
            if (market->items()[i]->id == id)
                return int(i);
        return -1;
    }
    // The SDK's calls, one of them to be replaced by a test's fake.
    static std::shared_ptr<template_doc::TemplateEditorCalls> callsToFake()
    {
        return std::make_shared<template_doc::TemplateEditorCalls>(*template_doc::sdkTemplateEditorCalls());
    }
    [[nodiscard]] const TemplateComponent& root(int index) const
    {
        return controller->data().pages.at("home").sections.at("main").components[std::size_t(index)];
    }
    [[nodiscard]] int rootCount() const
    {
        return int(controller->data().pages.at("home").sections.at("main").components.size());
    }
    // Opens the panel; `result` is set once it closes.
    void openPanel(AddComponentTarget target = {.layoutIndex = 0, .sectionId = "main"})
    {
        result.reset();
        runner = [this, target]() -> QCoro::Task<> {
            auto task = showTemplateComponentLibraryPanel(window.get(), controller.get(), QStringLiteral("s1"), target);
            result = co_await std::move(task);
        };
        pending = runner();
        advance(400);
        ASSERT_NE(find<QWidget>(QStringLiteral("componentLibraryPanel")), nullptr);
    }
    void chooseTab(int index)
    {
        auto* chip = find<QWidget>(QStringLiteral("componentLibraryTab%1").arg(index));
        ASSERT_NE(chip, nullptr);
        QTest::mouseClick(chip, Qt::LeftButton);
        settle();
    }
    RemoteComponentsTab* tab(const char* name) { return find<RemoteComponentsTab>(QLatin1String(name)); }
    bool waitLoaded(RemoteComponentsTab* t) { return waitFor([t] { return !t->isLoading() && (t->hasError() || !t->items().empty() || !t->hasMore()); }); }
    // The panel open on the marketplace, its first page shown and taller than the list.
    QListView* openMarketplace()
    {
        makeController(kLibraryDocument);
        openPanel();
        chooseTab(2);
        RemoteComponentsTab* market = tab("marketplace-tab");
        if (!waitLoaded(market))
            return nullptr;
        QListView* list = market->list();
        return waitFor([&] { return list->verticalScrollBar()->maximum() > 300; }) ? list : nullptr;
    }
    static std::vector<selvo::testing::LoggedRequest> lists() { return server().requests("GET", "/template_components"); }
    static std::string query(const selvo::testing::LoggedRequest& r)
    {
        std::string out;
        for (const auto& [k, v] : r.query)
            out += (out.empty() ? "" : "&") + k + "=" + v;
        return out;
    }
    void typeSearch(const QString& value)
    {
        auto* search = find<QLineEdit>(QStringLiteral("componentLibrarySearch"));
        search->setText(value);
        settle();
    }
    bool waitClosed() { return waitFor([this] { return result.has_value(); }); }

    std::unique_ptr<TemplateEditorController> controller;
    std::optional<bool> result;
    std::function<QCoro::Task<>()> runner;
    std::optional<QCoro::Task<>> pending;
};

selvo::TemplateComponent libraryEntryOf(const char* json)
{
    const std::string text = json;
    simdjson::dom::parser parser;
    return selvo::TemplateComponent::fromJson(parser.parse(text));
}

// --- rules ---

TEST_F(ComponentLibraryTest, BuiltInInsertsPickTheFirstWholePositionGroup)
{
    struct Case {
        const char* name;
        AddComponentTarget target;
        std::function<bool(ComponentLibraryTest&)> placed;
    };
    const std::vector<SlotPathSegment> prefix{{"open", 0}};
    const Case cases[] = {
        {"slot of the root", {.sectionId = "main", .slotRootIndex = 1, .slotKey = "open", .slotInsertIndex = 0},
         [](auto& t) { return t.root(1).slotChildren->at("open").size() == 2 && t.root(1).slotChildren->at("open")[0].type == "hero"; }},
        {"slot at a path", {.sectionId = "main", .slotRootIndex = 1, .slotKey = "inner", .slotInsertIndex = 0, .slotPathPrefix = prefix},
         [](auto& t) { return t.root(1).slotChildren->at("open")[0].slotChildren->at("inner").size() == 1; }},
        {"layout child", {.sectionId = "main", .layoutRootIndex = 0, .layoutParentPath = std::vector<int>{}, .layoutChildIndex = 0},
         [](auto& t) { return t.root(0).children.size() == 2 && t.root(0).children[0].type == "hero"; }},
        {"section end", {.sectionId = "main"}, [](auto& t) { return t.rootCount() == 4 && t.root(3).type == "hero"; }},
        {"section index", {.sectionId = "main", .sectionInsertIndex = 1}, [](auto& t) { return t.root(1).type == "hero"; }},
        {"slot key without index falls through",
         {.sectionId = "main", .slotRootIndex = 1, .slotKey = "open"},
         [](auto& t) { return t.rootCount() == 4 && t.root(3).type == "hero"; }},
        {"partial layout group falls through",
         {.sectionId = "main", .sectionInsertIndex = 0, .layoutRootIndex = 0, .layoutChildIndex = 0},
         [](auto& t) { return t.root(0).type == "hero"; }},
    };
    for (const Case& c : cases) {
        makeController(kLibraryDocument);
        library::insertBuiltIn(*controller, c.target, "hero");
        EXPECT_TRUE(c.placed(*this)) << c.name;
    }
}

TEST_F(ComponentLibraryTest, ReferenceInsertsCarryTheEntryWithFreshSlotIds)
{
    const selvo::TemplateComponent entry = libraryEntryOf(R"({"id":"c1","storeId":"s1","userId":"u1","title":"Promo",
        "version":3,"propsDefault":{"title":"Hi"},
        "slotsDefault":{"content":[{"type":"text","instanceId":"seed"},{"nope":1},5],"empty":[{"bad":true}]}})");
    library::insertReference(*controller, {.sectionId = "main", .sectionInsertIndex = 0}, entry);
    const TemplateComponent& node = root(0);
    EXPECT_EQ(node.type, "reference");
    EXPECT_EQ(node.refId, "c1");
    EXPECT_EQ(node.refVersion, 3);
    EXPECT_EQ(node.title, "Promo");
    EXPECT_EQ(node.props["title"], Json("Hi"));
    ASSERT_TRUE(node.slotChildren);
    EXPECT_EQ(node.slotChildren->size(), 1u);  // the slot without readable nodes is left out
    const auto& content = node.slotChildren->at("content");
    ASSERT_EQ(content.size(), 1u);
    EXPECT_NE(content[0].instanceId, std::optional<std::string>("seed"));

    // Into a slot the reference goes as a built node; no slot defaults: no slots.
    makeController(kLibraryDocument);
    const selvo::TemplateComponent bare = libraryEntryOf(R"({"id":"c2","storeId":"s1","userId":"u1","title":"Bare"})");
    library::insertReference(*controller, {.sectionId = "main", .slotRootIndex = 1, .slotKey = "open", .slotInsertIndex = 1}, bare);
    const TemplateComponent& placed = root(1).slotChildren->at("open")[1];
    EXPECT_EQ(placed.refId, "c2");
    EXPECT_EQ(placed.refVersion, 1);
    EXPECT_FALSE(placed.slotChildren);
}

TEST(ComponentLibraryRules, PagingAndScrollDecisions)
{
    using library::PageOutcome;
    EXPECT_EQ(library::pageOutcome(1, 1, 24, 30), (PageOutcome{1, true}));
    EXPECT_EQ(library::pageOutcome(2, 2, 24, 30), (PageOutcome{2, false}));
    constexpr std::int64_t far = std::int64_t(1) << 40;  // page × page size beyond 64 bits: past any total
    EXPECT_EQ(library::pageOutcome(2, far, far, 30), (PageOutcome{far, false}));
    EXPECT_EQ(library::pageOutcome(3, std::nullopt, std::nullopt, std::nullopt), (PageOutcome{3, true}));
    EXPECT_EQ(library::queryKey(std::nullopt, "x"), "|x");
    EXPECT_EQ(library::queryKey(QStringLiteral("s1"), ""), "s1|");
    EXPECT_TRUE(library::wantsNextPage(760, 1000, false, true));
    EXPECT_FALSE(library::wantsNextPage(759, 1000, false, true));
    EXPECT_FALSE(library::wantsNextPage(1000, 1000, true, true));
    EXPECT_FALSE(library::wantsNextPage(1000, 1000, false, false));
}

TEST(ComponentLibraryRules, ReadableRequestErrors)
{
    const auto failure = [](const char* body) {
        HttpResponse response{.statusCode = 422, .body = QByteArray(body)};
        return HttpException(HttpException::Kind::BadResponse, "HTTP 422", response);
    };
    EXPECT_EQ(library::readableRequestError(failure(R"({"message":"  Nope  "})")), "Nope");
    EXPECT_EQ(library::readableRequestError(failure(R"({"message":" ","errors":[{"rule":"unique"}]})")), "unique");
    EXPECT_EQ(library::readableRequestError(failure(R"({"errors":[{"message":"A","rule":"r"},"B",{"x":1}]})")),
              R"(A, B, {"x":1})");
    EXPECT_EQ(library::readableRequestError(failure("oops")), QString());
}

// Only the server's own words are shown as they came; any other failure
// gives no text, which the caller words in the merchant's language.
TEST(ComponentLibraryRules, ErrorTextsAreTheServersWordsOrNone)
{
    const struct {
        const char* name;
        std::exception_ptr failure;
        QString shown;
    } cases[] = {
        {"an answer's message",
         std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 500",
                                               HttpResponse{.statusCode = 500, .body = R"({"message":"Server down"})"})),
         QStringLiteral("Server down")},
        {"an answer without words",
         std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 502",
                                               HttpResponse{.statusCode = 502, .body = "<html>Bad gateway</html>"})),
         QString()},
        {"no answer", std::make_exception_ptr(HttpException(HttpException::Kind::Transport, "Connection refused")), QString()},
        {"a time-out", std::make_exception_ptr(HttpException(HttpException::Kind::Timeout, "Request timed out")), QString()},
        {"a refusal's messages",
         std::make_exception_ptr(SelvoValidationException({SelvoViolation{"Title taken", std::nullopt, std::nullopt},
                                                           SelvoViolation{"Bad tag", std::nullopt, std::nullopt}})),
         QStringLiteral("Title taken, Bad tag")},
        {"the client's own failure", std::make_exception_ptr(std::runtime_error("offline")), QString()},
        {"not an exception", std::make_exception_ptr(7), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library::errorText(c.failure), c.shown) << c.name;
}

TEST(ComponentLibraryRules, SavePayloadPieces)
{
    EXPECT_EQ(library::parseTags(QStringLiteral(" a, ,b ,,")), (List<std::string>{"a", "b"}));
    EXPECT_EQ(library::parseTags({}), List<std::string>{});
    EXPECT_FALSE(library::slotsLayoutToWire(std::nullopt));
    const auto empty = library::slotsLayoutToWire(template_doc::SlotsLayout{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->json().dump(), "{}");
    EXPECT_FALSE(library::slotsDefaultFromPlacement(template_doc::Slots{}));
}

// --- the panel on the stand-in ---

TEST_F(ComponentLibraryTest, RemoteTabsAskForTheirPagesAndTypingSendsOneQuery)
{
    openPanel();
    chooseTab(1);
    RemoteComponentsTab* library = tab("library-tab");
    ASSERT_TRUE(waitLoaded(library));
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(query(lists()[0]), "page=1&limit=24&storeId=s1&orderBy=createdAt&orderDirection=desc");
    EXPECT_EQ(library->items().size(), 4u);
    EXPECT_FALSE(library->hasMore());

    chooseTab(2);
    RemoteComponentsTab* market = tab("marketplace-tab");
    ASSERT_TRUE(waitLoaded(market));
    ASSERT_EQ(lists().size(), 2u);
    EXPECT_EQ(query(lists()[1]), "page=1&limit=24&policy=public&orderBy=createdAt&orderDirection=desc");
    EXPECT_EQ(market->items().size(), 24u);
    EXPECT_TRUE(market->hasMore());  // 31 public entries

    // Switching back does not load again.
    chooseTab(1);
    chooseTab(2);
    EXPECT_EQ(lists().size(), 2u);

    server().clearLog();
    for (const char* typed : {"h", "he", "her", "hero"}) {
        typeSearch(QLatin1String(typed));
        advance(100);
    }
    EXPECT_TRUE(lists().empty());
    advance(250);
    ASSERT_TRUE(waitFor([&] { return lists().size() >= 2; }));
    settle();
    EXPECT_EQ(lists().size(), 2u);  // one per remote tab
    for (const auto& r : lists())
        EXPECT_EQ(r.queryValues("q"), std::vector<std::string>{"hero"});
    ASSERT_TRUE(waitLoaded(market));
    EXPECT_FALSE(market->items().empty());
    EXPECT_LT(market->items().size(), 24u);

    // Blanks send no query.
    server().clearLog();
    typeSearch(QStringLiteral("   "));
    advance(300);
    ASSERT_TRUE(waitFor([&] { return !lists().empty(); }));
    EXPECT_TRUE(lists()[0].queryValues("q").empty());
}

TEST_F(ComponentLibraryTest, ScrollingNearTheEndAsksTheNextPage)
{
    openPanel();
    chooseTab(2);
    RemoteComponentsTab* market = tab("marketplace-tab");
    ASSERT_TRUE(waitLoaded(market));
    server().clearLog();
    QScrollBar* bar = market->list()->verticalScrollBar();
    // The list lays its rows out after they have come.
    ASSERT_TRUE(waitFor([&] { return bar->maximum() > 300; })) << bar->maximum();
    bar->setValue(bar->maximum() - 300);
    settle();
    EXPECT_TRUE(lists().empty());
    bar->setValue(bar->maximum() - 200);
    ASSERT_TRUE(waitFor([&] { return !market->isLoading() && market->items().size() > 24; }));
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(lists()[0].queryValues("page"), std::vector<std::string>{"2"});
    EXPECT_EQ(market->items().size(), 31u);
    EXPECT_FALSE(market->hasMore());
}

TEST_F(ComponentLibraryTest, AQueryChangedDuringALoadShowsTheNewQuerysResults)
{
    Answer slow = Answer::json(200, {{"data", ordered_json::array({{{"id", "old"}, {"storeId", "s3"}, {"userId", "u2"},
                                                                    {"title", "Old query"}}})},
                                     {"meta", {{"total", 1}, {"perPage", 24}, {"currentPage", 1}}}});
    slow.delay = std::chrono::milliseconds(600);
    server().script("GET", "/template_components", slow, 1);
    openPanel();
    chooseTab(2);
    RemoteComponentsTab* market = tab("marketplace-tab");
    ASSERT_TRUE(waitFor([&] { return !lists().empty(); }));
    EXPECT_TRUE(market->isLoading());
    typeSearch(QStringLiteral("Banner"));
    advance(250);
    ASSERT_TRUE(waitFor([&] { return lists().size() == 2 && !market->isLoading(); }));
    EXPECT_EQ(lists()[1].queryValues("q"), std::vector<std::string>{"Banner"});
    ASSERT_FALSE(market->items().empty());
    for (const auto& entry : market->items())
        EXPECT_NE(entry->id, "old");
}

TEST_F(ComponentLibraryTest, ForkCopiesIntoTheStoreThenInsertsTheCopy)
{
    openPanel({.layoutIndex = 0, .sectionId = "main"});
    chooseTab(2);
    RemoteComponentsTab* market = tab("marketplace-tab");
    ASSERT_TRUE(waitLoaded(market));
    int row = -1, owned = -1;
    for (std::size_t i = 0; i < market->items().size(); ++i) {
        if (market->items()[i]->id == "c9")
            row = int(i);
        if (market->items()[i]->storeId == "s1")
            owned = int(i);
    }
    ASSERT_GE(row, 0);
    ASSERT_GE(owned, 0);
    market->pressFork(owned);  // the store's own component has no fork
    settle();
    EXPECT_TRUE(server().requests("POST", "/template_components/c3/fork").empty());

    market->pressFork(row);
    EXPECT_TRUE(market->isForking("c9"));
    ASSERT_TRUE(waitClosed());
    EXPECT_TRUE(*result);
    const auto forks = server().requests("POST", "/template_components/c9/fork");
    ASSERT_EQ(forks.size(), 1u);
    EXPECT_EQ(forks[0].json(), ordered_json({{"storeId", "s1"}}));
    EXPECT_EQ(snackText(), "Forked into your library");
    const TemplateComponent& node = root(3);
    EXPECT_EQ(node.type, "reference");
    EXPECT_NE(node.refId, std::optional<std::string>("c9"));
    ASSERT_TRUE(node.refId);
    const auto copy = server().find("template_components", *node.refId);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value("storeId", ""), "s1");
    EXPECT_EQ(node.refVersion, 1);
}

TEST_F(ComponentLibraryTest, AFailedForkReportsTheRuleAndStaysOpen)
{
    server().script("POST", "/template_components/c9/fork",
                    Answer::json(422, {{"errors", ordered_json::array({{{"rule", "unique"}}})}}));
    const int row = openMarketAt("c9");
    ASSERT_GE(row, 0);
    RemoteComponentsTab* market = tab("marketplace-tab");
    market->pressFork(row);
    ASSERT_TRUE(waitFor([&] { return !market->isForking("c9"); }));
    settle();
    EXPECT_EQ(snackText(), "Fork failed: unique");
    EXPECT_FALSE(result);
    EXPECT_EQ(rootCount(), 3);
}

// A fork whose answer was lost may have made the copy: the next fork of that
// entry takes the copy instead of making a second; one lost on its way goes
// again, and while the library cannot be read the next fork looks there first.
TEST_F(ComponentLibraryTest, AForkWhoseAnswerWasLostMakesOneCopy)
{
    const auto copies = [] {
        std::set<std::string> ids;
        for (const ordered_json& entry : server().items("template_components"))
            if (entry.value("parentId", "") == "c9" && entry.value("storeId", "") == "s1")
                ids.insert(entry.value("id", ""));
        return ids;
    };
    for (const auto& c : selvo::testing::kLostAnswers) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = copies();  // the earlier cases' copies are not this one's
        auto calls = callsToFake();
        auto unreadable = std::make_shared<int>(0);
        calls->listComponents = selvo::testing::unreadableWhile(unreadable, calls->listComponents);
        auto tries = std::make_shared<int>(0);
        calls->forkComponent = selvo::testing::firstAnswerLost<selvo::TemplateComponent>(
            c, tries, selvo::testing::lookUnreadable(c, unreadable), calls->forkComponent);
        makeController(kLibraryDocument, calls);
        const int row = openMarketAt("c9");
        ASSERT_GE(row, 0);
        RemoteComponentsTab* market = tab("marketplace-tab");
        for (int press = 0; !result; ++press) {
            ASSERT_LE(press, c.unreadable + 1);
            market->pressFork(row);
            ASSERT_TRUE(waitFor([&] { return result || !market->isForking("c9"); }));
            settle();
        }
        std::vector<std::string> made;
        for (const std::string& id : copies())
            if (!before.contains(id))
                made.push_back(id);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(root(3).refId, made.front());
        EXPECT_EQ(*tries, c.writes());
    }
}

// A library entry goes in where the panel was opened for, once, as a reference
// to that entry with its own props: chosen by a click on its card, or from the
// keys (Down to the card, Return) with their mark on that card.
TEST_F(ComponentLibraryTest, ALibraryCardInsertsItsOwnEntryByClickOrFromTheKeys)
{
    for (const bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "click");
        makeController(kLibraryDocument);
        openPanel({.layoutIndex = 0, .sectionId = "main", .sectionInsertIndex = 1});
        chooseTab(1);
        RemoteComponentsTab* library = tab("library-tab");
        ASSERT_TRUE(waitLoaded(library));
        ASSERT_GE(library->items().size(), 2u);
        const selvo::TemplateComponent chosen = *library->items()[1];
        QListView* list = library->list();
        ASSERT_TRUE(waitFor([&] { return list->visualRect(list->model()->index(1, 0)).height() > 0; }));
        if (keys) {
            // Tab from the search field reaches the list.
            find<QLineEdit>(QStringLiteral("componentLibrarySearch"))->setFocus(Qt::MouseFocusReason);
            for (int i = 0; i < 8 && QApplication::focusWidget() != list; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), list);
            ASSERT_TRUE(showsFocusMark(list));
            EXPECT_EQ(list->currentIndex().row(), 0);
            QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(list->currentIndex().row(), 1);
            EXPECT_EQ(focusRingTarget(), nullptr) << "the mark is on the card, not around the list";
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            const QRect card = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, card.center());
        }
        ASSERT_TRUE(waitClosed());
        EXPECT_TRUE(*result);
        ASSERT_EQ(rootCount(), 4);
        const TemplateComponent& placed = root(1);
        EXPECT_EQ(placed.type, "reference");
        EXPECT_EQ(placed.refId, std::optional<std::string>(chosen.id));
        EXPECT_EQ(placed.refVersion, chosen.version);
        EXPECT_EQ(placed.props, chosen.propsDefault);
        EXPECT_EQ(root(2).instanceId, std::optional<std::string>("C"));
        EXPECT_EQ(controller->selection().component, std::optional<int>(1));
    }
}

// The marketplace's list holding the focus with no row shown as current (the
// code put the focus there, the current row scrolled away, the "Load more" row
// gone once its page came): the first Return shows the current row, in view,
// and only the next runs it.
TEST_F(ComponentLibraryTest, AKeyRunsOnlyARowShownAsCurrent)
{
    struct Case {
        const char* what;
        std::function<void(QListView*)> leave;
    };
    const auto walkTo = [](QListView* list, int row) {
        ASSERT_TRUE(testing::walkFromTheKeys(list, row, Qt::Key_Down));
        ASSERT_EQ(list->currentIndex().row(), row);
    };
    const Case cases[] = {
        {"focused by the code",
         [&](QListView* list) {
             walkTo(list, 1);
             testing::clickAside(window.get());
             list->clearFocus();
             list->setFocus(Qt::OtherFocusReason);
         }},
        {"scrolled away",
         [&](QListView* list) {
             walkTo(list, 0);
             list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
             settle();
             ASSERT_FALSE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
         }},
        {"its row gone",
         [&](QListView* list) {
             walkTo(list, 0);
             QTest::keyClick(list, Qt::Key_End);  // "Load more", its page asked as it comes into view
             ASSERT_EQ(list->currentIndex().row(), 24);
             ASSERT_TRUE(showsFocusMark(list));
             ASSERT_TRUE(waitFor([&] { return tab("marketplace-tab")->items().size() == 31u; }));
             settle();
             EXPECT_FALSE(showsFocusMark(list)) << "the mark went with its row, the last page come";
             EXPECT_EQ(list->currentIndex().row(), 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QListView* list = openMarketplace();
        ASSERT_NE(list, nullptr);
        RemoteComponentsTab* market = tab("marketplace-tab");
        c.leave(list);
        ASSERT_TRUE(list->hasFocus());
        const int current = list->currentIndex().row();
        ASSERT_GE(current, 0);
        ASSERT_LT(current, int(market->items().size()));
        const std::string chosen = market->items()[std::size_t(current)]->id;
        const int before = rootCount();
        QTest::keyClick(list, Qt::Key_Return);
        settle();
        EXPECT_FALSE(result.has_value()) << "nothing inserted";
        EXPECT_EQ(rootCount(), before);
        EXPECT_TRUE(showsFocusMark(list));
        EXPECT_EQ(list->currentIndex().row(), current);
        const QRect row = list->visualRect(list->currentIndex());
        EXPECT_GE((list->viewport()->rect() & row).height() * 2, std::min(row.height(), list->viewport()->height()));

        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(waitClosed());
        ASSERT_EQ(rootCount(), before + 1);
        bool placed = false;
        for (int i = 0; i < rootCount(); ++i)
            placed = placed || root(i).refId == std::optional<std::string>(chosen);
        EXPECT_TRUE(placed) << chosen;
    }
}

// The page keys walk the marketplace's rows as the arrows do, the mark on
// the row they reach and that row in view, also from a list whose mark a click
// beside took away; Home and End with a modifier leave the current row where
// it is, the plain Home goes to the first.
TEST_F(ComponentLibraryTest, PageKeysWalkTheRowsWithTheirMark)
{
    QListView* list = openMarketplace();
    ASSERT_NE(list, nullptr);
    RemoteComponentsTab* market = tab("marketplace-tab");
    ASSERT_TRUE(testing::walkFromTheKeys(list, 0, Qt::Key_Down));
    testing::clickAside(window.get());
    ASSERT_TRUE(list->hasFocus());
    ASSERT_FALSE(showsFocusMark(list));
    const int page = list->viewport()->height() / list->visualRect(list->model()->index(0, 0)).height();
    ASSERT_GE(page, 1);
    ASSERT_LT(3 * page, int(market->items().size()));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    } steps[] = {{Qt::Key_PageDown, {}, page},        {Qt::Key_PageDown, {}, 2 * page},
                 {Qt::Key_PageUp, {}, page},          {Qt::Key_PageDown, Qt::ShiftModifier, page},
                 {Qt::Key_End, Qt::ControlModifier, page}, {Qt::Key_Home, Qt::ShiftModifier, page},
                 {Qt::Key_Home, {}, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        QTest::keyClick(list, step.key, step.modifiers);
        settle();
        EXPECT_EQ(list->currentIndex().row(), step.to);
        EXPECT_TRUE(showsFocusMark(list));
        EXPECT_TRUE(testing::halfInView(list->viewport(), list->visualRect(list->currentIndex()), list->viewport()));
    }
    EXPECT_FALSE(result.has_value()) << "nothing inserted";
}

TEST_F(ComponentLibraryTest, ListFailureShowsRetryAndEmptyListsTheirMessage)
{
    server().script("GET", "/template_components", Answer::json(500, {{"message", "Server down"}}), 1);
    openPanel();
    chooseTab(1);
    RemoteComponentsTab* library = tab("library-tab");
    ASSERT_TRUE(waitFor([&] { return library->hasError(); }));
    auto* retry = library->findChild<QPushButton*>(QStringLiteral("remoteTabRetry"));
    ASSERT_TRUE(retry && retry->isVisible());
    EXPECT_EQ(library->findChild<QLabel*>(QStringLiteral("remoteTabError"))->text(), "Server down");
    shot(QStringLiteral("component_library_failed_en"));
    click(retry);
    ASSERT_TRUE(waitLoaded(library));
    EXPECT_EQ(library->items().size(), 4u);

    typeSearch(QStringLiteral("zzz-nothing"));
    advance(250);
    ASSERT_TRUE(waitFor([&] { return !library->isLoading() && library->items().empty() && !library->hasMore(); }));
    auto* empty = library->findChild<QLabel*>(QStringLiteral("remoteTabEmpty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "No saved components yet — save a custom component to reuse it across pages.");
}

// A failure that carries no words of the server shows the tab's own "Unknown
// error" in the window's language, and again in the one chosen after; the
// client's own English text never shows.
TEST_F(ComponentLibraryTest, AFailureWithoutTextShowsUnknownErrorInTheWindowsLanguage)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        QStringList shown;  // Arabic, then French, then English
    };
    const QStringList unknown{QStringLiteral("خطأ غير معروف"), QStringLiteral("Erreur inconnue"),
                              QStringLiteral("Unknown error")};
    const Case cases[] = {
        {"not an exception", [] { throw 7; }, unknown},
        {"an empty message", [] { throw std::runtime_error(""); }, unknown},
        {"its own message", [] { throw std::runtime_error("offline"); }, unknown},
        {"no answer", [] { throw HttpException(HttpException::Kind::Transport, "Connection refused"); }, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen(600, 500, Language::ar);
        auto calls = std::make_shared<template_doc::TemplateEditorCalls>();
        calls->listComponents = [fail = c.fail](int, std::optional<QString>, std::optional<QString>)
            -> QCoro::Task<ListResponse<selvo::TemplateComponent>> {
            fail();
            co_return {};
        };
        auto* library = new RemoteComponentsTab({.listStoreId = QStringLiteral("s1"), .currentStoreId = QStringLiteral("s1"),
                                                 .calls = calls},
                                                window.get());
        library->resize(600, 500);
        library->show();
        library->loadFirstPage();
        ASSERT_TRUE(waitFor([&] { return library->hasError(); }));
        auto* error = library->findChild<QLabel*>(QStringLiteral("remoteTabError"));
        EXPECT_EQ(error->text(), c.shown[0]);
        for (const auto& [language, index] : {std::pair{Language::fr, 1}, std::pair{Language::en, 2}}) {
            selvo::testing::runTask(scope->setLanguage(language));
            ASSERT_TRUE(waitFor([&, index = index] { return error->text() == c.shown[index]; })) << error->text().toStdString();
        }
    }
}

// A group title's tap folds its group by building the list that holds the title again.
TEST_F(ComponentLibraryTest, BuiltInGroupTitleOutlivesTheTapThatRebuildsIt)
{
    openPanel();
    QPointer<QWidget> title;
    for (QWidget* each : find<QWidget>(QStringLiteral("builtInTab"))->findChildren<QWidget*>())
        if (!title && each->objectName().startsWith(QLatin1String("builtInGroup-")))
            title = each;
    ASSERT_TRUE(title);
    const QString name = title->objectName();
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_TRUE(title) << "deleted inside its own tap";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(title);
    EXPECT_NE(find<QWidget>(name), nullptr);
}

TEST_F(ComponentLibraryTest, BuiltInFiltersOnEveryKeystrokeInCatalogueOrder)
{
    openPanel();
    const auto cards = [this] {
        QStringList names;
        for (QWidget* card : find<QWidget>(QStringLiteral("builtInTab"))->findChildren<QWidget*>())
            if (card->objectName().startsWith(QLatin1String("builtInCard-")))
                names << card->objectName().mid(12);
        return names;
    };
    typeSearch(QStringLiteral("   "));
    EXPECT_EQ(cards().size(), 5);
    typeSearch(QStringLiteral("BAN"));
    EXPECT_EQ(cards(), (QStringList{"Banner", "banner"}));
    typeSearch(QStringLiteral("layout"));  // by category
    EXPECT_EQ(cards(), QStringList{"grid"});
    typeSearch(QStringLiteral("nothing-like-this"));
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("builtInEmpty")));
    typeSearch(QString());
    click(find<QWidget>(QStringLiteral("builtInCard-hero")));
    advance(400);
    ASSERT_TRUE(waitClosed());
    EXPECT_TRUE(*result);
    EXPECT_EQ(root(3).type, "hero");
}

TEST_F(ComponentLibraryTest, BuiltInCardsAskTheScopesCacheForTheirPicturesAndShowThem)
{
    // The cards are made before the panel sits in the window: they must still use the scope's cache.
    auto* images = new FakeImageCache;
    scope->addHolder<ImageCache>(images);
    const QString url = QStringLiteral("https://cdn.example/hero.png");
    const char* schema = R"({"components":{"hero":{"name":"Hero","category":"content","imageUrl":"https://cdn.example/hero.png"},
        "text":{"name":"Text","category":"content"}},"pages":{"home":{"layout":{"md":[{"type":"column","children":["main"]}]}}}})";
    const TemplateData data = TemplateData::fromJson(Json::parse(kLibraryDocument));
    controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse(schema),
                                                            template_doc::TemplateSchema::fromMap(Json::parse(schema)));
    openPanel();
    ASSERT_TRUE(waitFor([&] { return images->fetched.contains(url); })) << images->fetched.join(' ').toStdString();
    EXPECT_EQ(images->fetched.count(url), 1);
    auto* picture = find<QWidget>(QStringLiteral("builtInCard-hero"))->findChild<CardPicture*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("builtInCard-text"))->findChild<CardPicture*>(), nullptr);

    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images->insertImage(url, red);
    ASSERT_TRUE(waitFor([&] {
        return picture->grab().toImage().pixelColor(picture->width() / 2, picture->height() / 2) == QColor(Qt::red);
    }));
}

TEST_F(ComponentLibraryTest, AnInsertIntoAFullSlotStillClosesWithTrue)
{
    const TemplateData before = controller->data();
    openPanel({.sectionId = "main", .slotRootIndex = 1, .slotKey = "two", .slotInsertIndex = 0});
    QWidget* card = find<QWidget>(QStringLiteral("builtInCard-text"));
    ASSERT_TRUE(card);
    click(card);
    advance(400);
    ASSERT_TRUE(waitClosed());
    EXPECT_TRUE(*result);
    EXPECT_EQ(controller->data(), before);
}

TEST_F(ComponentLibraryTest, EscapeClosesWithFalse)
{
    openPanel();
    QTest::keyClick(find<QLineEdit>(QStringLiteral("componentLibrarySearch")), Qt::Key_Escape);
    advance(400);
    ASSERT_TRUE(waitClosed());
    EXPECT_FALSE(*result);
}

// --- saving to the library ---

const char* kLibrarySaveDocument = R"({"pages":{"home":{"sections":{"main":{"components":[
    {"type":"custom","instanceId":"S","title":"Promo","code":"export default () => <b/>;",
     "propsSchema":{"title":{"type":"string"}},"props":{"title":"Hi"},"slotsLayout":{"md":{"type":"row","children":["content"]}},
     "slots":{"content":[{"type":"custom","instanceId":"n1","code":"x","slots":{"deep":[{"type":"custom","instanceId":"n2","code":"y"}]}},
                         {"type":"reference","instanceId":"r1","refId":"c1","refVersion":2}]}},
    {"type":"custom","instanceId":"B","code":"   "},
    {"type":"hero","instanceId":"H"}]}}}}})";

class SaveToLibraryTest : public ComponentLibraryTest {
public:
    void SetUp() override
    {
        ComponentLibraryTest::SetUp();
        makeController(kLibrarySaveDocument);
    }
    void openDialog()
    {
        saved.reset();
        done = false;
        runner = [this]() -> QCoro::Task<> {
            auto task = showSaveCustomToLibraryDialog(window.get(), controller.get(), QStringLiteral("s1"));
            saved = co_await std::move(task);
            done = true;
        };
        pending = runner();
        advance(400);
    }
    std::optional<selvo::TemplateComponent> saved;
    bool done = false;
};

TEST_F(SaveToLibraryTest, RefusalsComeInOrderAsSnackBars)
{
    struct Case {
        std::function<void(TemplateEditorController&)> select;
        const char* message;
    };
    const Case cases[] = {
        {[](auto& c) { c.clearSelection(); }, "Select a component to edit its properties"},
        {[](auto& c) { c.selectSlotChild(0, "main", 0, {{"content", 0}}); },
         "Saving children is not supported. Select the parent component first."},
        {[](auto& c) { c.selectComponent(0, "main", 7); }, "Component not found"},
        {[](auto& c) { c.selectComponent(0, "main", 1); },
         "This component has no JSX code yet. Generate or paste code first, then save."},
        {[](auto& c) { c.selectComponent(0, "main", 2); }, "Only custom components can be saved to the library."},
    };
    for (const Case& c : cases) {
        c.select(*controller);
        openDialog();
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_FALSE(saved);
        EXPECT_EQ(snackText(), c.message);
        EXPECT_FALSE(find<QWidget>(QStringLiteral("saveToLibraryDialog")));
        scope->snackBars()->withdraw({});
        advance(11000);
    }
}

TEST_F(SaveToLibraryTest, SaveSendsThePayloadAndTurnsTheNodeIntoAReference)
{
    controller->selectComponent(0, "main", 0);
    openDialog();
    auto* dialog = find<QWidget>(QStringLiteral("saveToLibraryDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("nestedCustomNotice")));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("nestedReferenceNotice")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("saveTitle"))->text(), "Promo");
    find<QLineEdit>(QStringLiteral("saveTitle"))->setText(QStringLiteral("  Promo strip "));
    find<QLineEdit>(QStringLiteral("saveTags"))->setText(QStringLiteral(" a, ,b ,,"));
    find<QLineEdit>(QStringLiteral("saveSubtitle"))->setText(QStringLiteral("   "));
    shot(QStringLiteral("save_to_library_en"));
    click(find<QPushButton>(QStringLiteral("saveConfirm")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(saved);

    const auto posts = server().requests("POST", "/template_components");
    ASSERT_EQ(posts.size(), 1u);
    const ordered_json body = posts[0].json();
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"storeId", "title", "code", "subtitle", "body", "category", "tags",
                                              "imageUrl", "screenshots", "demoUrl", "price", "discount", "license",
                                              "propsSchema", "slotsSchema", "propsDefault", "slotsDefault",
                                              "slotsLayout", "policy", "parentId"}));
    EXPECT_EQ(body["title"], "Promo strip");
    EXPECT_EQ(body["tags"], ordered_json({"a", "b"}));
    EXPECT_TRUE(body["subtitle"].is_null());
    EXPECT_EQ(body["screenshots"], ordered_json::array());
    EXPECT_EQ(body["price"], 0);
    EXPECT_EQ(body["policy"], "private");
    EXPECT_EQ(body["slotsLayout"], ordered_json::parse(R"({"md":{"type":"row","children":["content"]}})"));
    EXPECT_TRUE(body["slotsSchema"].is_null());
    EXPECT_EQ(body.dump().find("instanceId"), std::string::npos);
    EXPECT_EQ(body["slotsDefault"]["content"][0]["slots"]["deep"][0]["code"], "y");

    const TemplateComponent& node = root(0);
    EXPECT_EQ(node.type, "reference");
    EXPECT_EQ(node.instanceId, "S");
    EXPECT_EQ(node.refId, saved->id);
    EXPECT_EQ(node.refVersion, 1);
}

TEST_F(SaveToLibraryTest, ARejectedSaveKeepsTheDialogOpenAndCancelReturnsNothing)
{
    server().script("POST", "/template_components",
                    Answer::json(422, {{"errors", ordered_json::array({{{"message", "Title taken"}, {"rule", "unique"}}})}}), 1);
    controller->selectComponent(0, "main", 0);
    openDialog();
    auto* save = find<QPushButton>(QStringLiteral("saveConfirm"));
    click(save);
    auto* error = find<QLabel>(QStringLiteral("saveError"));
    ASSERT_TRUE(waitFor([&] { return error->isVisible(); }));
    EXPECT_EQ(error->text(), "Save failed: Title taken");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(done);
    shot(QStringLiteral("save_to_library_failed_en"));

    // A blank title does nothing.
    find<QLineEdit>(QStringLiteral("saveTitle"))->setText(QStringLiteral("  "));
    click(save);
    settle();
    EXPECT_EQ(server().requests("POST", "/template_components").size(), 1u);

    click(find<QPushButton>(QStringLiteral("saveCancel")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(saved);
    EXPECT_EQ(root(0).type, "custom");
}

// A save whose answer was lost may have made the entry: the next save of it
// takes that entry instead of making a second; one lost on its way goes again,
// and while the library cannot be read the next save looks there first.
TEST_F(SaveToLibraryTest, ASaveWhoseAnswerWasLostMakesOneEntry)
{
    for (const auto& c : selvo::testing::kLostAnswers) {
        SCOPED_TRACE(c.name);
        const std::string title = std::string("Promo, ") + c.name;
        // An older entry of the same title and code is not taken for the lost one.
        server().put("template_components", {{"id", std::string("older ") + c.name}, {"storeId", "s1"}, {"userId", "u1"},
                                             {"title", title}, {"code", "export default () => <b/>;"},
                                             {"createdAt", "2020-01-01T00:00:00.000Z"}});
        auto calls = callsToFake();
        auto unreadable = std::make_shared<int>(0);
        calls->listComponents = selvo::testing::unreadableWhile(unreadable, calls->listComponents);
        auto tries = std::make_shared<int>(0);
        calls->createComponent = selvo::testing::firstAnswerLost<selvo::TemplateComponent>(
            c, tries, selvo::testing::lookUnreadable(c, unreadable), calls->createComponent);
        makeController(kLibrarySaveDocument, calls);
        controller->selectComponent(0, "main", 0);
        openDialog();
        find<QLineEdit>(QStringLiteral("saveTitle"))->setText(QString::fromStdString(title));
        auto* save = find<QPushButton>(QStringLiteral("saveConfirm"));
        auto* error = find<QLabel>(QStringLiteral("saveError"));
        for (int press = 0; !done; ++press) {
            ASSERT_LE(press, c.unreadable + 1);
            error->hide();
            click(save);
            ASSERT_TRUE(waitFor([&] { return done || (error->isVisible() && save->isEnabled()); }));
        }
        ASSERT_TRUE(saved);
        std::vector<std::string> made;
        for (const ordered_json& entry : server().items("template_components"))
            if (entry.value("title", "") == title && entry.value("id", "").rfind("older", 0) != 0)
                made.push_back(entry.value("id", ""));
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(saved->id, made.front());
        EXPECT_EQ(root(0).refId, made.front());
        EXPECT_EQ(*tries, c.writes());
    }
}

TEST_F(SaveToLibraryTest, TabWalksTheFormEnterSavesFromAnyFieldEscapeCancels)
{
    controller->selectComponent(0, "main", 0);
    openDialog();
    ASSERT_TRUE(waitFor([] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "saveTitle"; }));
    QStringList walked;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, QStringList({"saveSubtitle", "saveCategory", "saveTags", "saveImageUrl", "savePolicy", "saveCancel",
                                   "saveConfirm"}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(server().requests("POST", "/template_components").empty());

    // Enter in a field that is not the last one saves too.
    advance(400);
    openDialog();
    auto* subtitle = find<QLineEdit>(QStringLiteral("saveSubtitle"));
    subtitle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(subtitle, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(saved);
    EXPECT_EQ(server().requests("POST", "/template_components").size(), 1u);
}

// A subtitle typed: Cancel and Escape ask first; the question's Cancel keeps the
// dialog and the text, its Confirm closes it with nothing saved.
TEST_F(SaveToLibraryTest, TypedFieldsAskBeforeCancelOrEscapeDropsThem)
{
    controller->selectComponent(0, "main", 0);
    openDialog();
    auto* subtitle = find<QLineEdit>(QStringLiteral("saveSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    subtitle->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(subtitle, QStringLiteral("For the sale"));
    const QString typed = subtitle->text();
    click(find<QPushButton>(QStringLiteral("saveCancel")));
    ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("confirmCancel")) != nullptr; })) << "closed unasked";
    click(find<QPushButton>(QStringLiteral("confirmCancel")));
    settle();
    EXPECT_FALSE(done);
    EXPECT_EQ(subtitle->text(), typed);
    QTest::keyClick(subtitle, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("confirmAccept")) != nullptr; })) << "closed unasked";
    click(find<QPushButton>(QStringLiteral("confirmAccept")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(server().requests("POST", "/template_components").empty());
}

// Closed while its save is on its way, the placement still becomes a
// reference to the new entry once the answer comes.
TEST_F(SaveToLibraryTest, ClosedWhileTheSaveIsOnItsWayStillTurnsTheNodeIntoAReference)
{
    controller->selectComponent(0, "main", 0);
    selvo::testing::AnswerGate gate;
    server().route("POST", "/template_components", gate.holdThenPass());
    openDialog();
    click(find<QPushButton>(QStringLiteral("saveConfirm")));
    ASSERT_TRUE(waitFor([] { return !server().requests("POST", "/template_components").empty(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(saved);
    advance(400);  // the exit transition: the dialog is gone before the answer
    ASSERT_TRUE(waitFor([&] { return !find<QWidget>(QStringLiteral("saveToLibraryDialog")); }));
    EXPECT_EQ(root(0).type, "custom");

    gate.open();
    ASSERT_TRUE(waitFor([&] { return root(0).type == "reference"; }));
    const auto entries = server().items("template_components");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(root(0).instanceId, "S");
    EXPECT_EQ(root(0).refId, entries.back()["id"].get<std::string>());
}

// Closed while its save is on its way, a refusal is told over the window and
// the placement stays custom.
TEST_F(SaveToLibraryTest, ARefusalAfterTheDialogClosedIsToldOverTheWindow)
{
    controller->selectComponent(0, "main", 0);
    selvo::testing::AnswerGate gate;
    server().route("POST", "/template_components",
                   gate.holdFirstThenAnswer(Answer::json(
                       422, {{"errors", ordered_json::array({{{"message", "Title taken"}, {"rule", "unique"}}})}})));
    openDialog();
    click(find<QPushButton>(QStringLiteral("saveConfirm")));
    ASSERT_TRUE(waitFor([] { return !server().requests("POST", "/template_components").empty(); }));
    EXPECT_TRUE(escapeWhileOnItsWay([&] { return done; }, [&] { gate.open(); },
                                    [&] { return snackText() == "Save failed: Title taken"; }))
        << snackText().toStdString();
    EXPECT_FALSE(saved);
    EXPECT_EQ(root(0).type, "custom");
    ASSERT_TRUE(waitFor([&] { return !find<QWidget>(QStringLiteral("saveToLibraryDialog")); }));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(!focused || (focused->window() == window.get() && focused->isVisible()));
}

TEST_F(SaveToLibraryTest, NestedNoticesUsePluralForms)
{
    struct Case {
        Language language;
        const char* custom;
        const char* reference;
    };
    const Case cases[] = {
        {Language::en,
         "Contains 2 inline custom children. They will be embedded — edits to the embedded copies won't propagate to "
         "other places that use this component.",
         "Contains 1 reference child. It will keep tracking its source."},
        {Language::ar, "يحتوي على عنصرَيْن مخصّصَين مضمَّنَيْن.", "يحتوي على عنصر مرجعي واحد."},
    };
    for (const Case& c : cases) {
        openScreen(1280, 800, c.language);
        controller->selectComponent(0, "main", 0);
        openDialog();
        const auto noticeText = [this](const char* name) {
            QStringList texts;
            for (QLabel* label : find<QWidget>(QLatin1String(name))->findChildren<QLabel*>())
                texts << label->text();
            return texts.join(QLatin1Char('|'));
        };
        EXPECT_TRUE(noticeText("nestedCustomNotice").contains(QString::fromUtf8(c.custom))) << noticeText("nestedCustomNotice").toStdString();
        EXPECT_TRUE(noticeText("nestedReferenceNotice").contains(QString::fromUtf8(c.reference)));
        click(find<QPushButton>(QStringLiteral("saveCancel")));
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
}

TEST_F(SaveToLibraryTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openScreen(1280, 800, language);
        makeController(kLibrarySaveDocument);
        controller->selectComponent(0, "main", 0);
        openDialog();
        shot(QStringLiteral("save_to_library_%1").arg(QLatin1String(code)));
        click(find<QPushButton>(QStringLiteral("saveCancel")));
        ASSERT_TRUE(waitFor([&] { return done; }));

        makeController(kLibraryDocument);
        openPanel();
        shot(QStringLiteral("component_library_builtin_%1").arg(QLatin1String(code)));
        chooseTab(1);
        ASSERT_TRUE(waitLoaded(tab("library-tab")));
        advance(50);
        ASSERT_TRUE(waitFor([] { return false; }, 600) || true);
        shot(QStringLiteral("component_library_library_%1").arg(QLatin1String(code)));
        chooseTab(2);
        ASSERT_TRUE(waitLoaded(tab("marketplace-tab")));
        waitFor([] { return false; }, 800);
        shot(QStringLiteral("component_library_marketplace_%1").arg(QLatin1String(code)));
        typeSearch(QStringLiteral("zzz"));
        advance(250);
        waitFor([&] { return !tab("marketplace-tab")->isLoading() && tab("marketplace-tab")->items().empty(); });
        shot(QStringLiteral("component_library_empty_%1").arg(QLatin1String(code)));
        server().script("GET", "/template_components", Answer::json(500, {{"message", "Service unavailable"}}), 1);
        typeSearch(QStringLiteral("zzzz"));
        advance(250);
        waitFor([&] { return tab("marketplace-tab")->hasError(); });
        shot(QStringLiteral("component_library_failed_%1").arg(QLatin1String(code)));
        QTest::keyClick(find<QLineEdit>(QStringLiteral("componentLibrarySearch")), Qt::Key_Escape);
        advance(400);
        ASSERT_TRUE(waitClosed());
    }
}

}  // namespace
}  // namespace selvo::ui
