// The product's own template: the page choice, the one-page documents, the
// baseline from the stand-in's template host, and Reset and Edit on a model.
#include "selvo_deroruda/src/catalogue/product_body/product_template.h"
#include "selvo_deroruda/src/catalogue/product_body/template_actions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_calls.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"
#include "testing/stand_in/stand_in_templates.h"

#include <nlohmann/json.hpp>

#include <QPushButton>

namespace selvo::ui::testing {
namespace {

using namespace selvo::product_template;
using selvo::testing::Answer;
using selvo::testing::StandInServer;

TEST(ProductTemplate, PicksTheProductPage)
{
    struct Case final {
        std::vector<std::string> ids;
        std::optional<std::string> picked;
    };
    const Case cases[] = {
        {{"home", "all_products", "product"}, "all_products"},
        {{"home", "ProductPage"}, "ProductPage"},
        {{"home", "about"}, "home"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickProductPageId(c.ids), c.picked);
}

TEST(ProductTemplate, CutsADocumentToOnePage)
{
    const Json fallback = emptyPage();
    const Json base = Json::parse(R"({"primaryColor":"#111","font":"A"})");
    struct Case final {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"null", R"({"pages":{"product":{"props":{},"sections":{},"layout":{}}},"props":{"primaryColor":"#111","font":"A"}})"},
        {R"({"pages":{"product":{"sections":{"a":1}},"home":{}},"props":{"primaryColor":"#222"}})",
         R"({"pages":{"product":{"sections":{"a":1}}},"props":{"primaryColor":"#222","font":"A"}})"},
        {R"({"pages":{"home":{}}})", R"({"pages":{"product":{"props":{},"sections":{},"layout":{}}},"props":{"primaryColor":"#111","font":"A"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(filterPageOnly(Json::parse(c.source), "product", fallback, base), Json::parse(c.expected));
    }
    for (const char* bad : {R"({"pages":[]})", R"({"props":"x"})", R"({"pages":{"product":3}})"})
        EXPECT_THROW((void)filterPageOnly(Json::parse(bad), "product", fallback, base), std::runtime_error) << bad;
}

class TemplateHostTest : public KitFixture {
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
    void TearDown() override
    {
        selvo::testing::setTemplateHostAnswer(*server, "schema", std::nullopt);
        selvo::testing::setTemplateHostAnswer(*server, "defaults", std::nullopt);
        KitFixture::TearDown();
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

    static inline std::unique_ptr<StandInServer> server;
};

TEST_F(TemplateHostTest, ResetWithoutDefaultsStoresTheEmptyPageAndSendsNothingElse)
{
    selvo::testing::setTemplateHostAnswer(
        *server, "schema",
        Answer::json(200, {{"pages", {{"home", {{"layout", {{"md", nlohmann::ordered_json::array()}}}}}, {"all_products", nlohmann::ordered_json::object()},
                                      {"product", nlohmann::ordered_json::object()}}}}));
    selvo::testing::setTemplateHostAnswer(*server, "defaults", Answer::json(200, {{"props", {{"primaryColor", "#C62828"}}}}));
    ProductEditorModel model(QStringLiteral("s1"), std::nullopt, sdkProductEditorCalls());
    server->clearLog();
    selvo::testing::runTask(resetProductTemplate(window.get(), model, host()));
    EXPECT_EQ(model.values().metadata["templateData"],
              Json::parse(R"({"pages":{"all_products":{"props":{},"sections":{},"layout":{}}},"props":{"primaryColor":"#C62828"}})"));
    EXPECT_EQ(model.values().metadata["productTemplateEnabled"], Json(true));
    EXPECT_TRUE(model.values().productTemplateEnabled);
    EXPECT_EQ(server->requests().size(), templateRequests().size());  // only the template host was asked
}

TEST_F(TemplateHostTest, EditOpensTheSavedPageOverTheDefaultsAndFetchesOnce)
{
    ProductEditorModel model(QStringLiteral("s1"), std::nullopt, sdkProductEditorCalls());
    model.edit([](ProductEditorValues& v) {
        v.metadata = v.metadata.with("templateData", Json::parse(R"({"pages":{"all_products":{"sections":{"mine":{}}}},"props":{"primaryColor":"#000"}})"));
    });
    server->clearLog();
    openProductTemplateEditor(window.get(), model, host());
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return find<QWidget>(QStringLiteral("templateEditorPlaceholder")) != nullptr; }, 5000));
    advance(300);
    selvo::testing::saveScreenshot(window.get(), QStringLiteral("product_template_editor_en"));
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    advance(300);
    const Json saved = model.values().metadata["templateData"];
    // The demo schema's first page with "product" in its id is all_products.
    EXPECT_EQ(saved["pages"]["all_products"], Json::parse(R"({"props":{},"sections":{"mine":{"components":[]}}})"));
    EXPECT_EQ(saved["props"]["primaryColor"], Json("#000"));
    EXPECT_EQ(saved["props"]["fontFamily"], Json("Alexandria"));
    EXPECT_EQ(templateRequests().size(), 2u);

    // A second opening uses the template held, on the document the form holds
    // now: one written since (a fresh copy of the product) is the one saved.
    model.edit([](ProductEditorValues& v) {
        v.metadata = v.metadata.with("templateData", Json::parse(R"({"pages":{"all_products":{"sections":{"theirs":{}}}},"props":{}})"));
    });
    openProductTemplateEditor(window.get(), model, host());
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return find<QWidget>(QStringLiteral("templateEditorPlaceholder")) != nullptr; }, 5000));
    advance(300);
    EXPECT_EQ(templateRequests().size(), 2u);
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    advance(300);
    EXPECT_EQ(model.values().metadata["templateData"]["pages"]["all_products"]["sections"],
              Json::parse(R"({"theirs":{"components":[]}})"));
}

TEST_F(TemplateHostTest, FailuresAreReported)
{
    selvo::testing::setTemplateHostAnswer(*server, "schema", Answer::json(200, {{"pages", {{"home", nlohmann::ordered_json::object()}}}}));
    ProductEditorModel model(QStringLiteral("s1"), std::nullopt, sdkProductEditorCalls());
    selvo::testing::runTask(resetProductTemplate(window.get(), model, host()));
    // "home" holds no "product": it is the chosen page, so the reset works; a missing held page fails.
    EXPECT_TRUE(model.values().productTemplateEnabled);

    selvo::testing::setTemplateHostAnswer(*server, "defaults", Answer::json(503, {{"message", "down"}}));
    ProductEditorModel other(QStringLiteral("s1"), std::nullopt, sdkProductEditorCalls());
    selvo::testing::runTask(resetProductTemplate(window.get(), other, host()));
    EXPECT_FALSE(other.values().productTemplateEnabled);
    EXPECT_TRUE(other.values().metadata["templateData"].isNull());
}

}  // namespace
}  // namespace selvo::ui::testing
