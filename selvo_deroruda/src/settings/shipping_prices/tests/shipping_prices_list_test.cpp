// The shipping prices list state: the stream patches as tables over a small
// fixture, and the holder against the stand-in server (load, failed refresh,
// streams, close).
#include "selvo/selvo.h"
#include "selvo/shipping_prices/shipping_price_repository.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_list_cubit.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_test_env.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace selvo::ui {
namespace {

using selvo::testing::Answer;
using selvo::testing::runTask;
using selvo::testing::waitUntil;

ShippingPrice price(const std::string& id, const std::string& storeId = "s1", const std::string& name = "P")
{
    ShippingPrice p;
    p.id = id;
    p.storeId = storeId;
    p.name = name;
    p.status = ShippingPriceStatus::published;
    return p;
}

ShippingPricesListState loaded(std::vector<ShippingPrice> prices, std::optional<std::int64_t> total = 2)
{
    ListResponse<ShippingPrice> page;
    page.data = std::move(prices);
    page.total = total;
    return ShippingPricesListLoadedState{{page}};
}

std::vector<std::string> idsOf(const std::optional<ShippingPricePages>& pages)
{
    std::vector<std::string> ids;
    if (pages)
        for (const auto& page : *pages)
            for (const auto& p : page.data)
                ids.push_back(p.id);
    return ids;
}

TEST(ShippingPricesListPatches, CreatesOfThisStoreGoFirstAndWithoutPagesAskForALoad)
{
    struct Case {
        const char* name;
        ShippingPricesListState state;
        ShippingPrice created;
        std::vector<std::string> ids;
        std::optional<std::int64_t> total;
        bool load;
    } cases[] = {
        {"this store", loaded({price("a"), price("b")}), price("c"), {"c", "a", "b"}, 3, false},
        {"absent total counts as 0", loaded({price("a")}, std::nullopt), price("c"), {"c", "a"}, 1, false},
        {"another store", loaded({price("a")}), price("x", "s2"), {}, std::nullopt, false},
        {"no pages yet", ShippingPricesListLoadingState{}, price("c"), {}, std::nullopt, true},
        {"initial", ShippingPricesListInitialState{}, price("c"), {}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        const CreatePatch patch = patchCreated(c.state, "s1", c.created);
        EXPECT_EQ(patch.load, c.load) << c.name;
        EXPECT_EQ(idsOf(patch.pages), c.ids) << c.name;
        if (patch.pages) {
            EXPECT_EQ(patch.pages->front().total, c.total) << c.name;
        }
    }
}

TEST(ShippingPricesListPatches, FindsAndDeletesTouchOnlyHeldPrices)
{
    const ShippingPricesListState state = loaded({price("a", "s1", "A"), price("b", "s1", "B")}, 2);
    const auto found = patchFound(state, price("b", "s1", "Server"));
    EXPECT_EQ(found->front().data[0].name, "A");
    EXPECT_EQ(found->front().data[1].name, "Server");
    EXPECT_EQ(idsOf(patchFound(state, price("new"))), (std::vector<std::string>{"a", "b"}));  // never added

    // A found copy written before the one held (a late answer) leaves it; a later or unstamped one is taken.
    const auto stamped = [](const char* name, DateTime at) {
        ShippingPrice p = price("a", "s1", name);
        p.updatedAt = at;
        return p;
    };
    const DateTime held = DateTime::utc(2026, 11, 1, 9, 0, 2);
    const ShippingPricesListState stampedState = loaded({stamped("Held", held)}, 1);
    const struct {
        const char* name;
        DateTime at;
        const char* shown;
    } stamps[] = {
        {"Earlier", DateTime::utc(2026, 11, 1, 9, 0, 1), "Held"},
        {"Same", held, "Same"},
        {"Later", DateTime::utc(2026, 11, 1, 9, 0, 3), "Later"},
        {"Unstamped", DateTime(), "Unstamped"},
    };
    for (const auto& c : stamps)
        EXPECT_EQ(patchFound(stampedState, stamped(c.name, c.at))->front().data[0].name, c.shown) << c.name;

    struct Delete {
        ShippingPricesListState state;
        const char* id;
        std::vector<std::string> ids;
        std::int64_t total;
    } deletes[] = {
        {state, "a", {"b"}, 1},
        {state, "zz", {"a", "b"}, 1},
        {loaded({price("a")}, 0), "zz", {"a"}, 0},
        {loaded({price("a")}, std::nullopt), "a", {}, 0},
    };
    for (const Delete& d : deletes) {
        const auto pages = patchDeleted(d.state, QString::fromLatin1(d.id));
        EXPECT_EQ(idsOf(pages), d.ids) << d.id;
        EXPECT_EQ(pages->front().total, d.total) << d.id;
    }

    for (const ShippingPricesListState& empty :
         {ShippingPricesListState(ShippingPricesListInitialState{}), ShippingPricesListState(ShippingPricesListLoadingState{}),
          ShippingPricesListState(ShippingPricesListErrorState{std::nullopt, "x"})}) {
        EXPECT_FALSE(patchFound(empty, price("a")));
        EXPECT_FALSE(patchDeleted(empty, QStringLiteral("a")));
    }
}

TEST(ShippingPricesListPatches, PagesAllAndTextForms)
{
    const ShippingPricesListState error = ShippingPricesListErrorState{ShippingPricePages{{{price("a")}}}, "HTTP 500"};
    EXPECT_EQ(allPrices(error).size(), 1u);
    EXPECT_TRUE(allPrices(ShippingPricesListInitialState{}).empty());
    EXPECT_EQ(pagesOf(ShippingPricesListInitialState{}), nullptr);
    EXPECT_EQ(toString(ShippingPricesListInitialState{}), "ShippingPricesListState.initial(pages: null)");
    EXPECT_EQ(toString(ShippingPricesListLoadingState{}), "ShippingPricesListState.loading(pages: null)");
    EXPECT_TRUE(toString(error).starts_with("ShippingPricesListState.error(pages: [ListResponse(data: [ShippingPrice("));
    EXPECT_TRUE(toString(error).ends_with(", error: HTTP 500)"));
}

class ShippingPricesListCubitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::StoresTestEnv::reset();
        testing::StoresTestEnv::signInDemo();
        server().clearLog();
    }
    static selvo::testing::StandInServer& server() { return testing::StoresTestEnv::server(); }
};

