// What the stand-in writes on the records a call changes, as the platform does:
// an order created or edited priced and filled, the couriers' hand-overs recorded
// on the order, an image studio run moved on by its clock.
#include "testing/courier_book.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"
#include "testing/stand_in/stand_in_ai_images.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <mutex>
#include <sstream>
#include <thread>

namespace selvo::testing {
namespace {

using nlohmann::ordered_json;

bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return condition();
}

class StandInRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = &sharedServer();
        server->reset();
        courierBook().reset();
    }

    // An order of 6500 × 1 shipped for 600.
    static ordered_json order(const std::string& id, const ordered_json& changes = ordered_json::object())
    {
        ordered_json o = {{"id", id},
                          {"storeId", "s1"},
                          {"metadata", {{"note", "kept"}}},
                          {"shippingState", "31"},
                          {"shippingType", "home"},
                          {"items", {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 6500}}}},
                          {"subtotal", 6500},
                          {"shippingPrice", 600},
                          {"total", 7100},
                          {"calculatedTotal", 7100},
                          {"manualTotal", nullptr},
                          {"status", "pending"},
                          {"deliveryStatus", "pending"}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            o[it.key()] = it.value();
        return o;
    }

    static std::pair<int, ordered_json> call(const std::string& method, const std::string& path, const ordered_json& body)
    {
        httplib::Client client("127.0.0.1", server->port());
        const std::string text = body.dump();
        const auto result = method == "PUT" ? client.Put("/api/v1" + path, text, "application/json")
                                            : client.Post("/api/v1" + path, text, "application/json");
        if (!result)
            return {0, nullptr};
        return {result->status, ordered_json::parse(result->body, nullptr, false)};
    }

    static ordered_json stored(const std::string& id) { return server->find("orders", id).value_or(ordered_json()); }

    static inline StandInServer* server = nullptr;
};

// An edit prices the order as it then stands; an update that touches nothing
// priced leaves the totals as they are.
TEST_F(StandInRecordsTest, AnOrderEditIsPricedAgain)
{
    const ordered_json two = {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 2}, {"price", 6500}}};
    const struct {
        const char* what;
        ordered_json stored;
        ordered_json update;
        ordered_json subtotal, shipping, calculated, total;
    } cases[] = {
        {"quantity 1 to 2", order("o1"), {{"items", two}}, 13000, 600, 13600, 13600},
        {"a final amount", order("o1"), {{"items", two}, {"manualTotal", 12000}}, 13000, 600, 13600, 12000},
        {"a final amount removed", order("o1", {{"manualTotal", 5000}, {"total", 5000}}), {{"manualTotal", nullptr}},
         6500, 600, 7100, 7100},
        {"a final amount kept", order("o1", {{"manualTotal", 5000}, {"total", 5000}}), {{"items", two}}, 13000, 600,
         13600, 5000},
        {"a pickup", order("o1"), {{"shippingType", "pickup"}}, 6500, 400, 6900, 6900},
        {"another wilaya", order("o1", {{"shippingPrice", 450}}), {{"shippingState", "16"}}, 6500, 600, 7100, 7100},
        {"the same destination sent again", order("o1", {{"shippingPrice", 450}, {"total", 6950}}),
         {{"items", two}, {"shippingState", "31"}, {"shippingType", "home"}}, 13000, 450, 13450, 13450},
        {"a shipping price sent", order("o1"), {{"items", two}, {"shippingPrice", 750}}, 13000, 750, 13750, 13750},
        {"the stored shipping kept", order("o1", {{"shippingPrice", 450}, {"total", 6950}}), {{"items", two}}, 13000, 450,
         13450, 13450},
        {"a decimal price", order("o1"), {{"items", {{{"productId", "p1"}, {"quantity", 3}, {"price", 99.5}}}}}, 298.5,
         600, 898.5, 898.5},
        {"a status change", order("o1", {{"total", 7000}}), {{"status", "confirmed"}}, 6500, 600, 7100, 7000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->put("orders", c.stored);
        const auto [status, answer] = call("PUT", "/orders/o1", c.update);
        ASSERT_EQ(status, 200);
        const ordered_json saved = stored("o1");
        EXPECT_EQ(answer, saved);
        EXPECT_EQ(saved["subtotal"], c.subtotal);
        EXPECT_EQ(saved["shippingPrice"], c.shipping);
        EXPECT_EQ(saved["calculatedTotal"], c.calculated);
        EXPECT_EQ(saved["total"], c.total);
        EXPECT_EQ(saved["metadata"]["note"], "kept");
        for (auto it = c.update.begin(); it != c.update.end(); ++it)
            EXPECT_EQ(saved[it.key()], it.value()) << it.key();
    }
    // Lines that are no list are refused and change nothing.
    server->put("orders", order("o1"));
    EXPECT_EQ(call("PUT", "/orders/o1", {{"items", "none"}}).first, 422);
    EXPECT_EQ(stored("o1")["total"], 7100);
    EXPECT_EQ(call("PUT", "/orders/o9", {{"items", ordered_json::array()}}).first, 404);
}

