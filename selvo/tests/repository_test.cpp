#include "selvo/core/repository/mixins.h"
#include "selvo/core/repository/model_repository_impl.h"
#include "selvo/core/validation_exception.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace selvo;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

struct Thing {
    std::string id;
    std::string name;

    static Thing fromJson(simdjson::dom::element json)
    {
        std::string_view id;
        std::string_view name;
        if (json["id"].get(id) != simdjson::SUCCESS || json["name"].get(name) != simdjson::SUCCESS)
            throw JsonReadError("Thing needs id and name");
        return {std::string(id), std::string(name)};
    }
    bool operator==(const Thing&) const = default;
};

struct ThingCreate {
    std::string name;
    [[nodiscard]] Json toJson() const { return Json::object({{"name", name}, {"kind", "thing"}}); }
};

struct ThingUpdate {
    std::optional<std::string> name;
    std::optional<int> count;
    std::optional<std::string> note;
    std::vector<std::string> setToNull;
    [[nodiscard]] Json toJson() const
    {
        return Json::object({{"name", name ? Json(*name) : Json()},
                             {"count", count ? Json(*count) : Json()},
                             {"note", note ? Json(*note) : Json()}});
    }
};

class ThingRepository final : public ResourceRepository<Thing, ThingCreate, ThingUpdate> {
public:
    explicit ThingRepository(HttpClient& client) : ResourceRepository(client, QStringLiteral("things")) {}
};

class RepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sharedServer().reset();
        sharedServer().seed("things", nlohmann::ordered_json::parse(R"([{"id":"t1","name":"One"},{"id":"t2","name":"Two"}])"));
    }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    ThingRepository things{client};
};

}  // namespace

template class selvo::ModelRepository<Thing, ThingCreate, ThingUpdate>;

TEST_F(RepositoryTest, ListSendsPageLimitThenParamsWithParamsReplacing)
{
    struct Case {
        std::optional<int> page;
        std::optional<int> limit;
        const char* params;
        selvo::testing::Pairs expected;
    } cases[] = {
        {{}, {}, "{}", {}},
        {2, {}, "{}", {{"page", "2"}}},
        {2, 10, R"({"page":5,"status":["pending","review"]})", {{"page", "5"}, {"limit", "10"}, {"status", "pending"}, {"status", "review"}}},
    };
    for (const auto& c : cases) {
        sharedServer().clearLog();
        runTask(things.list(c.page, c.limit, Json::parse(c.params)));
        const auto logged = sharedServer().requests("GET", "/things");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].query, c.expected) << c.params;
    }
}

TEST_F(RepositoryTest, ListReadsEnvelopeOrBareList)
{
    const auto page = runTask(things.list());
    EXPECT_EQ(page.data.size(), 2u);
    EXPECT_EQ(page.total, 2);

    sharedServer().script("GET", "/things", {200, R"([{"id":"a","name":"A"}])"}, 1);
    const auto bare = runTask(things.list());
    EXPECT_EQ(bare.data, (std::vector<Thing>{{"a", "A"}}));
    EXPECT_FALSE(bare.total || bare.currentPage || bare.perPage);

    sharedServer().script("GET", "/things", {200, R"({"data":[],"meta":{"total":0}})"}, 1);
    const auto empty = runTask(things.list());
    EXPECT_TRUE(empty.data.empty());
    EXPECT_EQ(empty.total, 0);
    EXPECT_FALSE(empty.currentPage);

    for (const char* bad : {R"({"data":[]})", R"({"meta":{}})", R"({"data":[],"meta":{"total":1.5}})", R"([{"id":"x"}])"}) {
        sharedServer().script("GET", "/things", {200, bad}, 1);
        EXPECT_THROW(runTask(things.list()), JsonReadError) << bad;
    }
}

TEST_F(RepositoryTest, CreateSendsPayloadThenParamsInTheBody)
{
    std::vector<Thing> created;
    auto subscription = things.modelCreateStream().listen([&](const Thing& t) { created.push_back(t); });
    const Thing thing = runTask(things.create({"New"}, Json::parse(R"({"kind":"special","storeId":"s1"})")));
    EXPECT_EQ(thing.name, "New");
    const auto logged = sharedServer().requests("POST", "/things");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].body, R"({"name":"New","kind":"special","storeId":"s1"})");
    EXPECT_TRUE(logged[0].query.empty());
    EXPECT_EQ(created, std::vector<Thing>{thing});
}

TEST_F(RepositoryTest, UpdateBodyKeepsValuesAndListedNulls)
{
    struct Case {
        ThingUpdate update;
        const char* body;
    } cases[] = {
        {{.name = "A", .setToNull = {"note", "missing"}}, R"({"name":"A","note":null})"},
        {{}, "{}"},
        {{.name = "A", .setToNull = {"name"}}, R"({"name":"A"})"},
    };
    for (const auto& c : cases) {
        sharedServer().clearLog();
        runTask(things.update(c.update, "t1"));
        const auto logged = sharedServer().requests("PUT", "/things/t1");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].body, c.body);
    }
}

