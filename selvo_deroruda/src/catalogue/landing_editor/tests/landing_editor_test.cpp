// The landing page editor screen against the stand-in server and its template
// host: what it asks and in which order, the editor it prepares, saving, and
// its failures; the screen's pure choices as tables.
#include "selvo/core/endpoints.h"
#include "selvo/product_landing_pages/landing_page_defaults.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_rules.h"
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_screen.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/editor_launch.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/storefront/template_editor/tests/canvas_test_support.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_templates.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using template_doc::TemplateData;
using template_doc::TemplateSchema;
using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;
namespace rules = landing_editor;

Json parse(const char* text)
{
    return Json::parse(text);
}

class LandingEditorTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void TearDown() override
    {
        selvo::testing::setTemplateHostAnswer(server(), "schema", std::nullopt);
        selvo::testing::setTemplateHostAnswer(server(), "defaults", std::nullopt);
        StoresFixture::TearDown();
    }

    static ProductLandingPage fetched(const char* id)
    {
        ProductLandingPage page = selvo::testing::runTask(sv.productLandingPages.find(QString::fromLatin1(id)));
        server().clearLog();
        return page;
    }
    void chooseStore(const std::string& id)
    {
        ASSERT_TRUE(setCurrentStore(id));
        server().clearLog();
    }
    ProductLandingPageEditorScreen* openEditor(const QString& pageId, const std::any& extra = {})
    {
        auto* widget = createProductLandingPageEditorScreen(pageId, extra, QString::fromStdString(server().origin()),
                                                             sdkLandingEditorCalls(), nullptr);
        auto* editor = show(static_cast<ProductLandingPageEditorScreen*>(widget));
        EXPECT_TRUE(waitFor([&] { return editor->controller() || editor->errorText(); }));
        settle();
        return editor;
    }
    // The page and template host requests, in order.
    [[nodiscard]] static std::vector<std::string> requestLines()
    {
        std::vector<std::string> lines;
        for (const LoggedRequest& r : server().requests())
            if (r.path.starts_with("/api/template/") || r.path.starts_with("/api/v1/product_landing_pages"))
                lines.push_back(r.method + " " + r.path);
        return lines;
    }
    void shoot(const QString& name)
    {
        advance(400);
        selvo::testing::saveScreenshot(window.get(), name);
    }
};

