#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"

#include "selvo/core/model/parse.h"
#include "selvo/selvo.h"
#include "selvo/shipping_methods/shipping_method_repository.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_test_env.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace selvo::ui::testing {
namespace {

using selvo::testing::Answer;
using selvo::testing::runTask;
using nlohmann::ordered_json;
namespace ev = reraviri_stores_event;
using Status = ReraviriStoresStatus;

class StoresBlocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        server().clearLog();
        bloc = std::make_unique<ReraviriStoresBloc>();
        QObject::connect(bloc.get(), &ReraviriStoresBloc::stateChanged,
                         [this](const ReraviriStoresState& state) { states.push_back(state); });
    }
    void TearDown() override
    {
        bloc.reset();
        StoresTestEnv::signOut();
    }

    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    void run(ReraviriStoresEvent event) { runTask(bloc->run(std::move(event))); }
    // Runs the event, then lets the set events of the stream followers run.
    void runAndSettle(ReraviriStoresEvent event)
    {
        run(std::move(event));
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    [[nodiscard]] std::vector<Status> statuses() const
    {
        std::vector<Status> out;
        for (const auto& state : states)
            out.push_back(state.status);
        return out;
    }
    [[nodiscard]] std::vector<std::string> storeIds() const
    {
        std::vector<std::string> ids;
        for (const auto& store : bloc->state().stores)
            ids.push_back(store.id);
        return ids;
    }
    [[nodiscard]] std::string currentId() const
    {
        return bloc->state().store ? bloc->state().store->id : std::string("none");
    }
    void loadDemo()
    {
        run(ev::Load{});
        ASSERT_EQ(bloc->state().status, Status::loaded);
        states.clear();
        server().clearLog();
    }

    std::unique_ptr<ReraviriStoresBloc> bloc;
    std::vector<ReraviriStoresState> states;
};

Answer emptyList()
{
    return Answer::json(200, {{"data", ordered_json::array()},
                              {"meta", {{"total", 0}, {"perPage", 20}, {"currentPage", 1}, {"lastPage", 1}}}});
}

Answer validation(std::initializer_list<const char*> messages)
{
    ordered_json errors = ordered_json::array();
    for (const char* message : messages)
        errors.push_back({{"message", message}});
    return Answer::json(422, {{"errors", errors}});
}

TEST_F(StoresBlocTest, LoadAsksForTheUsersStoresWithReportsThenTheInvitations)
{
    run(ev::Load{});
    const auto requests = server().requests();
    std::vector<std::string> targets;
    for (const auto& request : requests)
        if (request.path == "/api/v1/stores" || request.path == "/api/v1/me/store-invites")
            targets.push_back(request.method + " " + request.target);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], "GET /api/v1/stores?user_id=u1&with=lor");
    EXPECT_EQ(targets[1], "GET /api/v1/me/store-invites");

    EXPECT_EQ(statuses(), (std::vector<Status>{Status::loading, Status::loaded}));
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11"}));
    ASSERT_TRUE(bloc->state().stores[0].lor);
    EXPECT_EQ(bloc->state().stores[0].lor->data.size(), 8u);
    ASSERT_EQ(bloc->state().pendingInvites.size(), 1u);
    EXPECT_EQ(bloc->state().pendingInvites[0].id, "inv1");
    EXPECT_FALSE(bloc->state().store);
}

TEST_F(StoresBlocTest, LoadFailuresAndTheirMessages)
{
    struct Case {
        const char* name;
        std::string path;
        Answer answer;
        Status status;
        std::optional<QString> message;
        bool validationKept;
        std::size_t invites;
    } cases[] = {
        {"invitations down", "/me/store-invites", {500, R"({"message":"down"})"}, Status::loaded, std::nullopt, false, 0},
        {"stores rejected", "/stores", validation({"x", "y"}), Status::loadError, QStringLiteral("x, y"), true, 0},
        {"stores down", "/stores", {500, R"({"message":"down"})"}, Status::loadError,
         QStringLiteral("Failed to load stores. Please try again."), false, 0},
    };
    for (auto& c : cases) {
        bloc = std::make_unique<ReraviriStoresBloc>();
        server().script("GET", c.path, c.answer, 1);
        run(ev::Reload{});
        const auto& state = bloc->state();
        EXPECT_EQ(state.status, c.status) << c.name;
        EXPECT_EQ(state.errorMessage, c.message) << c.name;
        EXPECT_EQ(state.error.has_value(), c.validationKept) << c.name;
        EXPECT_EQ(state.pendingInvites.size(), c.invites) << c.name;
        if (c.status == Status::loaded) {
            EXPECT_EQ(state.stores.size(), 4u) << c.name;
        }
    }
}

