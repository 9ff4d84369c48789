#include "selvo_deroruda/src/storefront/code_editor/template_json/full_json_apply.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/storefront/template_doc/ai_placeholder.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <memory>

namespace selvo::template_json {
namespace {

using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorOptions;
using template_doc::TemplateSchema;

const char* kSchema = R"({"components":{"hero":{"name":"Hero","propsSchema":{}}},
  "pages":{"home":{"layout":{"sm":[{"children":["main"]}],"md":[{"children":["main"]}]},"sections":{"main":{"name":"Main"}}},
           "blog":{"sections":{"main":{"name":"Main"}}}}})";
const char* kDocument = R"({"pages":{"home":{"sections":{"main":{"components":[{"type":"hero","instanceId":"h1"}]}}},
  "blog":{"sections":{"main":{"components":[]}}}},"props":{"color":"#fff"}})";

std::unique_ptr<TemplateEditorController> make(bool readonly, std::string breakpoint = "md", std::string page = "home")
{
    const Json raw = Json::parse(kSchema);
    const TemplateData data = TemplateData::fromJson(Json::parse(kDocument));
    return std::make_unique<TemplateEditorController>(
        std::move(breakpoint), std::move(page), data, data, raw, TemplateSchema::fromMap(raw),
        TemplateEditorOptions{.aiCodegenDefaultProductId = "p4800",
                              .documentAiPrefillComposerAttachments = true,
                              .schemaReadonly = readonly});
}

const i18n::TranslationsTemplateEditorAr& texts()
{
    static i18n::TranslationProvider* provider = [] {
        auto* english = new i18n::TranslationProvider();
        selvo::testing::runTask(english->setLocale(i18n::AppLocale::en));
        return english;
    }();
    return provider->current().templateEditor();
}

TEST(FullJsonApply, RefusalsInTheirOrder)
{
    struct Case {
        const char* name;
        bool readonly;
        const char* schema;
        const char* document;
        std::optional<FullJsonApplyFailure> failure;
        const char* message;  // the start of the English message
    };
    const Case cases[] = {
        {"schema not JSON", false, "{", kDocument, FullJsonApplyFailure::invalidJson, "Could not apply: "},
        {"document not JSON, read-only schema", true, "{", "{\"pages\":", FullJsonApplyFailure::invalidJson, "Could not apply: "},
        {"editable schema is a list, before the document is read", false, "[]", "[]", FullJsonApplyFailure::schemaNotObject,
         "Schema must be a JSON object at the root."},
        {"read-only schema may be anything, the document may not", true, "[]", "[1]", FullJsonApplyFailure::dataNotObject,
         "Data must be a JSON object at the root."},
        {"document without pages", false, kSchema, R"({"pages":{}})", FullJsonApplyFailure::unreadable,
         "Could not apply: the document has no page"},
        {"document of the wrong shape", false, kSchema, R"({"pages":[]})", FullJsonApplyFailure::unreadable, "Could not apply: "},
        {"schema of the wrong shape", false, R"({"pages":{"p":{"layout":[]}}})", kDocument, FullJsonApplyFailure::unreadable,
         "Could not apply: "},
    };
    for (const Case& c : cases) {
        const auto current = make(c.readonly);
        const FullJsonApplyResult result = applyFullTemplateJson(*current, c.schema, c.document);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.failure, c.failure) << c.name;
        EXPECT_TRUE(result.message(texts()).startsWith(QString::fromUtf8(c.message))) << c.name << ": "
                                                                                       << result.message(texts()).toStdString();
    }
}

