#include "selvo/core/change_notices.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/core/repository/model_repository_impl.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using namespace selvo;
using selvo::testing::runTask;
using selvo::testing::sharedServer;
using selvo::testing::waitUntil;

namespace {

// A resource of a store, as orders and products are.
struct Gadget {
    std::string id;
    std::string storeId;

    static Gadget fromJson(simdjson::dom::element json)
    {
        std::string_view id;
        std::string_view store;
        if (json["id"].get(id) != simdjson::SUCCESS || json["storeId"].get(store) != simdjson::SUCCESS)
            throw JsonReadError("Gadget needs id and storeId");
        return {std::string(id), std::string(store)};
    }
    bool operator==(const Gadget&) const = default;
};

struct GadgetCreate {
    std::string storeId;
    [[nodiscard]] Json toJson() const { return Json::object({{"storeId", storeId}}); }
};

struct GadgetUpdate {
    std::optional<std::string> name;
    std::vector<std::string> setToNull;
    [[nodiscard]] Json toJson() const { return Json::object({{"name", name ? Json(*name) : Json()}}); }
};

class GadgetRepository final : public ResourceRepository<Gadget, GadgetCreate, GadgetUpdate> {
public:
    explicit GadgetRepository(HttpClient& client) : ResourceRepository(client, QStringLiteral("gadgets")) {}
};

// What one follower heard, turn by turn.
struct Heard {
    std::vector<std::vector<ChangeNotice>> turns;
    [[nodiscard]] std::size_t count() const
    {
        std::size_t n = 0;
        for (const auto& turn : turns)
            n += turn.size();
        return n;
    }
};

StreamSubscription hear(Heard& heard, std::vector<ChangeFilter> filters)
{
    return changeNotices().listen(std::move(filters), [&heard](const std::vector<ChangeNotice>& notices) {
        heard.turns.push_back(notices);
    });
}

void deliverAll()
{
    ASSERT_TRUE(waitUntil([] { return !changeNotices().hasPending(); }));
}

}  // namespace

template class selvo::ModelRepository<Gadget, GadgetCreate, GadgetUpdate>;