TEST_F(StoresBlocTest, LoadSkipsWhileLoadedWithStoresAndWhenNobodyIsSignedIn)
{
    loadDemo();
    run(ev::Load{});
    EXPECT_TRUE(server().requests("GET", "/stores").empty());
    EXPECT_TRUE(states.empty());

    // A loaded but empty list loads again.
    server().resetToSeed(SELVO_SEED_DIR);
    StoresTestEnv::signInDemo();
    bloc = std::make_unique<ReraviriStoresBloc>();
    server().script("GET", "/stores", emptyList(), 1);
    run(ev::Load{});
    ASSERT_EQ(bloc->state().status, Status::loaded);
    ASSERT_TRUE(bloc->state().stores.empty());
    run(ev::Load{});
    EXPECT_EQ(server().requests("GET", "/stores").size(), 2u);
}

TEST_F(StoresBlocTest, WithoutAUserLoadKeepsTheCurrentStoreAndReloadDropsIt)
{
    loadDemo();
    runAndSettle(ev::Find{QStringLiteral("s1")});
    ASSERT_EQ(currentId(), "s1");
    StoresTestEnv::signOut();
    server().clearLog();

    run(ev::Load{});
    EXPECT_EQ(bloc->state().status, Status::loaded);
    EXPECT_TRUE(bloc->state().stores.empty());
    EXPECT_EQ(currentId(), "s1");
    run(ev::Reload{});
    EXPECT_EQ(bloc->state(), ReraviriStoresState{.status = Status::loaded});
    EXPECT_TRUE(server().requests("GET", "/stores").empty());
}

TEST_F(StoresBlocTest, FindOfAListedStoreAsksOnlyForItsShippingMethods)
{
    loadDemo();
    runAndSettle(ev::Find{QStringLiteral("s1")});
    EXPECT_TRUE(server().requests("GET", "/stores/s1").empty());
    const auto methods = server().requests("GET", "/shipping_methods");
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0].queryValues("store_id"), std::vector<std::string>{"s1"});
    EXPECT_EQ(statuses(), (std::vector<Status>{Status::initial, Status::finding, Status::found}));
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11"}));
    EXPECT_EQ(currentId(), "s1");
    ASSERT_TRUE(bloc->state().shippingMethods);
    EXPECT_EQ(bloc->state().shippingMethods->size(), 2u);

    // Already current and found: nothing at all.
    states.clear();
    server().clearLog();
    runAndSettle(ev::Find{QStringLiteral("s1")});
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(StoresBlocTest, FindOfAStoreOutsideTheListFetchesAndAppendsIt)
{
    loadDemo();
    runAndSettle(ev::Find{QStringLiteral("s3")});
    const auto fetched = server().requests("GET", "/stores/s3");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].queryValues("with[]"), std::vector<std::string>{"template"});
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11", "s3"}));
    EXPECT_EQ(currentId(), "s3");
    EXPECT_EQ(bloc->state().status, Status::found);
}

TEST_F(StoresBlocTest, AFailedFindKeepsThePreviousStore)
{
    loadDemo();
    runAndSettle(ev::Find{QStringLiteral("s1")});
    server().script("GET", "/shipping_methods", {500, R"({"message":"down"})"}, 1);
    runAndSettle(ev::Find{QStringLiteral("s2")});
    EXPECT_EQ(bloc->state().status, Status::findError);
    EXPECT_EQ(bloc->state().errorMessage, QStringLiteral("Failed to load store. Please try again."));
    EXPECT_EQ(currentId(), "s1");

    server().script("GET", "/stores/s9", validation({"No such store"}), 1);
    runAndSettle(ev::Find{QStringLiteral("s9")});
    EXPECT_EQ(bloc->state().errorMessage, QStringLiteral("No such store"));
    EXPECT_TRUE(bloc->state().error);
    EXPECT_EQ(currentId(), "s1");
}