TEST(FullJsonApply, ReadOnlySchemaKeepsSchemaAndOptions)
{
    const auto current = make(true);
    const FullJsonApplyResult result = applyFullTemplateJson(
        *current, "{\"ignored\":true}",
        R"({"pages":{"blog":{"sections":{"main":{"components":[{"type":"hero","instanceId":"h9"}]}}}}})");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const TemplateEditorController& next = *result.controller;
    EXPECT_TRUE(next.schemaReadonly());
    EXPECT_EQ(next.rawSchema(), current->rawSchema());
    EXPECT_EQ(next.schema(), current->schema());
    EXPECT_EQ(next.currentPageId(), "blog");  // home is gone
    EXPECT_EQ(next.breakpoint(), "md");        // blog has no layout
    EXPECT_EQ(next.baseline(), current->baseline());
    EXPECT_EQ(next.options().aiCodegenDefaultProductId, std::optional<std::string>("p4800"));
    EXPECT_TRUE(next.options().documentAiPrefillComposerAttachments);
    EXPECT_EQ(result.message(texts()), "Template data updated (schema unchanged)");
}

TEST(FullJsonApply, EditableSchemaReplacesSchemaAndMovesTheBreakpoint)
{
    const auto current = make(false, "md");
    const char* schema = R"({"pages":{"home":{"layout":{"sm":[{"children":["main"]}],"lg":[{"children":["main"]}]},
                             "sections":{"main":{"name":"Main"}}}}})";
    const FullJsonApplyResult result = applyFullTemplateJson(*current, schema, kDocument);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_FALSE(result.controller->schemaReadonly());
    EXPECT_EQ(result.controller->rawSchema(), Json::parse(schema));
    EXPECT_EQ(result.controller->currentPageId(), "home");
    EXPECT_EQ(result.controller->breakpoint(), "sm");
    EXPECT_EQ(result.message(texts()), "Template schema and data updated");

    const struct {
        const char* layout;
        const char* breakpoint;
    } kept[] = {{R"({"md":[]})", "md"}, {R"({})", "md"}, {R"({"lg":[],"xl":[]})", "lg"}};
    for (const auto& k : kept) {
        const Json page = Json::parse(std::string(R"({"pages":{"home":{"layout":)") + k.layout + "}}}");
        EXPECT_EQ(keptBreakpoint(TemplateSchema::fromMap(page), "home", "md"), k.breakpoint) << k.layout;
    }
}

TEST(FullJsonApply, PendingPlaceholdersComeBackAsDrafts)
{
    const auto current = make(false);
    const char* document = R"({"pages":{"home":{"sections":{"main":{"components":[
        {"type":"selvo_ai_placeholder","instanceId":"ai1","props":{"_selvoAiStatus":"pending","_selvoAiPrompt":"p",
          "_selvoAiStartedAt":"2026-12-16T20:00:00Z"}},
        {"type":"box","instanceId":"b","slots":{"body":[{"type":"selvo_ai_placeholder","props":{"_selvoAiStartedAt":"t"}}]}}]}}}}})";
    const FullJsonApplyResult result = applyFullTemplateJson(*current, kSchema, document);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_FALSE(result.controller->documentHasPendingAiPlaceholder());
    const auto& nodes = result.controller->data().pages.at("home").sections.at("main").components;
    EXPECT_EQ(nodes[0].props.json()["_selvoAiStatus"], Json("draft"));
    EXPECT_EQ(nodes[0].props.json()["_selvoAiPrompt"], Json("p"));
    EXPECT_FALSE(nodes[0].props.json().contains("_selvoAiStartedAt"));
    EXPECT_EQ(nodes[1].slotChildren->at("body")[0].props.json()["_selvoAiStatus"], Json("draft"));
}

TEST(FullJsonApply, EditorTextsAreIndentedJson)
{
    const auto current = make(false);
    EXPECT_EQ(Json::parse(schemaEditorText(*current).toStdString()), current->rawSchema());
    EXPECT_TRUE(schemaEditorText(*current).startsWith("{\n  \""));
    EXPECT_EQ(TemplateData::fromJson(Json::parse(documentEditorText(*current).toStdString())), current->data());
    const TemplateData data = TemplateData::fromJson(Json::parse(kDocument));
    const TemplateEditorController bare("sm", "home", data, data, Json(), TemplateSchema::fromMap(Json::object()));
    EXPECT_EQ(schemaEditorText(bare), "{}");
}

}  // namespace
}  // namespace selvo::template_json