// The payloads one channel of the hub carries while it lives (an events stream of its own).
class ChannelListener final {
public:
    ChannelListener(StandInServer& server, std::string channel) : m_server(server), m_channel(std::move(channel))
    {
        m_reader = std::thread([this] {
            httplib::Client client("127.0.0.1", m_server.port());
            client.set_read_timeout(std::chrono::seconds(60));
            (void)client.Get("/__transmit/events?uid=records", [this](const char* data, std::size_t size) {
                std::lock_guard lock(m_mutex);
                m_text.append(data, size);
                return !m_done;
            });
        });
        m_held = waitFor([&] { return m_server.streamOpen("records"); });
        if (m_held) {
            httplib::Client client("127.0.0.1", m_server.port());
            const auto answer = client.Post("/__transmit/subscribe", ordered_json{{"uid", "records"}, {"channel", m_channel}}.dump(),
                                            "application/json");
            m_held = answer && answer->status == 204;
        }
    }
    ~ChannelListener()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_server.dropStreams();
        m_reader.join();
    }
    [[nodiscard]] bool held() const { return m_held; }
    [[nodiscard]] std::vector<ordered_json> payloads()
    {
        std::lock_guard lock(m_mutex);
        std::vector<ordered_json> out;
        std::istringstream lines(m_text.substr(0, m_text.rfind("\n\n") + 1));  // whole frames only
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("data: ", 0) == 0) {
                const ordered_json frame = ordered_json::parse(line.substr(6));
                if (frame["channel"] == m_channel)
                    out.push_back(frame["payload"]);
            }
        return out;
    }

private:
    StandInServer& m_server;
    const std::string m_channel;
    std::thread m_reader;
    std::mutex m_mutex;
    std::string m_text;
    bool m_done = false;
    bool m_held = false;
};

// A create is answered and broadcast as the platform writes it: the id, times, totals,
// statuses and the lines' product names it owns are filled, what was sent is kept.
TEST_F(StandInRecordsTest, ACreateIsFilledAsThePlatformFillsIt)
{
    server->seed("stores", {{{"id", "s1"}}, {{"id", "s2"}}});
    server->seed("products", {{{"id", "p1"}, {"name", "Robe"}}, {{"id", "p2"}, {"name", "Ceinture"}}});
    const ordered_json line = {{"productId", "p1"}, {"quantity", 2}, {"price", 6500}};
    const ordered_json bare = {{"storeId", "s1"}, {"shippingState", "31"}, {"items", {line}}};
    const struct {
        const char* what;
        ordered_json changes;
        ordered_json subtotal, shipping, total;
        const char* status;
    } cases[] = {
        {"lines and a destination only", ordered_json::object(), 13000, 600, 13600, "pending"},
        {"no destination", {{"shippingState", nullptr}}, 13000, nullptr, 13000, "pending"},
        {"a pickup, a final amount and a status", {{"shippingType", "pickup"}, {"manualTotal", 12000}, {"status", "confirmed"}},
         13000, 400, 12000, "confirmed"},
        {"totals sent", {{"subtotal", 13000}, {"shippingPrice", 450}, {"total", 13450}}, 13000, 450, 13450, "pending"},
        {"its own id and metadata", {{"id", "o-own"}, {"metadata", {{"note", "kept"}}}}, 13000, 600, 13600, "pending"},
        {"a null id", {{"id", nullptr}}, 13000, 600, 13600, "pending"},
    };
    ChannelListener hub(*server, "stores/s1/orders");
    ASSERT_TRUE(hub.held());
    std::set<std::string> ids;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ordered_json body = bare;
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            body[it.key()] = it.value();
        auto [status, answer] = call("POST", "/orders", body);
        ASSERT_EQ(status, 200);
        ASSERT_TRUE(answer["id"].is_string());
        const std::string id = answer["id"];
        EXPECT_TRUE(ids.insert(id).second) << id;
        if (body["id"].is_string()) {
            EXPECT_EQ(id, body["id"]);
        }
        EXPECT_EQ(answer, stored(id));
        ASSERT_TRUE(waitFor([&] { return hub.payloads().size() == ids.size(); }));
        EXPECT_EQ(hub.payloads().back(), (ordered_json{{"event", "created"}, {"data", answer}}));
        EXPECT_EQ(answer["subtotal"], c.subtotal);
        EXPECT_EQ(answer["shippingPrice"], c.shipping);
        EXPECT_EQ(answer["calculatedTotal"], 13000 + (c.shipping.is_number() ? c.shipping.get<int>() : 0));
        EXPECT_EQ(answer["total"], c.total);
        EXPECT_EQ(answer["discount"], 0);
        EXPECT_EQ(answer["status"], c.status);
        EXPECT_EQ(answer["paymentStatus"], "unpaid");
        EXPECT_EQ(answer["deliveryStatus"], "pending");
        EXPECT_EQ(answer["items"][0]["productName"], "Robe");
        EXPECT_TRUE(answer["createdAt"].is_string() && answer["updatedAt"].is_string());
        EXPECT_TRUE(answer["metadata"].is_object());
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it) {
            if (!it.value().is_null()) {
                EXPECT_EQ(answer[it.key()], it.value()) << it.key();
            }
        }
    }
    // A draft without lines is taken, priced at nothing.
    const auto [draftStatus, draft] = call("POST", "/orders", {{"storeId", "s1"}, {"items", ordered_json::array()}});
    ASSERT_EQ(draftStatus, 200);
    EXPECT_EQ(draft.value("total", -1), 0);
    EXPECT_EQ(draft.value("status", ""), "pending");
    // A name the line carries is kept; a create sent again answers the stored order.
    ordered_json named = bare;
    named["id"] = "o-named";
    named["items"] = {{{"productId", "p2"}, {"productName", "Belt"}, {"quantity", 1}, {"price", 900}}};
    ASSERT_EQ(call("POST", "/orders", named).first, 200);
    EXPECT_EQ(stored("o-named")["items"][0]["productName"], "Belt");
    named["items"][0]["quantity"] = 5;
    EXPECT_EQ(call("POST", "/orders", named).second["subtotal"], 900);
}