TEST_F(StoresBlocTest, OfTwoOverlappingFindsTheLaterDecides)
{
    loadDemo();
    // s1's shipping methods answer long after s2's.
    server().route("GET", "/shipping_methods", [](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
        if (request.queryValues("store_id") == std::vector<std::string>{"s1"}) {
            Answer slow = emptyList();
            slow.delay = std::chrono::milliseconds(300);
            return slow;
        }
        return std::nullopt;
    });
    auto first = bloc->run(ev::Find{QStringLiteral("s1")});
    auto second = bloc->run(ev::Find{QStringLiteral("s2")});
    runTask(std::move(second));
    runTask(std::move(first));
    settle();
    EXPECT_EQ(currentId(), "s2");
    EXPECT_EQ(bloc->state().status, Status::found);
    for (const auto& state : states)
        if (state.status == Status::found) {
            EXPECT_EQ(state.store->id, "s2");
        }
}

// A store opened from the list while the list still loads: the list ending
// later must not take the found store's status away (pages wait for it).
TEST_F(StoresBlocTest, AListThatEndsAfterAFindKeepsTheFoundStore)
{
    loadDemo();
    Answer slowInvites = Answer::json(200, {{"data", ordered_json::array()}});
    slowInvites.delay = std::chrono::milliseconds(300);
    Answer slowFailure = Answer::json(500, {{"message", "down"}});
    slowFailure.delay = std::chrono::milliseconds(300);
    const struct {
        const char* name;
        const char* path;
        Answer answer;
    } cases[] = {{"list loaded", "/me/store-invites", slowInvites}, {"list failed", "/stores", slowFailure}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().script("GET", c.path, c.answer, 1);
        auto list = bloc->run(ev::Reload{});
        auto find = bloc->run(ev::Find{QStringLiteral("s2")});
        runTask(std::move(find));
        ASSERT_EQ(bloc->state().status, Status::found);
        runTask(std::move(list));
        settle();
        EXPECT_EQ(bloc->state().status, Status::found);
        EXPECT_EQ(currentId(), "s2");
        EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11"}));
        run(ev::Find{QStringLiteral("s1")});  // the next case finds s2 anew
    }
}

// A store found from the list while a fresher copy lands (a refresh, a
// realtime update): the found state shows the fresher copy, not the one the
// find read before its shipping methods came.
TEST_F(StoresBlocTest, AFindFromTheListKeepsACopyThatLandedMeanwhile)
{
    loadDemo();
    ordered_json renamed = server().item("stores", "s2");
    renamed["name"] = "Renamed meanwhile";
    server().put("stores", renamed);
    Answer slowMethods = Answer::json(200, {{"data", ordered_json::array()}, {"meta", ordered_json::object()}});
    slowMethods.delay = std::chrono::milliseconds(300);
    server().script("GET", "/shipping_methods", slowMethods, 1);
    auto find = bloc->run(ev::Find{QStringLiteral("s2")});
    run(ev::Refresh{QStringLiteral("s2")});
    runTask(std::move(find));
    ASSERT_EQ(bloc->state().status, Status::found);
    ASSERT_TRUE(bloc->state().store);
    EXPECT_EQ(bloc->state().store->name, "Renamed meanwhile");
    EXPECT_EQ(bloc->state().storeById("s2")->name, "Renamed meanwhile");
}

// Shipping methods saved or removed while a find's list of them is on its way
// (read before those writes): the found state keeps the writes, whether the
// holder had the store's methods before or not.
TEST_F(StoresBlocTest, MethodsWrittenWhileAFindListsThemStayWritten)
{
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "found again after a reload" : "first find");
        loadDemo();
        if (again) {
            runAndSettle(ev::Find{QStringLiteral("s1")});
            run(ev::Reload{});
            ASSERT_TRUE(bloc->state().shippingMethods);
        }
        ordered_json before = ordered_json::array();
        for (const auto& method : server().items("shipping_methods"))
            if (method.value("storeId", "") == "s1")
                before.push_back(method);
        ASSERT_EQ(before.size(), 2u);
        selvo::testing::AnswerGate gate;
        Answer held = Answer::json(200, {{"data", before}, {"meta", ordered_json::object()}});
        held.held = gate.held();
        server().script("GET", "/shipping_methods", held, 1);
        auto find = bloc->run(ev::Find{QStringLiteral("s1")});
        ASSERT_TRUE(selvo::testing::waitUntil([] { return !server().requests("GET", "/shipping_methods").empty(); }, 8000));

        ShippingMethodUpdate rename;
        rename.name = "Renamed meanwhile";
        const ShippingMethod saved = runTask(sv.shippingMethods.update(std::move(rename), QStringLiteral("sm1")));
        run(ev::EditShippingMethod{saved});
        ShippingMethod created = parseModel<ShippingMethod>(before[0].dump());
        created.id = "sm-new";
        created.name = "Made meanwhile";
        run(ev::AddShippingMethod{created});
        run(ev::RemoveShippingMethod{QStringLiteral("sm2")});
        gate.open();
        runTask(std::move(find));

        ASSERT_EQ(bloc->state().status, Status::found);
        ASSERT_TRUE(bloc->state().shippingMethods);
        std::vector<std::string> shown;
        for (const ShippingMethod& method : *bloc->state().shippingMethods)
            shown.push_back(method.id + " " + method.name);
        EXPECT_EQ(shown, (std::vector<std::string>{"sm-new Made meanwhile", "sm1 Renamed meanwhile"}));
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        bloc = std::make_unique<ReraviriStoresBloc>();
    }
}