TEST_F(LandingEditorTest, ByAddressFetchesThePageThenTheTemplateDataInTurn)
{
    auto* editor = openEditor(QStringLiteral("lp6200"));
    ASSERT_NE(editor->controller(), nullptr) << editor->errorText().value_or(QString()).toStdString();
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /api/v1/product_landing_pages/lp6200",
                                                        "GET /api/template/schema", "GET /api/template/defaults"}));
    for (const LoggedRequest& r : server().requests())
        if (r.path.starts_with("/api/template/")) {
            EXPECT_EQ(r.headerCount("Authorization"), 0u) << r.path;
        }

    // The page has no schema of its own: the service's, whose landing_page lays out sm then lg.
    const template_doc::TemplateEditorController& c = *editor->controller();
    EXPECT_EQ(c.currentPageId(), "landing_page");
    EXPECT_EQ(c.breakpoint(), "sm");
    EXPECT_EQ(c.data(), TemplateData::fromJson(editor->page()->defaults.json()));
    EXPECT_EQ(c.baseline(), c.data());
    EXPECT_EQ(c.aiCodegenDefaultProductId(), std::optional<std::string>("p4800"));
    EXPECT_FALSE(c.documentAiPrefillComposerAttachments());
    EXPECT_FALSE(c.schemaReadonly());
    // No current store: only the product, under the fallback label.
    ASSERT_TRUE(c.documentAiComposerAttachmentSuggestions());
    EXPECT_EQ(*c.documentAiComposerAttachmentSuggestions(),
              (std::vector<Json>{parse(R"({"type":"product","value":"p4800","label":"This page's product"})")}));
    EXPECT_EQ(template_doc::TemplateEditorScope::of(find<TemplateEditorView>(QStringLiteral("templateEditorView"))),
              editor->controller());
    EXPECT_EQ(find<QPushButton>(QStringLiteral("templateEditorPreview")), nullptr);
    EXPECT_NE(find<QPushButton>(QStringLiteral("templateEditorReset")), nullptr);
}

TEST_F(LandingEditorTest, RouteDataOpensWithoutAPageRequestAndCarriesThePrefillFlag)
{
    chooseStore("s11");
    const ProductLandingPage page = fetched("lp6200");
    struct Case final {
        std::any extra;
        bool prefill;
    };
    const Case cases[] = {
        {ProductLandingPageEditorLaunch{page, true}, true},
        {page, false},
    };
    for (const Case& c : cases) {
        server().clearLog();
        auto* editor = openEditor(QStringLiteral("lp6200"), c.extra);
        ASSERT_NE(editor->controller(), nullptr);
        EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /api/template/schema", "GET /api/template/defaults"}));
        EXPECT_EQ(editor->controller()->documentAiPrefillComposerAttachments(), c.prefill);
        // The current store comes first, then the product.
        EXPECT_EQ(*editor->controller()->documentAiComposerAttachmentSuggestions(),
                  (std::vector<Json>{parse(R"({"type":"store","value":"s11","label":"Maison Amel"})"),
                                     parse(R"({"type":"product","value":"p4800","label":"This page's product"})")}));
    }
    // With a store the bar offers Preview: the store's public address + "/plp/" + the id.
    click(find<QPushButton>(QStringLiteral("templateEditorPreview")));
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0].toString(),
              QStringLiteral("https://maison-amel.") + QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size()))
                  + QStringLiteral("/plp/lp6200"));
}

TEST_F(LandingEditorTest, ChoosesThePagesOwnSchemaOnlyWhenItHasContent)
{
    const ProductLandingPage page = fetched("lp6200");
    struct Case final {
        const char* schema;
        std::string pageId;
        std::string breakpoint;
    };
    const Case cases[] = {
        {"{}", "landing_page", "sm"},  // empty: the service's
        {R"({"pages":{"promo":{"layout":{"md":[],"sm":[]}}}})", "promo", "md"},
        {R"({"pages":{"landing_page":{}}})", "landing_page", "sm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        const ProductLandingPage own = page.copyWith([&](ProductLandingPage& p) { p.schema = JsonMap(parse(c.schema)); });
        auto* editor = openEditor(QStringLiteral("lp6200"), own);
        ASSERT_NE(editor->controller(), nullptr);
        EXPECT_EQ(editor->controller()->currentPageId(), c.pageId);
        EXPECT_EQ(editor->controller()->breakpoint(), c.breakpoint);
    }
}

TEST_F(LandingEditorTest, TheCanvasShowsThePagesSectionsAndTheirDropPlaces)
{
    using canvas::ItemKind;
    using canvas_testing::childrenOf;
    using canvas_testing::firstOf;
    const ProductLandingPage lp6200 = fetched("lp6200");
    const ProductLandingPage empty = lp6200.copyWith([](ProductLandingPage& p) {
        p.schema.reset();
        p.defaults = emptyLandingPageDefaults();  // what the wizard's Empty start creates
    });
    struct Shown final {
        int layout;
        std::string section;
        QString title;
        std::size_t roots;  // 0: the empty section's one drop place
    };
    struct Case final {
        const char* name;
        QString pageId;
        std::any extra;  // none: opened by address
        std::vector<Shown> sections;
    };
    const Case cases[] = {
        {"the Empty start on the template host's schema", QStringLiteral("lp6200"), empty, {{0, "main", "Main", 3}}},
        {"lp1 on its own schema", QStringLiteral("lp1"), {}, {{0, "main", "Main", 5}, {1, "reviews", "Reviews", 0}}},
        // A schema page without sections or layout: the document's sections, never a blank canvas.
        {"a schema page without sections", QStringLiteral("lp6200"),
         empty.copyWith([](ProductLandingPage& p) { p.schema = JsonMap(parse(R"({"pages":{"landing_page":{"name":"LP"}}})")); }),
         {{0, "main", "main", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* editor = openEditor(c.pageId, c.extra);
        ASSERT_NE(editor->controller(), nullptr) << editor->errorText().value_or(QString()).toStdString();
        EXPECT_EQ(editor->controller()->currentPageId(), "landing_page");
        const EditorViewport* canvas = find<TemplateEditorView>(QStringLiteral("templateEditorView"))->viewport();
        EXPECT_EQ(canvas->model().sections().size(), c.sections.size());
        for (const Shown& shown : c.sections) {
            SCOPED_TRACE(shown.section);
            const canvas::Item* section = canvas->section(shown.layout, shown.section);
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(section->title, shown.title);
            EXPECT_FALSE(section->rect.isEmpty());
            EXPECT_EQ(childrenOf(*section, ItemKind::root).size(), shown.roots);
            if (shown.roots) {
                EXPECT_EQ(childrenOf(*section, ItemKind::sectionGap).size(), 1u);
                ASSERT_NE(firstOf(*section, ItemKind::sectionEnd), nullptr);
                EXPECT_EQ(firstOf(*section, ItemKind::sectionEnd)->drop.sectionInsertIndex, int(shown.roots));
            } else {
                EXPECT_NE(firstOf(*section, ItemKind::sectionEmpty), nullptr);
            }
        }
        EXPECT_EQ(find<QWidget>(QStringLiteral("templateEditorNoPageSchema")), nullptr);
    }
}

TEST(LandingEditorRules, PageAndBreakpointChoice)
{
    struct Case final {
        const char* schema;
        const char* document;
        std::string pageId;
        std::string breakpoint;
    };
    const Case cases[] = {
        // No landing_page in the schema, the document's first page is known: that page.
        {R"({"pages":{"home":{"layout":{"lg":[]}},"shop":{"layout":{"md":[],"sm":[]}}}})",
         R"({"pages":{"x":{"sections":{}},"shop":{"sections":{}}}})", "shop", "md"},
        // Every document page unknown: landing_page when the schema has it...
        {R"({"pages":{"home":{},"landing_page":{"layout":{"lg":[]}}}})", R"({"pages":{"x":{"sections":{}}}})", "landing_page", "lg"},
        // ...else the schema's first page.
        {R"({"pages":{"home":{"layout":{"md":[]}},"shop":{}}})", R"({"pages":{"x":{"sections":{}}}})", "home", "md"},
        // A known document page beats landing_page.
        {R"({"pages":{"landing_page":{},"home":{"layout":{"xl":[]}}}})", R"({"pages":{"home":{"sections":{}}}})", "home", "xl"},
        // A schema without pages, a page without layout keys: "sm".
        {"{}", R"({"pages":{"a":{"sections":{}}}})", "landing_page", "sm"},
        {R"({"pages":{"landing_page":{"layout":{}}}})", R"({"pages":{}})", "landing_page", "sm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schema) + " / " + c.document);
        const TemplateSchema schema = TemplateSchema::fromMap(parse(c.schema));
        const std::string pageId = rules::chooseEditorPageId(schema, TemplateData::fromJson(parse(c.document)));
        EXPECT_EQ(pageId, c.pageId);
        EXPECT_EQ(rules::chooseEditorBreakpoint(schema, pageId), c.breakpoint);
    }
}

TEST(LandingEditorRules, AttachmentSuggestionsAndRouteData)
{
    ProductLandingPage page{.productId = "p7"};
    Store store;
    store.id = "s1";
    struct Case final {
        std::optional<std::string> storeName;  // none: no current store
        std::optional<std::string> productName;  // none: no embedded product
        std::vector<Json> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {parse(R"({"type":"product","value":"p7","label":"Fallback"})")}},
        {" Nour ", " Caftan ",
         {parse(R"({"type":"store","value":"s1","label":"Nour"})"), parse(R"({"type":"product","value":"p7","label":"Caftan"})")}},
        {"  ", "  ",
         {parse(R"({"type":"store","value":"s1"})"), parse(R"({"type":"product","value":"p7","label":"Fallback"})")}},
    };
    for (const Case& c : cases) {
        if (c.productName) {
            Product product;
            product.name = *c.productName;
            page.product = product;
        } else {
            page.product.reset();
        }
        std::optional<Store> current;
        if (c.storeName) {
            store.name = *c.storeName;
            current = store;
        }
        const auto got = rules::productLandingDocumentComposerAttachmentMaps(page, QStringLiteral("Fallback"), current);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].dump(), c.expected[i].dump());  // written form: key order and absent label count
    }

    page.id = "lp1";
    EXPECT_TRUE(rules::editorRouteData(ProductLandingPageEditorLaunch{page, true}).prefill);
    EXPECT_EQ(rules::editorRouteData(page).page->id, "lp1");
    EXPECT_FALSE(rules::editorRouteData(page).prefill);
    for (const std::any& other : {std::any(), std::any(42), std::any(QStringLiteral("lp1"))}) {
        EXPECT_FALSE(rules::editorRouteData(other).page);
        EXPECT_FALSE(rules::editorRouteData(other).prefill);
    }
}

TEST_F(LandingEditorTest, SaveSendsOnlyTheEditedDocument)
{
    // A page with a schema of its own: it is not written back.
    const ProductLandingPage page = fetched("lp6200").copyWith([](ProductLandingPage& p) {
        p.schema = JsonMap(parse(R"({"pages":{"landing_page":{"layout":{"sm":[]}}},"propsSchema":{"primaryColor":{"type":"color"}}})"));
    });
    auto* editor = openEditor(QStringLiteral("lp6200"), page);
    ASSERT_NE(editor->controller(), nullptr);
    editor->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([] { return !server().requests("PUT", "/product_landing_pages/lp6200").empty(); }));
    const LoggedRequest put = server().requests("PUT", "/product_landing_pages/lp6200").front();
    const ordered_json expected = {{"defaults", editor->controller()->data().toJson().value()}};
    EXPECT_EQ(put.json().dump(), expected.dump());
    EXPECT_EQ(put.json()["defaults"]["props"]["primaryColor"], "#000000");
    ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Saved"); })) << snackText().toStdString();
    EXPECT_FALSE(editor->hasUnsavedEdits());
    // The stored page kept its name and (absent) schema.
    const auto stored = server().find("product_landing_pages", "lp6200");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["name"], page.name);
    EXPECT_TRUE((*stored)["schema"].is_null());
}

// A teammate saved the page while it was open here: the save lays what was
// edited here over the page as the server holds it, so a node the teammate
// changed, one added and a theme value stay.
TEST_F(LandingEditorTest, SaveKeepsWhatATeammateWroteToThePageMeanwhile)
{
    auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
    ASSERT_NE(editor->controller(), nullptr);
    editor->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    ordered_json stored = server().item("product_landing_pages", "lp6200");
    ordered_json& page = stored["defaults"]["pages"]["landing_page"]["sections"];
    page["main"]["components"][4]["props"]["size"] = 40;
    page["footer"]["components"].push_back({{"type", "text"}, {"instanceId", "text_team"}, {"props", {{"text", "Hi"}}}});
    stored["defaults"]["props"]["fontFamily"] = "Cairo";
    server().put("product_landing_pages", stored);

    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([] { return !server().requests("PUT", "/product_landing_pages/lp6200").empty(); }));
    const ordered_json sent = server().requests("PUT", "/product_landing_pages/lp6200").front().json()["defaults"];
    EXPECT_EQ(sent["props"]["primaryColor"], "#000000");
    EXPECT_EQ(sent["props"]["fontFamily"], "Cairo");
    const ordered_json& sections = sent["pages"]["landing_page"]["sections"];
    EXPECT_EQ(sections["main"]["components"][4]["props"]["size"], 40);
    ASSERT_EQ(sections["footer"]["components"].size(), 1u);
    EXPECT_EQ(sections["footer"]["components"][0]["instanceId"], "text_team");
    ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Saved"); })) << snackText().toStdString();
}

// A save answered with what a teammate wrote meanwhile shows it: the editor
// takes the page written, with what was typed while the save was on its way
// laid over it, and builds its next save on it. The parameter: the colour
// typed while the save was out, if any.
class LandingEditorSavedTest : public LandingEditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LandingEditorSavedTest, ASavedEditorShowsWhatATeammateWroteMeanwhileUnderWhatWasTypedSince)
{
    const std::string typedWhileSaving = GetParam();
    const std::string colour = typedWhileSaving.empty() ? "#000000" : typedWhileSaving;
    auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
    ASSERT_NE(editor->controller(), nullptr);
    editor->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    ordered_json stored = server().item("product_landing_pages", "lp6200");
    stored["defaults"]["props"]["fontFamily"] = "Cairo";
    stored["defaults"]["pages"]["landing_page"]["sections"]["main"]["components"][4]["props"]["size"] = 40;
    server().put("product_landing_pages", stored);
    selvo::testing::AnswerGate gate;
    server().route("PUT", "/product_landing_pages/lp6200", gate.holdThenPass());
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([] { return !server().requests("PUT", "/product_landing_pages/lp6200").empty(); }, 8000));
    if (!typedWhileSaving.empty())
        editor->controller()->updateThemeProperty("primaryColor", Json(typedWhileSaving));
    gate.open();
    ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Saved"); }, 8000)) << snackText().toStdString();
    const auto shown = [&] { return *editor->controller()->data().toJson(); };
    EXPECT_TRUE(waitFor([&] { return shown()["props"]["fontFamily"] == "Cairo"; }, 8000)) << shown()["props"].dump();
    EXPECT_EQ(shown()["pages"]["landing_page"]["sections"]["main"]["components"][4]["props"]["size"], 40);
    EXPECT_EQ(shown()["props"]["primaryColor"], colour);

    // The next save sends what changed since the answer, over what the page holds then.
    stored = server().item("product_landing_pages", "lp6200");
    stored["defaults"]["props"]["fontFamily"] = "Tajawal";
    server().put("product_landing_pages", stored);
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([] { return !server().requests("PUT", "/product_landing_pages/lp6200").empty(); }, 8000));
    const ordered_json sent = server().requests("PUT", "/product_landing_pages/lp6200").front().json()["defaults"];
    EXPECT_EQ(sent["props"]["fontFamily"], "Tajawal");
    EXPECT_EQ(sent["props"]["primaryColor"], colour);
}