// A record created under an id the client gave, sent again (its answer was lost),
// answers the record made, which stays as it was.
TEST_F(StandInRecordsTest, ACreateSentAgainUnderItsIdAnswersTheRecordMade)
{
    const ordered_json first = {{"id", "m-own"}, {"storeId", "s1"}, {"name", "Express"}};
    const auto [status, made] = call("POST", "/shipping_methods", first);
    ASSERT_EQ(status, 200);
    ordered_json again = first;
    again["name"] = "Express 2";
    const auto [againStatus, answered] = call("POST", "/shipping_methods", again);
    ASSERT_EQ(againStatus, 200);
    EXPECT_EQ(answered, made);
    EXPECT_EQ(server->item("shipping_methods", "m-own")["name"], "Express");
}

// A create the platform does not take is refused with one error per field, and
// nothing is stored or broadcast.
TEST_F(StandInRecordsTest, ACreateThePlatformDoesNotTakeIsRefused)
{
    server->seed("stores", {{{"id", "s1"}}});
    server->seed("products", {{{"id", "p1"}, {"name", "Robe"}}});
    const ordered_json line = {{"productId", "p1"}, {"quantity", 1}, {"price", 6500}};
    using Errors = std::vector<std::pair<std::string, std::string>>;  // field, rule
    const struct {
        const char* what;
        ordered_json body;
        Errors errors;
    } cases[] = {
        {"no lines", {{"storeId", "s1"}}, {{"items", "required"}}},
        {"lines that are no list", {{"storeId", "s1"}, {"items", "p1"}}, {{"items", "required"}}},
        {"a line without a product", {{"storeId", "s1"}, {"items", {line, {{"quantity", 1}}}}}, {{"items.1.productId", "required"}}},
        {"a product not stored", {{"storeId", "s1"}, {"items", {{{"productId", "p9"}}, line}}}, {{"items.0.productId", "exists"}}},
        {"no store", {{"items", {line}}}, {{"storeId", "required"}}},
        {"a store not stored", {{"storeId", "s9"}, {"items", {line}}}, {{"storeId", "exists"}}},
        {"both", {{"storeId", 7}, {"items", nullptr}}, {{"items", "required"}, {"storeId", "required"}}},
        {"a list for a body", ordered_json::array({{{"storeId", "s1"}, {"items", {line}}}}),
         {{"items", "required"}, {"storeId", "required"}}},
        {"a text for a body", "s1", {{"items", "required"}, {"storeId", "required"}}},
    };
    ChannelListener hub(*server, "stores/s1/orders");
    ASSERT_TRUE(hub.held());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [status, answer] = call("POST", "/orders", c.body);
        EXPECT_EQ(status, 422);
        Errors errors;
        for (const auto& error : answer["errors"]) {
            EXPECT_TRUE(error["message"].is_string());
            errors.emplace_back(error.value("field", ""), error.value("rule", ""));
        }
        EXPECT_EQ(errors, c.errors);
    }
    EXPECT_TRUE(server->items("orders").empty());
    // The listener sees a create made after the refusals, and only that one.
    ASSERT_EQ(call("POST", "/orders", {{"storeId", "s1"}, {"items", {line}}}).first, 200);
    ASSERT_TRUE(waitFor([&] { return !hub.payloads().empty(); }));
    EXPECT_EQ(hub.payloads().size(), 1u);
}

// Ecomanager and OrderDZ hand-overs are recorded on the order the platform sent,
// only for the store's own orders and only when the courier took them.
TEST_F(StandInRecordsTest, PlatformHandOversAreRecordedOnTheOrder)
{
    server->put("orders", order("o1"));
    server->put("orders", order("o2"));
    server->put("orders", order("o3", {{"storeId", "s2"}}));
    const auto [ecoStatus, eco] = call("POST", "/stores/s1/integrations/ecomanager/send",
                                       {{"orders", {{{"orderId", "o1"}}, {{"orderId", "o3"}}}}});
    ASSERT_EQ(ecoStatus, 200);
    EXPECT_EQ(eco["results"]["successes"].size(), 2u);
    const ordered_json linked = stored("o1")["metadata"];
    EXPECT_EQ(linked["note"], "kept");
    EXPECT_EQ(linked["ecomanager"]["status"], "sent");
    EXPECT_EQ(linked["ecomanager"]["orderId"], "o1");
    EXPECT_FALSE(stored("o3")["metadata"].contains("ecomanager"));  // another store's order

    ASSERT_EQ(call("POST", "/stores/s1/integrations/orderdz/send", {{"orderId", "o2"}}).first, 200);
    EXPECT_EQ(stored("o2")["metadata"]["orderdz"]["status"], "sent");
    EXPECT_EQ(stored("o2")["metadata"]["note"], "kept");

    // A refused send records nothing.
    server->put("orders", order("o4"));
    courierBook().script("orderdz", "send", CourierScript{.status = 500, .body = ordered_json{{"message", "down"}}});
    courierBook().script("ecomanager", "send", CourierScript{.status = 422, .body = ordered_json{{"message", "bad"}}});
    EXPECT_EQ(call("POST", "/stores/s1/integrations/orderdz/send", {{"orderId", "o4"}}).first, 500);
    EXPECT_EQ(call("POST", "/stores/s1/integrations/ecomanager/send", {{"orders", {{{"orderId", "o4"}}}}}).first, 422);
    EXPECT_EQ(stored("o4")["metadata"], (ordered_json{{"note", "kept"}}));
}