// A store's pages left quickly, s1 → s11 → s1, while the platform is slow to
// answer for s11: the store of the page shown ends current with its own
// shipping methods, whichever answer comes last.
TEST_F(StoresBlocTest, AQuickSwitchThereAndBackEndsOnTheStoreShown)
{
    enum class Late { pageAsks, methods, copyRead, refresh };
    const struct {
        const char* name;
        Late late;
    } cases[] = {
        {"s11's page asks for its store after the switch back", Late::pageAsks},
        {"back while s11's shipping methods are on their way", Late::methods},
        {"a copy of s11 read by one of its pages comes after the switch back", Late::copyRead},
        {"s11 refreshed, its answer after the switch back", Late::refresh},
    };
    const auto isCurrent = [this](const char* id) {
        return bloc->state().status == Status::found && currentId() == id;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bloc = std::make_unique<ReraviriStoresBloc>();
        loadDemo();
        StoresNavigation navigation;
        bloc->followLocation(&navigation);
        navigation.go(QStringLiteral("/stores/s1"));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return isCurrent("s1"); }, 8000));

        const auto forS11 = [](const selvo::testing::LoggedRequest& request) {
            return request.path == "/api/v1/stores/s11" || request.queryValues("store_id") == std::vector<std::string>{"s11"};
        };
        selvo::testing::AnswerGate gate;
        const auto heldForS11 = [held = gate.held(), forS11](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
            if (forS11(request))
                held.wait_for(std::chrono::seconds(30));
            return std::nullopt;
        };
        server().route("GET", "/shipping_methods", heldForS11);
        server().route("GET", "/stores/s11", heldForS11);
        const auto asked = [forS11](const std::string& path) {
            const auto requests = server().requests("GET", path);
            return std::any_of(requests.begin(), requests.end(), forS11);
        };
        std::optional<QCoro::Task<Store>> reading;

        navigation.go(QStringLiteral("/stores/s11"));
        switch (c.late) {
        case Late::pageAsks:
            navigation.go(QStringLiteral("/stores/s1"));
            bloc->add(ev::Find{QStringLiteral("s11")});
            break;
        case Late::methods:
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return asked("/shipping_methods"); }, 8000));
            navigation.go(QStringLiteral("/stores/s1"));
            break;
        case Late::copyRead:
        case Late::refresh:
            gate.open();
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return isCurrent("s11"); }, 8000));
            {
                selvo::testing::AnswerGate again;
                server().route("GET", "/stores/s11", [held = again.held()](const auto&) -> std::optional<Answer> {
                    held.wait_for(std::chrono::seconds(30));
                    return std::nullopt;
                });
                server().clearLog();
                if (c.late == Late::copyRead)
                    reading = sv.stores.find(QStringLiteral("s11"));
                else
                    bloc->add(ev::RefreshCurrentStore{});
                ASSERT_TRUE(selvo::testing::waitUntil([&] { return asked("/stores/s11"); }, 8000));
                navigation.go(QStringLiteral("/stores/s1"));
                ASSERT_TRUE(selvo::testing::waitUntil([&] { return isCurrent("s1"); }, 8000));
            }  // the copy of s11 comes now
            break;
        }
        gate.open();
        if (reading)
            runTask(std::move(*reading));
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return bloc->runningHandlers() == 0; }, 8000));
        settle();

        EXPECT_TRUE(isCurrent("s1")) << "current: " << currentId();
        ASSERT_TRUE(bloc->state().shippingMethods);
        EXPECT_FALSE(bloc->state().shippingMethods->empty());
        for (const ShippingMethod& method : *bloc->state().shippingMethods)
            EXPECT_EQ(method.storeId, "s1");
        EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11"}));
    }
}