INSTANTIATE_TEST_SUITE_P(TypedSince, LandingEditorSavedTest, ::testing::Values("", "#222222"));

// The page written elsewhere (another screen, a teammate through the hub)
// while the editor is open: an editor with nothing changed shows it; one with
// changes keeps them, and its save lays them over the page.
TEST_F(LandingEditorTest, AnUntouchedEditorShowsThePageWrittenElsewhere)
{
    auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
    ASSERT_NE(editor->controller(), nullptr);
    ordered_json document = server().item("product_landing_pages", "lp6200")["defaults"];
    const auto writeElsewhere = [&](const char* font) {
        document["props"]["fontFamily"] = font;
        const ProductLandingPageUpdate update{.defaults = JsonMap(Json::parse(document.dump()))};
        selvo::testing::runTask(sv.productLandingPages.update(update, QStringLiteral("lp6200")));
    };
    writeElsewhere("Cairo");
    ASSERT_TRUE(waitFor([&] { return editor->controller()->data().props["fontFamily"] == Json("Cairo"); }));
    EXPECT_FALSE(editor->controller()->isDirty());

    editor->controller()->updateThemeProperty("primaryColor", Json("#000000"));
    writeElsewhere("Tajawal");
    settle();
    EXPECT_EQ(editor->controller()->data().props["fontFamily"], Json("Cairo"));
    EXPECT_EQ(editor->controller()->data().props["primaryColor"], Json("#000000"));
}