TEST_F(RepositoryTest, FindStreamExistsOnlyOnceRead)
{
    runTask(things.find("t1"));  // nobody listens: nothing to see
    std::vector<std::string> found;
    auto subscription = things.modelFindStream().listen([&](const Thing& t) { found.push_back(t.name); });
    runTask(things.find("t1"));
    runTask(things.update({.name = "Renamed"}, "t2"));
    EXPECT_EQ(found, (std::vector<std::string>{"One", "Renamed"}));
}

// A screen closed by an earlier listener of the same event must not hear it.
TEST(BroadcastTest, ASubscriptionEndedDuringAPublishHearsNothing)
{
    Broadcast<int> stream;
    std::vector<int> first;
    std::vector<int> second;
    std::optional<StreamSubscription> hearingSecond;
    auto hearingFirst = stream.listen([&](int value) {
        first.push_back(value);
        hearingSecond.reset();
    });
    hearingSecond.emplace(stream.listen([&](int value) { second.push_back(value); }));
    stream.publish(1);
    stream.publish(2);
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_TRUE(second.empty());

    // One that ends itself while called is not called again.
    std::vector<int> self;
    std::optional<StreamSubscription> selfEnding;
    selfEnding.emplace(stream.listen([&](int value) {
        self.push_back(value);
        selfEnding.reset();
    }));
    stream.publish(3);
    stream.publish(4);
    EXPECT_EQ(self, std::vector<int>{3});
}

TEST_F(RepositoryTest, ValidationErrorsOnlyFromWritesWith422)
{
    sharedServer().script("PUT", "/things/t1",
                          {422, R"({"errors":[{"message":"Name required","rule":"required","field":"name"}]})"});
    int updates = 0;
    auto subscription = things.modelUpdateStream().listen([&](const auto&) { ++updates; });
    try {
        runTask(things.update({.name = ""}, "t1"));
        FAIL() << "no error";
    } catch (const SelvoValidationException& error) {
        EXPECT_EQ(error.getFieldMessage("name"), "Name required");
        EXPECT_EQ(error.getFieldMessage("email"), std::nullopt);
    }
    EXPECT_EQ(updates, 0);

    sharedServer().script("GET", "/things/t1", {422, R"({"errors":[]})"});
    try {
        runTask(things.find("t1"));
        FAIL() << "no error";
    } catch (const HttpException& error) {
        EXPECT_EQ(error.statusCode(), 422);
    }

    try {
        runTask(things.update({.name = "x"}, "nope"));
        FAIL() << "no error";
    } catch (const HttpException& error) {
        EXPECT_EQ(error.statusCode(), 404);
        EXPECT_TRUE(error.body().isObject());
    }

    sharedServer().script("DELETE", "/things/t2", {422, R"(["not an object"])"});
    EXPECT_THROW(runTask(things.remove("t2")), JsonReadError);
}

TEST_F(RepositoryTest, DeleteEmitsTheId)
{
    std::vector<QString> deleted;
    auto subscription = things.modelDeleteStream().listen([&](const QString& id) { deleted.push_back(id); });
    runTask(things.remove("t2"));
    EXPECT_EQ(deleted, std::vector<QString>{"t2"});
    EXPECT_EQ(sharedServer().items("things").size(), 1u);
}

TEST(ValidationExceptionTest, ReadsViolationsAndLooksUpFields)
{
    const auto error = SelvoValidationException::fromJson(Json::parse(
        R"({"errors":[{"message":"E1","field":"email"},{"message":"E2","field":"email"},{"message":"P","rule":"min","field":"phone"},{"message":"G"}]})"));
    EXPECT_EQ(error.messages(), (std::vector<std::string>{"E1", "E2", "P", "G"}));
    EXPECT_EQ(error.getFieldMessage("email"), "E1");
    EXPECT_EQ(error.toJson().dump(),
              R"({"errors":[{"message":"E1","rule":null,"field":"email"},{"message":"E2","rule":null,"field":"email"},{"message":"P","rule":"min","field":"phone"},{"message":"G","rule":null,"field":null}]})");
    EXPECT_EQ(SelvoValidationException::fromJson(error.toJson()), error);
    EXPECT_TRUE(SelvoValidationException::fromJson(Json::parse(R"({"errors":[]})")).messages().empty());
    for (const char* bad : {R"({"errors":[{"field":"x"}]})", R"({"errors":[1]})", "[]", R"({"errors":[{"message":1}]})"})
        EXPECT_THROW((void)SelvoValidationException::fromJson(Json::parse(bad)), JsonReadError) << bad;
}