// A read of the store answered with the copy from before a save, after the
// save's own answer was set: the saved copy stays (the read is asked again and
// brings it), whichever refresh asked.
TEST_F(StoresBlocTest, AReadOvertakenByASaveLeavesTheSavedCopy)
{
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "refresh of the current store" : "refresh of a store");
        loadDemo();
        runAndSettle(ev::Find{QStringLiteral("s1")});
        ASSERT_EQ(currentId(), "s1");
        ordered_json before = server().item("stores", "s1");
        before["template"] = nullptr;
        selvo::testing::AnswerGate gate;
        auto held = std::make_shared<int>(0);
        server().route("GET", "/stores/s1", [wait = gate.held(), before, held](const auto&) -> std::optional<Answer> {
            if ((*held)++ > 0)
                return std::nullopt;
            wait.wait_for(std::chrono::seconds(30));
            return Answer::json(200, before);  // as read before the save
        });
        server().clearLog();
        bloc->add(current ? ReraviriStoresEvent{ev::RefreshCurrentStore{}} : ReraviriStoresEvent{ev::Refresh{QStringLiteral("s1")}});
        ASSERT_TRUE(selvo::testing::waitUntil([] { return !server().requests("GET", "/stores/s1").empty(); }, 8000));

        ordered_json saved = server().item("stores", "s1");
        saved["name"] = "Saved meanwhile";
        server().put("stores", saved);
        Store answer = bloc->state().store.value();
        answer.name = "Saved meanwhile";
        run(ev::Set{answer});
        gate.open();
        ASSERT_TRUE(selvo::testing::waitUntil([this] { return bloc->runningHandlers() == 0; }, 8000));
        settle();
        EXPECT_EQ(bloc->state().store->name, "Saved meanwhile");
        EXPECT_EQ(bloc->state().storeById("s1")->name, "Saved meanwhile");
        EXPECT_GE(server().requests("GET", "/stores/s1").size(), 2u) << "read again";
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
    }
}

// A reload asked while a load runs is not lost: the list loads once more after
// it, and then holds what the platform had when the reload was asked.
TEST_F(StoresBlocTest, AReloadAskedWhileTheListLoadsLoadsItAgainAfter)
{
    selvo::testing::AnswerGate gate;
    server().route("GET", "/me/store-invites", [held = gate.held()](const auto&) -> std::optional<Answer> {
        held.wait_for(std::chrono::seconds(30));
        return std::nullopt;
    });
    bloc->add(ev::Load{});
    ASSERT_TRUE(selvo::testing::waitUntil([] { return !server().requests("GET", "/me/store-invites").empty(); }, 8000));
    ordered_json joined = server().item("stores", "s3");
    joined["userId"] = "u1";
    server().put("stores", joined);
    run(ev::Reload{});
    gate.open();
    ASSERT_TRUE(selvo::testing::waitUntil(
        [this] { return bloc->runningHandlers() == 0 && bloc->state().status == Status::loaded && bloc->state().storeById("s3"); },
        8000));
    EXPECT_EQ(server().requests("GET", "/stores").size(), 2u);
}

TEST_F(StoresBlocTest, TheRepositoryStreamsReachTheCurrentStore)
{
    loadDemo();
    // Created by another owner: not added.
    server().script("POST", "/stores", Answer::json(200, storeJson("s7", "u2")), 1);
    runTask(sv.stores.create(StoreCreate{.name = "Other", .slug = "other"}));
    settle();
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11"}));

    // Created by the user: appended once and current, also when announced twice.
    server().script("POST", "/stores", Answer::json(200, storeJson("s8", "u1")), 2);
    runTask(sv.stores.create(StoreCreate{.name = "Mine", .slug = "mine"}));
    settle();
    runTask(sv.stores.create(StoreCreate{.name = "Mine", .slug = "mine"}));
    settle();
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11", "s8"}));
    EXPECT_EQ(currentId(), "s8");

    // Found by any screen: a listed store becomes current, another changes nothing.
    runTask(sv.stores.find(QStringLiteral("s2")));
    settle();
    EXPECT_EQ(currentId(), "s2");
    runTask(sv.stores.find(QStringLiteral("s3")));
    settle();
    EXPECT_EQ(currentId(), "s2");
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11", "s8"}));

    // An update of a listed store that is not current makes it current, the
    // server's version last.
    runTask(sv.stores.update(StoreUpdate{.name = "Nour 2"}, QStringLiteral("s1")));
    settle();
    EXPECT_EQ(currentId(), "s1");
    EXPECT_EQ(bloc->state().store->name, "Nour 2");
    EXPECT_EQ(bloc->state().stores[0].name, "Nour 2");
}