// A refusal is told in the server's words, else the kit's, never a status line.
TEST_F(LandingEditorTest, AFailedSaveKeepsTheEditedDocument)
{
    const std::pair<ordered_json, QString> cases[] = {
        {{{"message", "boom"}}, QStringLiteral("Failed to save: boom")},
        {ordered_json::object(), QStringLiteral("Failed to save: Something went wrong, please try again.")},
    };
    for (const auto& [body, told] : cases) {
        SCOPED_TRACE(told.toStdString());
        server().script("PUT", "/product_landing_pages/lp6200", Answer::json(500, body), 1);
        auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
        EXPECT_FALSE(editor->hasUnsavedEdits());
        editor->controller()->updateThemeProperty("fontFamily", Json("Noto"));
        EXPECT_TRUE(editor->hasUnsavedEdits());
        click(find<QPushButton>(QStringLiteral("templateEditorSave")));
        ASSERT_TRUE(waitFor([&] { return snackText() == told; })) << snackText().toStdString();
        EXPECT_EQ(editor->controller()->data().props["fontFamily"], Json("Noto"));
        EXPECT_TRUE(editor->hasUnsavedEdits());
        EXPECT_NE(find<TemplateEditorView>(QStringLiteral("templateEditorView")), nullptr);
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("templateEditorSave"))->isEnabled());
        while (scope->snackBars()->current()) {
            scope->snackBars()->current()->startExit();
            advance(400);
        }
    }
}

