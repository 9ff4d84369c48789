// The template service against the stand-in's template host, and the
// baseline of a store template.
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo_deroruda/src/storefront/template_doc/template_service.h"

#include "selvo/core/errors.h"
#include "selvo/store_templates/store_template.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_templates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QElapsedTimer>

namespace {

using selvo::Json;
using selvo::testing::Answer;
using selvo::testing::StandInServer;
using namespace selvo::template_doc;

class TemplateServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<StandInServer>();
        server->start();
    }
    static void TearDownTestSuite()
    {
        server->stop();
        server.reset();
    }
    void SetUp() override { server->clearLog(); }
    void TearDown() override
    {
        selvo::testing::setTemplateHostAnswer(*server, "schema", std::nullopt);
        selvo::testing::setTemplateHostAnswer(*server, "defaults", std::nullopt);
    }

    static QString host() { return QString::fromStdString(server->origin()); }
    static std::vector<selvo::testing::LoggedRequest> templateRequests()
    {
        std::vector<selvo::testing::LoggedRequest> out;
        for (const auto& r : server->requests())
            if (r.path.rfind("/api/template/", 0) == 0)
                out.push_back(r);
        return out;
    }
    // The message of the fetch's failure; fails the test when it succeeds.
    static std::string fetchFailure()
    {
        TemplateService service(host());
        try {
            (void)selvo::testing::runTask(service.fetchTemplateData());
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        ADD_FAILURE() << "the fetch succeeded";
        return {};
    }

    static inline std::unique_ptr<StandInServer> server;
};

TEST_F(TemplateServiceTest, FetchesTheSchemaThenTheDefaultsWithoutCredentials)
{
    TemplateService service(host());
    const TemplateFetchResult r = selvo::testing::runTask(service.fetchTemplateData());

    const auto requests = templateRequests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].path, "/api/template/schema");
    EXPECT_EQ(requests[1].path, "/api/template/defaults");
    for (const auto& request : requests) {
        EXPECT_EQ(request.headerCount("Authorization"), 0U);
        EXPECT_EQ(request.headerCount("X-Store-Id"), 0U);
    }

    std::vector<std::string> pages;
    for (const auto& [id, page] : r.schema.pages.entries())
        pages.push_back(id);
    EXPECT_EQ(pages, (std::vector<std::string>{"home", "all_products", "product", "landing_page"}));
    EXPECT_FALSE(r.schemaReadonly);
    // The raw schema is the answer as it came, byte for byte once written compactly.
    EXPECT_EQ(r.rawSchema.dump(), selvo::testing::templateHostDemoAnswer("schema", server->origin()).body);
    EXPECT_TRUE(r.schema.sharedComponentsPropsSchema.contains("responsive"));
    // The demo defaults are a document that reads.
    EXPECT_EQ(TemplateData::fromJson(r.data).pages.size(), 2U);
}

TEST_F(TemplateServiceTest, AnyFailureFailsTheWholeFetchWithThePrefix)
{
    const struct {
        const char* name;
        std::optional<Answer> schema;
        std::optional<Answer> defaults;
        std::size_t requests;  // template host requests made
    } cases[] = {
        {"schema is an array", Answer::json(200, nlohmann::ordered_json::array()), std::nullopt, 1},
        {"schema answers an error", Answer::json(500, {{"message", "down"}}), std::nullopt, 1},
        {"schema does not read", Answer::json(200, {{"pages", {{"home", {{"name", 3}}}}}}), std::nullopt, 1},
        {"defaults fail", std::nullopt, Answer::json(503, {{"message", "busy"}}), 2},
        {"defaults are a string", std::nullopt, Answer::json(200, "x"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearLog();
        selvo::testing::setTemplateHostAnswer(*server, "schema", c.schema);
        selvo::testing::setTemplateHostAnswer(*server, "defaults", c.defaults);
        const std::string message = fetchFailure();
        EXPECT_EQ(message.rfind("Failed to fetch template data: ", 0), 0U) << message;
        EXPECT_EQ(templateRequests().size(), c.requests);
    }
}

TEST_F(TemplateServiceTest, ASilentHostFailsAfterTheTimeOut)
{
    Answer late = selvo::testing::templateHostDemoAnswer("schema", server->origin());
    late.delay = std::chrono::milliseconds(12000);
    selvo::testing::setTemplateHostAnswer(*server, "schema", late);
    QElapsedTimer clock;
    clock.start();
    const std::string message = fetchFailure();
    EXPECT_EQ(message.rfind("Failed to fetch template data: ", 0), 0U) << message;
    EXPECT_GE(clock.elapsed(), 9500);
    EXPECT_LT(clock.elapsed(), 11900);
}

TEST(TemplateFetchResult, ReadsAStoreTemplateAndKeepsItsFlag)
{
    selvo::StoreTemplate storeTemplate;
    storeTemplate.schema = Json::parse(R"({"name":"Shop","pages":{"home":{},"about":{"path":"/a"}}})");
    storeTemplate.data = Json::parse(R"({"pages":{"home":{"sections":{}}},"props":{"x":1}})");

    const TemplateFetchResult r = TemplateFetchResult::fromStoreTemplate(storeTemplate, true);
    EXPECT_TRUE(r.schemaReadonly);
    EXPECT_EQ(r.schema.name, "Shop");
    EXPECT_EQ(r.rawSchema, storeTemplate.schema.json());
    EXPECT_EQ(r.data, storeTemplate.data.json());
    EXPECT_FALSE(TemplateFetchResult::fromStoreTemplate(storeTemplate, false).schemaReadonly);

    // An empty data map gives a baseline whose document lacks "pages".
    storeTemplate.data = {};
    const TemplateFetchResult empty = TemplateFetchResult::fromStoreTemplate(storeTemplate, false);
    EXPECT_THROW((void)TemplateData::fromJson(empty.data), selvo::JsonReadError);

    // A schema that does not read fails with the reader's own error.
    storeTemplate.schema = Json::parse(R"({"version":true})");
    EXPECT_THROW((void)TemplateFetchResult::fromStoreTemplate(storeTemplate, false), selvo::JsonReadError);
}

}  // namespace