TEST_F(StoresBlocTest, SetRefreshAndTheShippingMethodList)
{
    loadDemo();
    const Store other = parseModel<Store>(storeJson("s5", "u2").dump());
    run(ev::Set{other});
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11", "s5"}));
    Store renamed = bloc->state().stores[0];
    renamed.name = "Renamed";
    run(ev::Set{renamed});
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11", "s5"}));
    EXPECT_EQ(bloc->state().stores[0].name, "Renamed");
    EXPECT_EQ(currentId(), "s1");
    EXPECT_EQ(bloc->state().status, Status::loaded);

    // Refreshing a store outside the list changes neither the list nor the current store.
    runAndSettle(ev::Refresh{QStringLiteral("s3")});
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11", "s5"}));
    EXPECT_EQ(currentId(), "s1");

    states.clear();
    run(ev::RemoveShippingMethod{QStringLiteral("sm1")});
    EXPECT_TRUE(states.empty());
    ShippingMethod method;
    method.id = "sm9";
    method.updatedAt = DateTime::utc(2026, 5, 1, 10);
    run(ev::AddShippingMethod{method});
    ASSERT_TRUE(bloc->state().shippingMethods);
    EXPECT_EQ(bloc->state().shippingMethods->size(), 1u);
    // Two saves of the method: the earlier one's answer landing last leaves the later copy.
    ShippingMethod later = method;
    later.name = "Later";
    later.updatedAt = DateTime::utc(2026, 5, 1, 10, 0, 2);
    ShippingMethod earlier = method;
    earlier.name = "Earlier";
    earlier.updatedAt = DateTime::utc(2026, 5, 1, 10, 0, 1);
    run(ev::EditShippingMethod{later});
    run(ev::EditShippingMethod{earlier});
    EXPECT_EQ(bloc->state().shippingMethods->front().name, "Later");
    run(ev::RemoveShippingMethod{QStringLiteral("sm9")});
    ASSERT_TRUE(bloc->state().shippingMethods);
    EXPECT_TRUE(bloc->state().shippingMethods->empty());
}

TEST_F(StoresBlocTest, RealtimeEventsOfTheStoreChannel)
{
    loadDemo();
    runAndSettle(ev::Find{QStringLiteral("s1")});

    // An update of a store outside the list changes nothing.
    states.clear();
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s3"),
                                         RealtimeCrudEvent{RealtimeCrudEvents::updated, Json::object({{"name", Json("X")}})}});
    EXPECT_TRUE(states.empty());
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s1"),
                                         RealtimeCrudEvent{RealtimeCrudEvents::updated, Json::object({{"name", Json("Live")}})}});
    EXPECT_EQ(bloc->state().store->name, "Live");

    // Deleting the current store moves to the first other one and keeps the list.
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s1"), RealtimeCrudEvent{RealtimeCrudEvents::deleted, Json()}});
    EXPECT_EQ(currentId(), "s2");
    EXPECT_EQ(storeIds(), (std::vector<std::string>{"s1", "s2", "s6", "s11"}));

    // Data that is not an object fails the handler and changes nothing.
    states.clear();
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s2"), RealtimeCrudEvent{RealtimeCrudEvents::updated, Json("x")}});
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(bloc->runningHandlers(), 0);

    // With one store only, deleting it changes nothing.
    bloc = std::make_unique<ReraviriStoresBloc>();
    const Store only = parseModel<Store>(storeJson("s1", "u1").dump());
    run(ev::Set{only});
    states.clear();
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s1"), RealtimeCrudEvent{RealtimeCrudEvents::deleted, Json()}});
    EXPECT_EQ(currentId(), "s1");
}