// A request the stand-in or an outside service's route answers shows in the log only
// with its change made (a test that waits for it then finds the record written); one
// a test's route holds shows as it arrives, while it is held.
TEST_F(StandInRecordsTest, ARequestIsLoggedWithItsChangeMadeUnlessATestHoldsIt)
{
    AnswerGate own;
    auto entered = std::make_shared<std::atomic<bool>>(false);
    server->builtinRoute("POST", "/logOrder/own", [held = own.held(), entered](const LoggedRequest&) -> std::optional<Answer> {
        entered->store(true);
        held.wait_for(std::chrono::seconds(60));
        return Answer::json(200, ordered_json::object());
    });
    std::thread ownCall([] { (void)call("POST", "/logOrder/own", ordered_json::object()); });
    ASSERT_TRUE(waitFor([&] { return entered->load(); }));
    EXPECT_TRUE(server->requests("POST", "/logOrder/own").empty()) << "logged before its answer was made";
    own.open();
    ownCall.join();
    EXPECT_EQ(server->requests("POST", "/logOrder/own").size(), 1u);

    // An outside service's route alike (a courier's API recording a parcel).
    AnswerGate outside;
    auto outsideEntered = std::make_shared<std::atomic<bool>>(false);
    server->outsideRoute("POST", "/logOrderOutside", [held = outside.held(), outsideEntered](const LoggedRequest&) -> std::optional<Answer> {
        outsideEntered->store(true);
        held.wait_for(std::chrono::seconds(60));
        return Answer::json(200, ordered_json::object());
    });
    std::thread outsideCall([] {
        httplib::Client client("127.0.0.1", server->port());
        (void)client.Post("/logOrderOutside", "{}", "application/json");
    });
    ASSERT_TRUE(waitFor([&] { return outsideEntered->load(); }));
    const auto outsideLogged = [] {
        const auto all = server->requests();
        return std::count_if(all.begin(), all.end(), [](const LoggedRequest& r) { return r.path == "/logOrderOutside"; });
    };
    EXPECT_EQ(outsideLogged(), 0) << "logged before its answer was made";
    outside.open();
    outsideCall.join();
    EXPECT_EQ(outsideLogged(), 1);

    AnswerGate test;
    server->route("POST", "/logOrder/held", test.holdThenAnswer(std::optional(Answer::json(200, ordered_json::object()))));
    std::thread heldCall([] { (void)call("POST", "/logOrder/held", ordered_json::object()); });
    EXPECT_TRUE(waitFor([&] { return server->requests("POST", "/logOrder/held").size() == 1; }));
    test.open();
    heldCall.join();
}

// A studio run's record moves on its clock and on the read that completes it,
// and the hub tells each change once; a plain read changes nothing it tells
// (it told the record again, an older copy when the clock moved meanwhile).
TEST_F(StandInRecordsTest, AStudioRunIsToldAsItsClockMovesItNotAsItIsRead)
{
    server->put("image_generations", {{"id", "gS"}, {"userId", "u9"}, {"status", "completed"},
                                      {"generations", ordered_json::array()}, {"configs", ordered_json::object()}});
    ChannelListener hub(*server, "users/u9/image_generations");
    ASSERT_TRUE(hub.held());
    httplib::Client client("127.0.0.1", server->port());
    const auto run = [&client] {
        const httplib::MultipartFormDataItems parts = {{"id", "gS", "", ""}, {"prompt", "a mug", "", ""}};
        ASSERT_EQ(client.Post("/api/v1/image_generations/generate", parts)->status, 200);
    };
    const auto read = [&client] {
        const auto answer = client.Get("/api/v1/image_generations/gS");
        return answer ? ordered_json::parse(answer->body).value("status", "") : std::string();
    };
    const auto statuses = [&hub] {
        std::vector<std::string> out;
        for (const ordered_json& payload : hub.payloads())
            out.push_back(payload["data"].value("status", ""));
        return out;
    };
    using Statuses = std::vector<std::string>;

    run();
    EXPECT_EQ(read(), "pending");
    EXPECT_EQ(read(), "pending");
    advanceAiImageRuns(*server, kAiImageRunTime / 4);
    EXPECT_EQ(read(), "processing");
    advanceAiImageRuns(*server, kAiImageRunTime);
    ASSERT_TRUE(waitFor([&] { return !statuses().empty() && statuses().back() == "completed"; }));
    EXPECT_EQ(statuses(), (Statuses{"pending", "processing", "completed"}));
    EXPECT_EQ(server->item("image_generations", "gS")["generations"].size(), 1u);

    // A run the clock leaves is completed by its third read, which the hub tells.
    run();
    EXPECT_EQ(read(), "pending");
    EXPECT_EQ(read(), "pending");
    EXPECT_EQ(read(), "completed");
    ASSERT_TRUE(waitFor([&] { return statuses().size() >= 5 && statuses().back() == "completed"; }));
    EXPECT_EQ(statuses(), (Statuses{"pending", "processing", "completed", "pending", "completed"}));
    EXPECT_EQ(hub.payloads().back()["data"]["generatedImageUrl"], server->origin() + "/__ai/generated/gS.png");
}