// A teammate deleted the node edited here meanwhile: the save sends nothing and
// says so, and the editor keeps the edit.
TEST_F(LandingEditorTest, AnEditToANodeDeletedMeanwhileIsRefusedAndKept)
{
    auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
    ASSERT_NE(editor->controller(), nullptr);
    editor->controller()->selectComponent(0, "main", 4);
    editor->controller()->updateComponentProperty("size", Json(24));
    const auto space = [&] {
        const ordered_json document = *editor->controller()->data().toJson();
        const ordered_json& nodes = document["pages"]["landing_page"]["sections"]["main"]["components"];
        return nodes.size() > 4 ? nodes[4] : ordered_json();
    };
    ASSERT_EQ(space()["instanceId"], "space_6200");
    ASSERT_EQ(space()["props"]["size"], 24);
    ordered_json stored = server().item("product_landing_pages", "lp6200");
    stored["defaults"]["pages"]["landing_page"]["sections"]["main"]["components"].erase(4);
    server().put("product_landing_pages", stored);

    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([&] {
        return snackText().startsWith(QStringLiteral("A component, section or page you changed was deleted elsewhere"));
    })) << snackText().toStdString();
    EXPECT_TRUE(server().requests("PUT", "/product_landing_pages/lp6200").empty());
    EXPECT_EQ(space()["props"]["size"], 24);
}