// The hub's event of an earlier write reaching the holder after a later
// write's answer (the events stream lags behind the answers) is older than the
// copy held: taken, it put the earlier values back, and the next write built
// from the holder's copy sent them to the server.
TEST_F(StoresBlocTest, AnEarlierWritesEventArrivingLateLeavesTheLaterWrite)
{
    loadDemo();
    runAndSettle(ev::Find{QStringLiteral("s1")});
    StoreWriteQueue& queue = StoreWriteQueue::ofHolder(bloc.get());
    const auto configsNamed = [](const Store& store, const char* name) {
        StoreConfigs configs = store.configs.value_or(StoreConfigs{});
        configs.customStatusMappings = List<CustomStatusMapping>(std::vector{CustomStatusMapping{.name = name}});
        StoreUpdate update;
        update.configs = std::move(configs);
        return update;
    };
    runTask(queue.send("s1", configsNamed(*bloc->state().store, "first")));
    settle();
    ordered_json firstWrite = server().item("stores", "s1");
    runTask(queue.send("s1", configsNamed(*bloc->state().store, "second")));
    settle();
    const Store held = *bloc->state().store;
    ASSERT_EQ(held.configs->customStatusMappings.front().name, "second");

    firstWrite["updatedAt"] = held.updatedAt.toUtc().addMicroseconds(-1000000).toIso8601();
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s1"), RealtimeCrudEvent{RealtimeCrudEvents::updated, Json(firstWrite)}});
    EXPECT_EQ(bloc->state().store->configs->customStatusMappings.front().name, "second");

    // A write built from the holder's copy keeps the later write.
    auto writing = queue.write(held, [](const Store& latest) {
        StoreConfigs configs = latest.configs.value_or(StoreConfigs{});
        configs.customStatusEnabled = true;
        StoreUpdate update;
        update.configs = std::move(configs);
        return std::optional(update);
    });
    runTask(std::move(writing));
    EXPECT_EQ(server().item("stores", "s1")["configs"]["customStatusMappings"][0]["name"], "second");

    // A newer change of the hub is taken, also one without a stamp.
    settle();
    ordered_json teammate = server().item("stores", "s1");
    teammate["name"] = "Teammate";
    teammate["updatedAt"] = bloc->state().store->updatedAt.toUtc().addMicroseconds(1000000).toIso8601();
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s1"), RealtimeCrudEvent{RealtimeCrudEvents::updated, Json(teammate)}});
    EXPECT_EQ(bloc->state().store->name, "Teammate");
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s1"),
                                         RealtimeCrudEvent{RealtimeCrudEvents::updated, Json::object({{"name", Json("Live")}})}});
    EXPECT_EQ(bloc->state().store->name, "Live");
}

// A save's answer or a read that lands after a teammate's later write came on
// the hub is older than the copy held: taken, it put the earlier values back.
// Copies without a stamp are still taken.
TEST_F(StoresBlocTest, AnAnswerOlderThanTheCopyHeldLeavesIt)
{
    loadDemo();
    runAndSettle(ev::Find{QStringLiteral("s1")});
    const DateTime opened = bloc->state().store->updatedAt;
    const auto stampedAt = [&](int seconds) {
        return opened.toUtc().addMicroseconds(seconds * 1000000LL).toIso8601();
    };
    ordered_json saved = server().item("stores", "s1");
    saved["name"] = "Mine";
    saved["updatedAt"] = stampedAt(1);
    selvo::testing::AnswerGate gate;
    Answer answer = Answer::json(200, saved);
    answer.held = gate.held();
    server().script("PUT", "/stores/s1", answer, 1);
    auto saving = sv.stores.update(StoreUpdate{.name = "Mine"}, QStringLiteral("s1"));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !server().requests("PUT", "/stores/s1").empty(); }));

    ordered_json teammate = saved;
    teammate["name"] = "Teammate";
    teammate["updatedAt"] = stampedAt(2);
    runAndSettle(ev::HandleRealtimeEvent{QStringLiteral("s1"), RealtimeCrudEvent{RealtimeCrudEvents::updated, Json(teammate)}});
    ASSERT_EQ(bloc->state().store->name, "Teammate");
    gate.open();
    runTask(std::move(saving));
    settle();
    EXPECT_EQ(bloc->state().store->name, "Teammate");
    EXPECT_EQ(bloc->state().stores[0].name, "Teammate");

    // A read sent before the teammate's write, answered after it.
    server().script("GET", "/stores/s1", Answer::json(200, saved), 1);
    runTask(sv.stores.find(QStringLiteral("s1")));
    settle();
    EXPECT_EQ(bloc->state().store->name, "Teammate");

    // A later copy, and one without a stamp, are taken.
    ordered_json later = teammate;
    later["name"] = "Later";
    later["updatedAt"] = stampedAt(3);
    server().script("GET", "/stores/s1", Answer::json(200, later), 1);
    runTask(sv.stores.find(QStringLiteral("s1")));
    settle();
    EXPECT_EQ(bloc->state().store->name, "Later");
    Store unstamped = *bloc->state().store;
    unstamped.name = "Unstamped";
    unstamped.updatedAt = DateTime();
    run(ev::Set{unstamped});
    EXPECT_EQ(bloc->state().store->name, "Unstamped");
}