// The user's own writes (an e-mail confirmed, a social account unlinked, the
// profile saved) are stamped just after the user's stamp, as its newest: what
// the answer or the hub carries is never older than a copy the app holds.
// The generations list answers the signed-in user's own records, newest first,
// page by page; tags keep those holding one of them.
TEST_F(StandInRecordsTest, TheGenerationsListIsTheUsersOwnNewestFirst)
{
    server->put("users", {{"id", "u1"}, {"name", "Amina"}, {"email", "a@b.c"}});
    server->put("__accounts", {{"id", "a1"}, {"email", "a@b.c"}, {"password", "pw"}, {"userId", "u1"}});
    const struct {
        const char* id;
        const char* user;
        const char* tag;
    } records[] = {{"g1", "u1", ""}, {"g2", "u9", ""}, {"g3", "u1", "logo"}, {"g4", "u1", ""}, {"g5", "u9", "logo"}};
    for (const auto& r : records)
        server->put("image_generations", {{"id", r.id}, {"userId", r.user}, {"status", "completed"},
                                          {"tags", *r.tag ? ordered_json::array({r.tag}) : ordered_json::array()}});
    httplib::Client client("127.0.0.1", server->port());
    const auto signin = client.Post("/api/v1/users/auth/signin", R"({"email":"a@b.c","password":"pw"})",
                                    "application/json");
    ASSERT_TRUE(signin);
    const httplib::Headers headers{
        {"Authorization", "Bearer " + ordered_json::parse(signin->body)["token"]["token"].get<std::string>()}};
    const struct {
        const char* query;
        std::vector<std::string> ids;
        int total;
        int lastPage;
    } cases[] = {
        {"page=1&limit=20", {"g4", "g3", "g1"}, 3, 1},
        {"page=1&limit=2", {"g4", "g3"}, 3, 2},
        {"page=2&limit=2", {"g1"}, 3, 2},
        {"page=1&limit=20&tags=logo", {"g3"}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto answer = client.Get(std::string("/api/v1/image_generations?") + c.query, headers);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
        const ordered_json body = ordered_json::parse(answer->body);
        std::vector<std::string> ids;
        for (const ordered_json& record : body["data"])
            ids.push_back(record.value("id", ""));
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(body["meta"].value("total", 0), c.total);
        EXPECT_EQ(body["meta"].value("last_page", 0), c.lastPage);
    }
    const auto anonymous = client.Get("/api/v1/image_generations?page=1&limit=20");
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->status, 401);
}