TEST(ChangeNotices, FiltersTakeTheirResourceStoreAndIdUnknownPartsReachEveryone)
{
    const ChangeNotice order{"orders", "s1", "o1", ChangeKind::updated};
    struct Case {
        ChangeFilter filter;
        ChangeNotice notice;
        bool taken;
    } cases[] = {
        {{"orders", "s1", "o1"}, order, true},
        {{"orders", "s1", {}}, order, true},
        {{"orders", {}, {}}, order, true},
        {{"orders", "s2", {}}, order, false},
        {{"orders", "s1", "o2"}, order, false},
        {{"products", "s1", {}}, order, false},
        {{"orders", "s2", "o1"}, {"orders", {}, "o1", ChangeKind::deleted}, true},   // a delete by id alone
        {{"orders", "s2", "o9"}, {"orders", {}, "o1", ChangeKind::deleted}, false},
        {{"products", "s1", "p1"}, {"products", "s1", {}, ChangeKind::created}, true},  // a whole import
        {{"products", "s1", "p1"}, {"products", "s2", {}, ChangeKind::created}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter.matches(c.notice), c.taken)
            << c.filter.resource.toStdString() << "/" << c.filter.storeId.toStdString() << "/"
            << c.filter.id.toStdString() << " <- " << c.notice.resource.toStdString() << "/"
            << c.notice.storeId.toStdString() << "/" << c.notice.id.toStdString();
}

TEST(ChangeNotices, DeliveredOnALaterTurnOncePerFollowerWithRepeatsFolded)
{
    Heard orders;
    Heard product;
    auto hearingOrders = hear(orders, {{"orders", "s1", {}}});
    auto hearingProduct = hear(product, {{"products", "s1", "p1"}, {"stores", "s1", {}}});

    markChange("orders", "s1", "o1", ChangeKind::created);
    markChange("orders", "s1", "o1", ChangeKind::created);
    markChange("orders", "s2", "o7", ChangeKind::updated);
    markChange("stores", "s1", "s1", ChangeKind::updated);
    // Marked in this turn, heard by a follower that comes later in it (a screen opened after a write).
    Heard late;
    auto hearingLate = hear(late, {{"orders", {}, {}}});
    EXPECT_TRUE(orders.turns.empty()) << "heard during the write's own turn";
    deliverAll();

    ASSERT_EQ(orders.turns.size(), 1u);
    EXPECT_EQ(orders.turns[0], (std::vector<ChangeNotice>{{"orders", "s1", "o1", ChangeKind::created}}));
    ASSERT_EQ(product.turns.size(), 1u);
    EXPECT_EQ(product.turns[0], (std::vector<ChangeNotice>{{"stores", "s1", "s1", ChangeKind::updated}}));
    ASSERT_EQ(late.turns.size(), 1u);
    EXPECT_EQ(late.turns[0].size(), 2u);

    // A later turn is a later delivery; nothing matching, no call.
    markChange("orders", "s1", "o1", ChangeKind::updated);
    deliverAll();
    EXPECT_EQ(orders.turns.size(), 2u);
    EXPECT_EQ(product.turns.size(), 1u);
}

// A read sent between two marks brings the first write and perhaps not the
// second; a repeat folded into one notice stands at its later mark, so a read
// sent between the two does not cover it.
TEST(ChangeNotices, AReadCoversTheNoticesMarkedBeforeItWasSent)
{
    Heard heard;
    auto hearing = hear(heard, {{"categories", "s1", {}}});
    markChange("categories", "s1", "c1", ChangeKind::updated);
    const std::uint64_t between = changeNotices().marks();
    markChange("categories", "s1", "c2", ChangeKind::created);
    deliverAll();
    ASSERT_EQ(heard.turns.size(), 1u);
    const std::vector<ChangeNotice> turn = heard.turns[0];
    ASSERT_EQ(turn.size(), 2u);
    EXPECT_TRUE(readCovers(between, {turn[0]}));
    EXPECT_FALSE(readCovers(between, turn));
    EXPECT_TRUE(readCovers(changeNotices().marks(), turn));

    markChange("categories", "s1", "c1", ChangeKind::updated);
    const std::uint64_t beforeRepeat = changeNotices().marks();
    markChange("categories", "s1", "c1", ChangeKind::updated);
    deliverAll();
    ASSERT_EQ(heard.turns.size(), 2u);
    ASSERT_EQ(heard.turns[1].size(), 1u);
    EXPECT_FALSE(readCovers(beforeRepeat, heard.turns[1]));
    EXPECT_FALSE(readCovers(changeNotices().marks(), {ChangeNotice{"categories", "s1", "c1"}}));  // never marked
}

TEST(ChangeNotices, AFollowerHearsNothingOnceItsOwnerEndsItEvenInsideADelivery)
{
    Heard first;
    Heard second;
    std::unique_ptr<StreamSubscription> hearingSecond;
    // The first follower's owner ends the second's (a screen closing another).
    auto hearingFirst = std::make_unique<StreamSubscription>(
        changeNotices().listen({{"orders", {}, {}}}, [&](const std::vector<ChangeNotice>& notices) {
            first.turns.push_back(notices);
            hearingSecond.reset();
        }));
    hearingSecond = std::make_unique<StreamSubscription>(hear(second, {{"orders", {}, {}}}));
    markChange("orders", "s1", "o1", ChangeKind::updated);
    deliverAll();
    EXPECT_EQ(first.turns.size(), 1u);
    EXPECT_TRUE(second.turns.empty());

    // Ended before the delivery: the notice marked earlier is not heard.
    markChange("orders", "s1", "o2", ChangeKind::updated);
    hearingFirst.reset();
    deliverAll();
    EXPECT_EQ(first.turns.size(), 1u);

    // A follower that ends itself while called is not called again.
    Heard self;
    std::optional<StreamSubscription> selfEnding;
    selfEnding.emplace(changeNotices().listen({{"orders", {}, {}}}, [&](const std::vector<ChangeNotice>& notices) {
        self.turns.push_back(notices);
        selfEnding.reset();
    }));
    markChange("orders", "s1", "o3", ChangeKind::updated);
    deliverAll();
    markChange("orders", "s1", "o4", ChangeKind::updated);
    deliverAll();
    EXPECT_EQ(self.turns.size(), 1u);
}

TEST(ChangeNotices, RepositoryWritesMarkWhatTheyTouched)
{
    sharedServer().reset();
    sharedServer().seed("gadgets", nlohmann::ordered_json::parse(R"([{"id":"g1","storeId":"s1"}])"));
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    GadgetRepository gadgets{client};
    Heard heard;
    auto hearing = hear(heard, {{"gadgets", {}, {}}});

    const Gadget created = runTask(gadgets.create({"s2"}));
    runTask(gadgets.update({.name = "renamed"}, "g1"));
    runTask(gadgets.remove("g1"));
    // A failed write marks nothing.
    sharedServer().script("PUT", "/gadgets/g9", {500, R"({"message":"down"})"}, 1);
    EXPECT_ANY_THROW(runTask(gadgets.update({.name = "x"}, "g9")));
    // Reads mark nothing.
    runTask(gadgets.list());
    deliverAll();

    const std::vector<ChangeNotice> expected{{"gadgets", "s2", QString::fromStdString(created.id), ChangeKind::created},
                                             {"gadgets", "s1", "g1", ChangeKind::updated},
                                             {"gadgets", {}, "g1", ChangeKind::deleted}};
    std::vector<ChangeNotice> all;
    for (const auto& turn : heard.turns)
        all.insert(all.end(), turn.begin(), turn.end());
    EXPECT_EQ(all, expected);
}

TEST(ChangeNotices, RealtimePayloadsNameTheirResourceStoreAndId)
{
    struct Case {
        const char* channel;
        const char* payload;
        std::optional<ChangeNotice> notice;
    } cases[] = {
        {"stores/s1/orders", R"({"event":"created","data":{"id":"o1","storeId":"s1"}})",
         ChangeNotice{"orders", "s1", "o1", ChangeKind::created}},
        {"stores/s1/orders", R"({"event":"deleted","data":{"id":7}})", ChangeNotice{"orders", "s1", "7", ChangeKind::deleted}},
        {"stores/s1", R"({"event":"updated","data":{"id":"s1","name":"Shop"}})",
         ChangeNotice{"stores", "s1", "s1", ChangeKind::updated}},
        {"stores/s1", R"({"event":"deleted"})", ChangeNotice{"stores", "s1", "s1", ChangeKind::deleted}},
        {"users/u1/stores", R"({"event":"updated","data":{"id":"s3","name":"Shop"}})",
         ChangeNotice{"stores", "s3", "s3", ChangeKind::updated}},
        {"users/u1/product_landing_pages", R"({"event":"updated","data":{"id":"l1","storeId":"s2"}})",
         ChangeNotice{"product_landing_pages", "s2", "l1", ChangeKind::updated}},
        {"stores/s1/orders", R"({"event":"updated"})", ChangeNotice{"orders", "s1", "", ChangeKind::updated}},
        {"stores/s1/orders", R"({"event":"moved","data":{"id":"o1"}})", std::nullopt},
        {"stores/s1/orders", R"({"data":{"id":"o1"}})", std::nullopt},
        {"stores/s1/orders", R"(["created"])", std::nullopt},
        {"", R"({"event":"created","data":{"id":"o1"}})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(noticeOfRealtime(QString::fromLatin1(c.channel), Json::parse(c.payload)), c.notice)
            << c.channel << " " << c.payload;
}