// A holder made with other calls finds, lists the methods and writes on its
// queue through them: the stand-in hears none of it.
TEST_F(StoresBlocTest, FindsAndQueuedWritesGoThroughTheHoldersCalls)
{
    std::vector<std::string> asked;
    auto calls = std::make_shared<StoresCalls>(*sdkStoresCalls());
    calls->findStore = [&](QString id, Json) -> QCoro::Task<Store> {
        asked.push_back("find " + id.toStdString());
        Store store = parseModel<Store>(storeJson(id.toStdString(), "u1").dump());
        co_return store;
    };
    calls->listShippingMethods = [&](QString storeId) -> QCoro::Task<ListResponse<ShippingMethod>> {
        asked.push_back("methods " + storeId.toStdString());
        ListResponse<ShippingMethod> none;
        co_return none;
    };
    calls->updateStore = [&](StoreUpdate update, QString id) -> QCoro::Task<Store> {
        asked.push_back("update " + id.toStdString());
        Store store = parseModel<Store>(storeJson(id.toStdString(), "u1").dump());
        store.name = update.name.value_or(store.name);
        co_return store;
    };
    bloc = std::make_unique<ReraviriStoresBloc>(calls);
    run(ev::Find{QStringLiteral("s9")});
    EXPECT_EQ(currentId(), "s9");
    const Store stored = runTask(StoreWriteQueue::ofHolder(bloc.get()).send("s9", StoreUpdate{.name = "Nour"}));
    EXPECT_EQ(stored.name, "Nour");
    EXPECT_EQ(asked, (std::vector<std::string>{"find s9", "methods s9", "update s9"}));
    EXPECT_TRUE(server().requests("GET", "/stores/s9").empty());
    EXPECT_TRUE(server().requests("PUT", "/stores/s9").empty());
}

TEST(StoresSeedTest, TheDemoStoresAndInvitationsRead)
{
    auto read = [](const char* name) {
        std::ifstream in(std::string(SELVO_SEED_DIR) + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return ordered_json::parse(text.str());
    };
    const auto stores = read("stores.json");
    ASSERT_GE(stores.size(), 3u);
    for (const auto& store : stores)
        EXPECT_NO_THROW((void)parseModel<Store>(store.dump())) << store.dump();
    for (const auto& invite : read("__store_invites.json"))
        EXPECT_NO_THROW((void)parseModel<StoreInvite>(invite.dump())) << invite.dump();
    for (const auto& method : read("shipping_methods.json"))
        EXPECT_NO_THROW((void)parseModel<ShippingMethod>(method.dump())) << method.dump();
    for (const auto& picture : read("__pictures.json")) {
        const QImage image = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(picture.value("base64", ""))));
        EXPECT_FALSE(image.isNull()) << picture.value("id", "");
    }
}

TEST(ReraviriStoresStateTest, TextFormsAndJsonKeys)
{
    const ReraviriStoresState state{.status = Status::loadError, .errorMessage = QStringLiteral("x")};
    const Json json = state.toJson();
    std::vector<std::string> keys;
    for (auto it = json->begin(); it != json->end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"status", "stores", "pendingInvites", "store", "summary",
                                              "shippingMethods", "error", "errorMessage"}));
    EXPECT_EQ((*json)["status"], "loadError");
    EXPECT_TRUE((*json)["store"].is_null());
    EXPECT_EQ(state.toString(), QStringLiteral("ReraviriStoresState(status: ReraviriStoresStatus.loadError, stores: [], "
                                               "pendingInvites: [], store: null, summary: null, shippingMethods: null, "
                                               "error: null, errorMessage: x)"));
    EXPECT_EQ(toString(ReraviriStoresEvent{ev::Find{QStringLiteral("s1")}}),
              QStringLiteral("ReraviriStoresEvent.find(storeId: s1)"));
    EXPECT_EQ(toString(ReraviriStoresEvent{ev::Load{}}), QStringLiteral("ReraviriStoresEvent.load()"));

    // copyWith keeps what is not given and clears what is given as none.
    const auto kept = state.copyWith({.status = Status::loading});
    EXPECT_EQ(kept.errorMessage, QStringLiteral("x"));
    EXPECT_FALSE(kept.copyWith({.errorMessage = std::nullopt}).errorMessage);
}

}  // namespace
}  // namespace selvo::ui::testing