TEST_F(StandInRecordsTest, AUsersOwnWritesAreStampedAsItsNewest)
{
    const std::string ahead = "2099-01-01T00:00:00.000Z";  // later than now: the stamp follows it
    server->put("users", {{"id", "u1"}, {"name", "Amina"}, {"email", "a@b.c"}, {"updatedAt", ahead},
                          {"emailVerifiedAt", nullptr}, {"social", {{"google", {{"id", "g1"}}}}},
                          {"wallet", {{"currency", "DZD"}, {"balance", 100}}}});
    server->put("__accounts", {{"id", "a1"}, {"email", "a@b.c"}, {"password", "pw"}, {"userId", "u1"}});
    server->put("__email_codes", {{"id", "u1"}, {"code", "c0de"}});
    httplib::Client client("127.0.0.1", server->port());
    const auto signin = client.Post("/api/v1/users/auth/signin", R"({"email":"a@b.c","password":"pw"})",
                                    "application/json");
    ASSERT_TRUE(signin);
    const std::string token = ordered_json::parse(signin->body)["token"]["token"];
    const httplib::Headers headers{{"Authorization", "Bearer " + token}};
    const struct {
        const char* what;
        const char* method;
        const char* path;
        ordered_json body;
        std::function<bool(const ordered_json&)> written;
    } writes[] = {
        {"e-mail confirmed", "POST", "/users/auth/verify-email/confirm", {{"code", "c0de"}},
         [](const ordered_json& u) { return u["emailVerifiedAt"].is_string(); }},
        {"social unlinked", "POST", "/social/unlink", {{"provider", "google"}},
         [](const ordered_json& u) { return !u["social"].contains("google"); }},
        {"profile saved", "PUT", "/users/auth", {{"name", "Renamed"}}, [](const ordered_json& u) { return u["name"] == "Renamed"; }},
    };
    std::string previous = ahead;
    for (const auto& c : writes) {
        SCOPED_TRACE(c.what);
        const std::string path = std::string("/api/v1") + c.path;
        const auto result = std::string(c.method) == "PUT" ? client.Put(path, headers, c.body.dump(), "application/json")
                                                           : client.Post(path, headers, c.body.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << result->body;
        const ordered_json stored = server->item("users", "u1");
        EXPECT_TRUE(c.written(stored)) << stored.dump();
        EXPECT_GT(stored["updatedAt"].get<std::string>(), previous);
        previous = stored["updatedAt"];
    }
    EXPECT_EQ(previous, "2099-01-01T00:00:00.003Z");
    // Unlinking an account no longer linked writes nothing.
    const auto again = client.Post("/api/v1/social/unlink", headers, R"({"provider":"google"})", "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 422);
    EXPECT_EQ(server->item("users", "u1")["updatedAt"], previous);
}

// Each of the stand-in's own writes of a store, of its invitations and of an
// order is stamped just after the record's stamp, as its newest.
TEST_F(StandInRecordsTest, StoreAndOrderWritesAreStampedAsTheirNewest)
{
    const std::string ahead = "2099-01-01T00:00:00.000Z";  // later than now: the stamp follows it
    const ordered_json member = {{"userId", "m1"}, {"name", "Sara"}, {"role", "editor"}};
    server->put("stores", {{"id", "s1"}, {"name", "Boutique"}, {"updatedAt", ahead}, {"domain", nullptr},
                           {"members", {{"m1", member}, {"m2", member}}}});
    server->put("users", {{"id", "u1"}, {"name", "Amina"}, {"email", "a@b.c"}, {"updatedAt", ahead}});
    server->put("__accounts", {{"id", "a1"}, {"email", "a@b.c"}, {"password", "pw"}, {"userId", "u1"}});
    server->put("__store_invites", {{"id", "i1"}, {"storeId", "s1"}, {"email", "a@b.c"}, {"role", "viewer"},
                                    {"status", "pending"}, {"token", "t1"}, {"expiresAt", "2098-01-01T00:00:00.000Z"},
                                    {"updatedAt", ahead}});
    server->put("__store_invites", {{"id", "i2"}, {"storeId", "s1"}, {"email", "b@b.c"}, {"status", "pending"},
                                    {"updatedAt", ahead}});
    server->put("__store_domains", {{"id", "s1"}, {"verified", true}, {"recordsLive", true}});
    server->put("store_templates", {{"id", "t1"}, {"name", "Clair"}});
    server->put("orders", order("o1", {{"updatedAt", ahead}}));
    httplib::Client client("127.0.0.1", server->port());
    const auto signin = client.Post("/api/v1/users/auth/signin", R"({"email":"a@b.c","password":"pw"})",
                                    "application/json");
    ASSERT_TRUE(signin);
    const httplib::Headers headers{{"Authorization", "Bearer " + ordered_json::parse(signin->body)["token"]["token"].get<std::string>()}};
    using Written = std::function<bool(const ordered_json&)>;
    const struct {
        const char* what;
        const char* method;
        std::string path;
        ordered_json body;
        std::string resource, id;
        Written written;
    } writes[] = {
        {"invite accepted", "POST", "/stores/s1/invites/i1/accept", {{"token", "t1"}}, "stores", "s1",
         [](const ordered_json& s) { return s["members"].contains("u1") && s["members"].contains("m1"); }},
        {"invite marked accepted", "", "", nullptr, "__store_invites", "i1",
         [](const ordered_json& i) { return i["status"] == "accepted"; }},
        {"member edited", "PUT", "/stores/s1/members/m1", {{"role", "viewer"}}, "stores", "s1",
         [](const ordered_json& s) { return s["members"]["m1"]["role"] == "viewer" && s["members"].contains("u1"); }},
        {"member removed", "DELETE", "/stores/s1/members/m2", nullptr, "stores", "s1",
         [](const ordered_json& s) { return !s["members"].contains("m2") && s["members"].contains("m1"); }},
        {"invite revoked", "DELETE", "/stores/s1/invites/i2", nullptr, "__store_invites", "i2",
         [](const ordered_json& i) { return i["status"] == "revoked"; }},
        {"domain set", "POST", "/stores/s1/domain", {{"name", "shop.example"}}, "stores", "s1",
         [](const ordered_json& s) { return s["domain"]["name"] == "shop.example" && s["domain"]["verifiedAt"].is_null(); }},
        {"domain verified", "POST", "/stores/s1/domain/verify", ordered_json::object(), "stores", "s1",
         [](const ordered_json& s) { return s["domain"]["verifiedAt"].is_string(); }},
        {"domain removed", "DELETE", "/stores/s1/domain", nullptr, "stores", "s1",
         [](const ordered_json& s) { return s["domain"].is_null(); }},
        {"template installed", "POST", "/store_templates/t1/install", {{"storeId", "s1"}}, "stores", "s1",
         [](const ordered_json& s) { return s["templateId"] == "t1"; }},
        {"sheets linked", "GET", "/oauth2/google/sheets/consent?storeId=s1", nullptr, "stores", "s1",
         [](const ordered_json& s) { return s["integrations"]["googleSheet"]["oauth2"].is_object(); }},
        {"order assigned", "POST", "/orders/assign", {{"orderId", "o1"}, {"memberId", "m1"}}, "orders", "o1",
         [](const ordered_json& o) { return o["confirmerId"] == "m1"; }},
        {"order edited", "PUT", "/orders/o1", {{"items", order("o1")["items"]}, {"shippingType", "pickup"}}, "orders", "o1",
         [](const ordered_json& o) { return o["shippingType"] == "pickup" && o["confirmerId"] == "m1"; }},
        {"order sent to a courier", "POST", "/stores/s1/integrations/orderdz/send", {{"orderId", "o1"}}, "orders", "o1",
         [](const ordered_json& o) { return o["metadata"]["orderdz"]["status"] == "sent"; }},
    };
    std::map<std::string, std::string> previous;  // resource/id: its stamp before the write
    for (const auto& c : writes) {
        SCOPED_TRACE(c.what);
        const std::string key = c.resource + "/" + c.id;
        if (!previous.count(key))
            previous[key] = ahead;
        if (*c.method) {
            const std::string path = "/api/v1" + c.path;
            const std::string body = c.body.is_null() ? std::string() : c.body.dump();
            const std::string method = c.method;
            const auto result = method == "GET"      ? client.Get(path, headers)
                                : method == "PUT"    ? client.Put(path, headers, body, "application/json")
                                : method == "DELETE" ? client.Delete(path, headers)
                                                     : client.Post(path, headers, body, "application/json");
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200) << result->body;
        }
        const ordered_json stored = server->item(c.resource, c.id);
        EXPECT_TRUE(c.written(stored)) << stored.dump();
        ASSERT_TRUE(stored["updatedAt"].is_string()) << stored.dump();
        EXPECT_GT(stored["updatedAt"].get<std::string>(), previous[key]) << stored.dump();
        previous[key] = stored["updatedAt"];
    }
    // A check that finds the domain verified already writes nothing.
    ASSERT_EQ(call("POST", "/stores/s1/domain", {{"name", "shop.example"}}).first, 200);
    ASSERT_EQ(call("POST", "/stores/s1/domain/verify", ordered_json::object()).first, 200);
    const std::string verified = server->item("stores", "s1")["updatedAt"];
    const auto [status, again] = call("POST", "/stores/s1/domain/check-dns", {{"method", "A"}});
    EXPECT_EQ(status, 200);
    EXPECT_EQ(again["store"]["updatedAt"], verified);
    EXPECT_EQ(server->item("stores", "s1")["updatedAt"], verified);
}

// Every write of a stamped record, a test's or a route's own or a client's,
// stamps it as its newest, so a copy read before it reads as older; a record
// put new or without a stamp, and the seed, keep the stamps they carry.
TEST_F(StandInRecordsTest, EveryWriteOfAStampedRecordIsItsNewest)
{
    const std::string ahead = "2099-01-01T00:00:00.000Z";  // later than now: the stamp follows it
    const std::string after = "2099-01-01T00:00:00.001Z";
    const ordered_json seeded = {{"id", "s1"}, {"name", "Boutique"}, {"updatedAt", ahead}};
    const auto copyWith = [&](ordered_json changes) {
        ordered_json copy = seeded;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            copy[it.key()] = it.value();
        return copy;
    };
    httplib::Client client("127.0.0.1", server->port());
    const struct {
        const char* what;
        std::function<void()> write;
        const char* stamp;  // none: just after the held one
    } writes[] = {
        {"a copy as read put back", [&] { server->put("stores", copyWith({{"name", "Put"}})); }, nullptr},
        {"a copy put without its stamp",
         [&] {
             ordered_json copy = copyWith({{"name", "Put"}});
             copy.erase("updatedAt");
             server->put("stores", copy);
         },
         nullptr},
        {"a copy with an earlier stamp put",
         [&] { server->put("stores", copyWith({{"name", "Put"}, {"updatedAt", "2024-01-01T00:00:00.000Z"}})); }, nullptr},
        {"a copy with a later stamp put",
         [&] { server->put("stores", copyWith({{"name", "Put"}, {"updatedAt", "2099-06-01T00:00:00.000Z"}})); },
         "2099-06-01T00:00:00.000Z"},
        {"PUT", [&] { ASSERT_TRUE(client.Put("/api/v1/stores/s1", R"({"name":"Put"})", "application/json")); }, nullptr},
        {"PATCH", [&] { ASSERT_TRUE(client.Patch("/api/v1/stores/s1", R"({"name":"Put"})", "application/json")); }, nullptr},
        {"update",
         [&] {
             ASSERT_TRUE(server->update("stores", "s1", [](ordered_json& store) {
                 store["name"] = "Put";
                 return true;
             }));
         },
         nullptr},
        {"writeStamped",
         [&] {
             ASSERT_TRUE(server->writeStamped("stores", "s1", [](ordered_json& store) {
                 store["name"] = "Put";
                 return true;
             }));
         },
         nullptr},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.what);
        server->reset();
        server->seed("stores", ordered_json::array({seeded}));
        EXPECT_EQ(server->item("stores", "s1")["updatedAt"], ahead);
        ChannelListener hub(*server, "stores/s1");
        ASSERT_TRUE(hub.held());
        c.write();
        const ordered_json stored = server->item("stores", "s1");
        EXPECT_EQ(stored["name"], "Put");
        EXPECT_EQ(stored["updatedAt"], c.stamp ? c.stamp : after);
        ASSERT_TRUE(waitFor([&] { return !hub.payloads().empty(); }));
        EXPECT_EQ(hub.payloads().back(), (ordered_json{{"event", "updated"}, {"data", stored}}));
    }
    // The stand-in's own bookkeeping on a record is no write of it.
    ASSERT_TRUE(server->update("stores", "s1", [](ordered_json& store) {
        store["reads"] = 1;
        return false;
    }));
    EXPECT_EQ(server->item("stores", "s1")["updatedAt"], after);
    // Put new, or over a record without a stamp: kept as given.
    server->reset();
    EXPECT_EQ(server->put("stores", seeded), seeded);
    server->put("__store_domains", {{"id", "s1"}, {"verified", false}});
    server->put("__store_domains", {{"id", "s1"}, {"verified", true}});
    EXPECT_EQ(server->item("__store_domains", "s1"), (ordered_json{{"id", "s1"}, {"verified", true}}));
}