TEST_F(ShippingPricesListCubitTest, LoadsOnePageKeepsItThroughAFailedRefreshAndFollowsTheStreams)
{
    ShippingPricesListCubit cubit(QStringLiteral("s1"), sdkShippingPricesCalls());
    std::vector<std::string> states;
    QObject::connect(&cubit, &ShippingPricesListCubit::stateChanged,
                     [&] { states.push_back(toString(cubit.state()).substr(0, 40)); });
    runTask(cubit.load());
    const auto lists = server().requests("GET", "/shipping_prices");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].query, (selvo::testing::Pairs{{"store_id", "s1"}}));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], "ShippingPricesListState.loading(pages: n");
    ASSERT_TRUE(std::holds_alternative<ShippingPricesListLoadedState>(cubit.state()));
    EXPECT_EQ(pagesOf(cubit.state())->size(), 1u);
    const std::size_t held = allPrices(cubit.state()).size();
    ASSERT_GT(held, 0u);

    server().script("GET", "/shipping_prices", Answer::json(500, {{"message", "down"}}), 1);
    runTask(cubit.load());
    const auto* error = std::get_if<ShippingPricesListErrorState>(&cubit.state());
    ASSERT_NE(error, nullptr);
    i18n::TranslationRoots roots;
    EXPECT_EQ(error->shown.in(*runTask(roots.load(i18n::AppLocale::en))), QStringLiteral("down"));
    EXPECT_EQ(allPrices(cubit.state()).size(), held);

    // A delete anywhere drops the price and brings the state back to loaded.
    const std::string first = allPrices(cubit.state()).front().id;
    runTask(sv.shippingPrices.remove(QString::fromStdString(first)));
    ASSERT_TRUE(std::holds_alternative<ShippingPricesListLoadedState>(cubit.state()));
    EXPECT_EQ(allPrices(cubit.state()).size(), held - 1);

    cubit.close();
    const auto before = cubit.state();
    runTask(sv.shippingPrices.remove(QString::fromStdString(allPrices(before).front().id)));
    EXPECT_EQ(cubit.state(), before);
}