// A save answered after the merchant left the editor tells how it ended over
// the window: saved, or refused with its reason.
TEST_F(LandingEditorTest, ASaveAnsweredAfterTheEditorWasLeftIsTold)
{
    struct Case {
        const char* name;
        std::optional<Answer> answer;  // none: the stand-in's own
        QString told;
    };
    const Case cases[] = {
        {"saved", std::nullopt, QStringLiteral("Saved")},
        {"refused", Answer::json(500, {{"message", "boom"}}), QStringLiteral("Failed to save: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
        ASSERT_NE(editor->controller(), nullptr);
        editor->controller()->updateThemeProperty("fontFamily", Json("Noto"));
        selvo::testing::AnswerGate gate;
        server().route("PUT", "/product_landing_pages/lp6200", gate.holdThenAnswer(c.answer));
        click(find<QPushButton>(QStringLiteral("templateEditorSave")));
        ASSERT_TRUE(waitFor([] { return server().requests("PUT", "/product_landing_pages/lp6200").size() == 1; }));
        delete screen.data();  // the router let it go
        settle();
        gate.open();
        ASSERT_TRUE(waitFor([&] { return snackText().startsWith(c.told); })) << snackText().toStdString();
        for (int i = 0; i < 5 && scope->snackBars()->current(); ++i) {
            scope->snackBars()->current()->startExit();
            advance(400);
        }
        server().clearLog();
    }
}

TEST_F(LandingEditorTest, APendingPlaceholderBlocksSaving)
{
    const ProductLandingPage page = fetched("lp6200");
    // Pending by its status, or by a start time without status.
    for (const char* props : {R"({"_selvoAiStatus":"pending"})", R"({"_selvoAiStartedAt":"2026-01-01T10:00:00Z"})"}) {
        SCOPED_TRACE(props);
        const Json pending = parse((std::string(R"({"pages":{"landing_page":{"sections":{"main":{"components":[
            {"type":"selvo_ai_placeholder","instanceId":"a","props":)") + props + "}]}}}}}").c_str());
        auto* editor = openEditor(QStringLiteral("lp6200"),
                                  page.copyWith([&](ProductLandingPage& p) { p.defaults = JsonMap(pending); }));
        ASSERT_NE(editor->controller(), nullptr);
        click(find<QPushButton>(QStringLiteral("templateEditorSave")));
        ASSERT_TRUE(waitFor([&] {
            return snackText() == QStringLiteral("Wait for AI generation to finish or remove the placeholder before saving.");
        })) << snackText().toStdString();
        settle();
        EXPECT_TRUE(server().requests("PUT", "/product_landing_pages/lp6200").empty());
    }
}