// Team edits of different members sent at once each keep the others' (a route
// that read the store and put it back whole undid a write that came between).
TEST_F(StandInRecordsTest, TeamEditsAtOnceKeepEachOther)
{
    constexpr int kMembers = 8;
    constexpr int kRounds = 40;
    ordered_json members = ordered_json::object();
    for (int m = 0; m < kMembers; ++m)
        members["m" + std::to_string(m)] = {{"userId", "m" + std::to_string(m)}, {"metadata", {{"round", -1}}}};
    server->put("stores", {{"id", "s1"}, {"members", members}});
    std::atomic<int> ready{0};
    std::vector<std::thread> editors;
    for (int m = 0; m < kMembers; ++m)
        editors.emplace_back([m, &ready] {
            httplib::Client client("127.0.0.1", server->port());
            const std::string path = "/api/v1/stores/s1/members/m" + std::to_string(m);
            ++ready;
            while (ready.load() < kMembers)
                std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round)
                (void)client.Put(path, ordered_json{{"metadata", {{"round", round}}}}.dump(), "application/json");
        });
    for (auto& editor : editors)
        editor.join();
    const ordered_json stored = server->item("stores", "s1")["members"];
    for (int m = 0; m < kMembers; ++m)
        EXPECT_EQ(stored["m" + std::to_string(m)]["metadata"]["round"], kRounds - 1) << "m" << m;
}