// Of two loads the later one's answer stays: the earlier one, read before a
// rename and answered last, is dropped.
TEST_F(ShippingPricesListCubitTest, AnEarlierLoadAnsweredLastIsDropped)
{
    ShippingPricesListCubit cubit(QStringLiteral("s1"), sdkShippingPricesCalls());
    nlohmann::ordered_json home = server().item("shipping_prices", "sp-home");
    selvo::testing::AnswerGate gate;
    Answer earlier = Answer::json(200, {{"data", nlohmann::ordered_json::array({home})}, {"meta", {{"total", 1}}}});
    earlier.held = gate.held();
    server().script("GET", "/shipping_prices", earlier, 1);
    auto first = cubit.load();
    ASSERT_TRUE(waitUntil([] { return !server().requests("GET", "/shipping_prices").empty(); }));
    home["name"] = "Livraison du soir";
    server().put("shipping_prices", home);
    runTask(cubit.load());
    gate.open();
    runTask(std::move(first));
    const std::vector<ShippingPrice> prices = allPrices(cubit.state());
    const auto held = std::find_if(prices.begin(), prices.end(), [](const ShippingPrice& p) { return p.id == "sp-home"; });
    ASSERT_NE(held, prices.end());
    EXPECT_EQ(held->name, "Livraison du soir");
    EXPECT_GT(prices.size(), 1u);
}

// Two saves of a price: the earlier one's answer, landing last, leaves the list
// with the later one's price (as the server has it), never the earlier values.
TEST_F(ShippingPricesListCubitTest, AnEarlierSavesAnswerLandingLastLeavesTheLaterPrice)
{
    ShippingPricesListCubit cubit(QStringLiteral("s1"), sdkShippingPricesCalls());
    runTask(cubit.load());
    nlohmann::ordered_json earlier = server().item("shipping_prices", "sp-home");
    earlier["name"] = "Earlier";
    earlier["updatedAt"] = DateTime::parse(earlier["updatedAt"].get<std::string>()).addMicroseconds(1000).toIso8601();
    selvo::testing::AnswerGate gate;
    Answer held = Answer::json(200, earlier);
    held.held = gate.held();
    server().script("PUT", "/shipping_prices/sp-home", held, 1);
    const auto rename = [](const char* name) {
        ShippingPriceUpdate update;
        update.name = name;
        return sv.shippingPrices.update(std::move(update), QStringLiteral("sp-home"));
    };
    auto first = rename("Earlier");
    ASSERT_TRUE(waitUntil([] { return !server().requests("PUT", "/shipping_prices/sp-home").empty(); }));
    runTask(rename("Later"));
    gate.open();
    runTask(std::move(first));
    const auto nameOfHome = [&] {
        for (const ShippingPrice& p : allPrices(cubit.state()))
            if (p.id == "sp-home")
                return p.name;
        return std::string();
    };
    EXPECT_EQ(server().item("shipping_prices", "sp-home")["name"], "Later");
    EXPECT_EQ(nameOfHome(), "Later");
}

// A holder made with other calls lists and follows through them alone: a
// delete the SDK hears leaves its rows, one its calls hear drops the row.
TEST_F(ShippingPricesListCubitTest, ListsAndFollowsThroughTheCallsItWasGiven)
{
    const ListResponse<ShippingPrice> stored = runTask(sv.shippingPrices.list(QStringLiteral("s1")));
    ASSERT_GE(stored.data.size(), 2u);
    server().clearLog();
    Broadcast<QString> deletes;
    std::vector<QString> listed;
    auto calls = std::make_shared<ShippingPricesCalls>(*sdkShippingPricesCalls());
    calls->listPrices = [&](QString storeId) -> QCoro::Task<ListResponse<ShippingPrice>> {
        listed.push_back(storeId);
        ListResponse<ShippingPrice> page = stored;
        co_return page;
    };
    calls->followDeleted = [&](std::function<void(const QString&)> deleted) { return deletes.listen(std::move(deleted)); };
    ShippingPricesListCubit cubit(QStringLiteral("s1"), calls);
    runTask(cubit.load());
    EXPECT_EQ(listed, std::vector<QString>{QStringLiteral("s1")});
    EXPECT_TRUE(server().requests("GET", "/shipping_prices").empty());
    ASSERT_EQ(allPrices(cubit.state()).size(), stored.data.size());

    runTask(sv.shippingPrices.remove(QString::fromStdString(stored.data[0].id)));
    EXPECT_EQ(allPrices(cubit.state()).size(), stored.data.size());
    deletes.publish(QString::fromStdString(stored.data[1].id));
    const std::vector<ShippingPrice> left = allPrices(cubit.state());
    ASSERT_EQ(left.size(), stored.data.size() - 1);
    EXPECT_EQ(left[0].id, stored.data[0].id);
}

}  // namespace
}  // namespace selvo::ui