TEST_F(LandingEditorTest, ResetAsksThenPutsTheBaselineBack)
{
    auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
    editor->controller()->updateThemeProperty("primaryColor", Json("#FFFFFF"));
    click(find<QPushButton>(QStringLiteral("templateEditorReset")));
    advance(300);
    click(find<QPushButton>(QStringLiteral("templateEditorResetCancel")));
    advance(300);
    EXPECT_TRUE(editor->controller()->isDirty());
    click(find<QPushButton>(QStringLiteral("templateEditorReset")));
    advance(300);
    click(find<QPushButton>(QStringLiteral("templateEditorResetConfirm")));
    advance(300);
    EXPECT_FALSE(editor->controller()->isDirty());
    EXPECT_EQ(snackText(), QStringLiteral("Template reset to defaults"));
    EXPECT_TRUE(server().requests("PUT", "/product_landing_pages/lp6200").empty());
}

TEST_F(LandingEditorTest, FailuresShowTheErrorScreenAndBackPops)
{
    struct Case final {
        const char* name;
        std::function<void()> arrange;
        std::string pageId;
        QString errorStart;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"missing page", [] {}, "nope", QString(), {"GET /api/v1/product_landing_pages/nope"}},
        {"template host down",
         [] { selvo::testing::setTemplateHostAnswer(server(), "schema", Answer::json(503, {{"message", "down"}})); },
         "lp6200", QStringLiteral("Something went wrong, please try again."),
         {"GET /api/v1/product_landing_pages/lp6200", "GET /api/template/schema"}},
        {"unreadable document",
         [] {
             auto page = server().item("product_landing_pages", "lp6200");
             page["defaults"] = {{"pages", {{"landing_page", 3}}}};
             server().put("product_landing_pages", page);
         },
         "lp6200", QStringLiteral("Something went wrong, please try again."),
         {"GET /api/v1/product_landing_pages/lp6200", "GET /api/template/schema", "GET /api/template/defaults"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        c.arrange();
        server().clearLog();
        const int pops = navigation->pops;
        auto* editor = openEditor(QString::fromStdString(c.pageId));
        ASSERT_TRUE(editor->errorText());
        EXPECT_EQ(editor->controller(), nullptr);
        EXPECT_TRUE(editor->errorText()->startsWith(c.errorStart)) << editor->errorText()->toStdString();
        EXPECT_EQ(requestLines(), c.requests);
        EXPECT_EQ(find<QLabel>(QStringLiteral("landingEditorTitle"))->text(), QStringLiteral("Error"));
        EXPECT_EQ(find<QToolButton>(QStringLiteral("landingEditorBackArrow"))->toolTip(), QStringLiteral("Back"));
        EXPECT_EQ(find<QLabel>(QStringLiteral("landingEditorErrorText"))->text(), *editor->errorText());
        // The program's own texts never show; the kit's words follow a language switch.
        EXPECT_FALSE(editor->errorText()->contains(QStringLiteral("HTTP"))) << editor->errorText()->toStdString();
        if (!c.errorStart.isEmpty()) {
            selvo::testing::runTask(scope->setLanguage(Language::fr));
            settle();
            EXPECT_EQ(find<QLabel>(QStringLiteral("landingEditorErrorText"))->text(), QStringLiteral("Une erreur s'est produite, veuillez réessayer."));
            selvo::testing::runTask(scope->setLanguage(Language::en));
            settle();
        }
        click(find<QPushButton>(QStringLiteral("landingEditorBack")));
        click(find<QToolButton>(QStringLiteral("landingEditorBackArrow")));
        EXPECT_EQ(navigation->pops, pops + 2);
        selvo::testing::setTemplateHostAnswer(server(), "schema", std::nullopt);
    }
}

TEST_F(LandingEditorTest, ScreensInEachLanguage)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        const QString code = codeOf(language);
        openScreen(1280, 720, language);
        chooseStore("s11");
        // Loading: the template host answers late.
        Answer slow = Answer::json(200, ordered_json::object());
        slow.delay = std::chrono::milliseconds(1500);
        selvo::testing::setTemplateHostAnswer(server(), "schema", slow);
        auto* loading = show(static_cast<ProductLandingPageEditorScreen*>(createProductLandingPageEditorScreen(
            QStringLiteral("lp6200"), fetched("lp6200"), QString::fromStdString(server().origin()), sdkLandingEditorCalls(),
            nullptr)));
        const QString loadingTitle = language == Language::ar   ? QStringLiteral("جاري التحميل...")
                                     : language == Language::fr ? QStringLiteral("Chargement...")
                                                                : QStringLiteral("Loading...");
        EXPECT_EQ(find<QLabel>(QStringLiteral("landingEditorTitle"))->text(), loadingTitle);
        shoot(QStringLiteral("landing_editor_loading_") + code);
        ASSERT_TRUE(waitFor([&] { return loading->controller() != nullptr; }, 5000));
        selvo::testing::setTemplateHostAnswer(server(), "schema", std::nullopt);

        auto* editor = openEditor(QStringLiteral("lp6200"), fetched("lp6200"));
        ASSERT_NE(editor->controller(), nullptr);
        EXPECT_EQ(find<QPushButton>(QStringLiteral("templateEditorSave"))->text().isEmpty(), false);
        shoot(QStringLiteral("landing_editor_editor_") + code);
        click(find<QPushButton>(QStringLiteral("templateEditorReset")));
        shoot(QStringLiteral("landing_editor_reset_") + code);
        click(find<QPushButton>(QStringLiteral("templateEditorResetCancel")));
        advance(300);

        (void)openEditor(QStringLiteral("nope"));
        shoot(QStringLiteral("landing_editor_error_") + code);
    }
}

}  // namespace
}  // namespace selvo::ui