// Two people accepting one invitation at once: the platform takes one of them
// (the check that it is pending and the accept are one step), the other is told
// it is no longer pending, and the store gains one member.
TEST_F(StandInRecordsTest, TwoAcceptsOfOneInvitationAtOnceJoinOneMember)
{
    server->put("users", {{"id", "u1"}, {"name", "Amina"}, {"email", "a@b.c"}});
    server->put("users", {{"id", "u2"}, {"name", "Karim"}, {"email", "k@b.c"}});
    server->put("__accounts", {{"id", "a1"}, {"email", "a@b.c"}, {"password", "pw"}, {"userId", "u1"}});
    server->put("__accounts", {{"id", "a2"}, {"email", "k@b.c"}, {"password", "pw"}, {"userId", "u2"}});
    std::vector<httplib::Headers> sessions;
    for (const char* email : {"a@b.c", "k@b.c"}) {
        httplib::Client client("127.0.0.1", server->port());
        const auto signin = client.Post("/api/v1/users/auth/signin",
                                        ordered_json{{"email", email}, {"password", "pw"}}.dump(), "application/json");
        ASSERT_TRUE(signin && signin->status == 200);
        sessions.push_back({{"Authorization", "Bearer " + ordered_json::parse(signin->body)["token"]["token"].get<std::string>()}});
    }
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        server->put("stores", {{"id", "s1"}, {"name", "Boutique"}, {"members", ordered_json::object()}});
        server->put("__store_invites", {{"id", "i1"}, {"storeId", "s1"}, {"email", "a@b.c"}, {"role", "editor"},
                                        {"status", "pending"}, {"token", "t1"}, {"expiresAt", "2098-01-01T00:00:00.000Z"}});
        std::atomic<int> ready{0};
        int statuses[2] = {0, 0};
        std::vector<std::thread> accepting;
        for (int who = 0; who < 2; ++who)
            accepting.emplace_back([&, who] {
                httplib::Client client("127.0.0.1", server->port());
                ++ready;
                while (ready.load() < 2)
                    std::this_thread::yield();
                const auto result = client.Post("/api/v1/stores/s1/invites/i1/accept", sessions[std::size_t(who)],
                                                R"({"token":"t1"})", "application/json");
                statuses[who] = result ? result->status : 0;
            });
        for (auto& thread : accepting)
            thread.join();
        EXPECT_EQ(std::multiset<int>(std::begin(statuses), std::end(statuses)), (std::multiset<int>{200, 422}));
        EXPECT_EQ(server->item("stores", "s1")["members"].size(), 1u) << server->item("stores", "s1").dump();
        EXPECT_EQ(server->item("__store_invites", "i1")["status"], "accepted");
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace selvo::testing
