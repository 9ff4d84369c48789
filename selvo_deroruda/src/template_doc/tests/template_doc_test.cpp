// The template document and schema readers, the AI placeholder check, the
// editor state holder and its scope.
#include "selvo_deroruda/src/template_doc/template_data.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/template_doc/template_schema.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace selvo::template_doc {
namespace {

TEST(TemplateData, KeepsTheDocumentAsWrittenAndListsPagesInOrder)
{
    // Unknown keys, member order and a real written as 1500.0 survive.
    const char* text = R"({"version":2,"pages":{"zeta":{"sections":{}},"alpha":{"x":1500.0}},"props":{"b":1,"a":2}})";
    const TemplateData data = TemplateData::fromJson(Json::parse(text));
    EXPECT_EQ(data.toJson().dump(), text);
    EXPECT_EQ(data.pageIds(), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_TRUE(data.hasPage("alpha"));
    EXPECT_FALSE(data.hasPage("home"));

    const TemplateData empty = TemplateData::fromJson(Json::object());
    EXPECT_TRUE(empty.pageIds().empty());
    EXPECT_EQ(empty.props(), Json::object());
    EXPECT_EQ(empty.withProp("bg", Json(3)).toJson().dump(), R"({"props":{"bg":3}})");
    EXPECT_EQ(data.withProp("b", Json(7)).props().dump(), R"({"b":7,"a":2})");
}

TEST(TemplateData, RefusesDocumentsThatAreNotObjectsWhereTheyMustBe)
{
    for (const char* bad : {"[]", "null", R"("x")", R"({"pages":[]})", R"({"pages":{"a":3}})", R"({"props":"x"})"})
        EXPECT_THROW((void)TemplateData::fromJson(Json::parse(bad)), std::runtime_error) << bad;
    for (const char* good : {R"({"pages":null,"props":null})", R"({"other":[1]})"})
        EXPECT_NO_THROW((void)TemplateData::fromJson(Json::parse(good))) << good;
}

TEST(TemplateData, OutlinesSectionsWithNestedChildrenAndSlots)
{
    const TemplateData data = TemplateData::fromJson(Json::parse(R"({"pages":{"p":{"sections":{
        "main":{"components":[
            {"type":"navbar","instanceId":"n1","title":null},
            {"type":"container","instanceId":"c1","title":"Box","children":[{"type":"image","instanceId":"i1"}],
             "slots":{"footer":[{"type":"text","instanceId":"t1"}]}},
            7]},
        "empty":{},
        "bad":3}}}})"));
    const auto sections = data.outline("p");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, "main");
    ASSERT_EQ(sections[0].components.size(), 2u);
    EXPECT_EQ(sections[0].components[0].title, "");
    const TemplateComponentNode& box = sections[0].components[1];
    EXPECT_EQ(box.title, "Box");
    ASSERT_EQ(box.children.size(), 2u);
    EXPECT_EQ(box.children[0].instanceId, "i1");
    EXPECT_EQ(box.children[1].instanceId, "t1");
    EXPECT_EQ(sections[1].id, "empty");
    EXPECT_TRUE(sections[1].components.empty());
    EXPECT_TRUE(data.outline("missing").empty());
}

TEST(TemplateData, FindsOnlyGeneratingAiPlaceholders)
{
    struct Case final {
        const char* component;
        bool pending;
    };
    const Case cases[] = {
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"generating"}})", true},
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"draft"}})", false},
        {R"({"type":"selvo_ai_placeholder","props":{}})", false},
        {R"({"type":"text","props":{"_selvoAiStatus":"generating"}})", false},
        // Nested in a container's children.
        {R"({"type":"container","children":[{"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"generating"}}]})", true},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"pages":{"p":{"sections":{"main":{"components":[)") + c.component + "]}}}}}";
        EXPECT_EQ(documentHasPendingAiPlaceholder(TemplateData::fromJson(Json::parse(text))), c.pending) << c.component;
    }
}

TEST(TemplateSchema, ReadsPagesAndBreakpointsInOrder)
{
    const TemplateSchema schema = TemplateSchema::fromMap(Json::parse(R"({"pages":{
        "landing_page":{"layout":{"md":[],"sm":[],"lg":[]}},
        "home":{},
        "blank":{"layout":null}},
        "propsSchema":{"bg":{"type":"color"}}})"));
    EXPECT_EQ(schema.pageIds(), (std::vector<std::string>{"landing_page", "home", "blank"}));
    EXPECT_EQ(schema.breakpoints("landing_page"), (std::vector<std::string>{"md", "sm", "lg"}));
    EXPECT_TRUE(schema.breakpoints("home").empty());
    EXPECT_TRUE(schema.breakpoints("nope").empty());
    EXPECT_EQ(schema.propsSchema().dump(), R"({"bg":{"type":"color"}})");
    EXPECT_TRUE(TemplateSchema::fromMap(Json::object()).pageIds().empty());
    for (const char* bad : {"[]", R"({"pages":[]})", R"({"pages":{"a":1}})", R"({"pages":{"a":{"layout":[]}}})"})
        EXPECT_THROW((void)TemplateSchema::fromMap(Json::parse(bad)), std::runtime_error) << bad;
}

TEST(TemplateEditorController, ReplacingTheDocumentKeepsAKnownPageAndTellsItsViews)
{
    const TemplateSchema schema = TemplateSchema::fromMap(Json::parse(R"({"pages":{"landing_page":{}}})"));
    const TemplateData start = TemplateData::fromJson(Json::parse(R"({"pages":{"custom":{}}})"));
    TemplateEditorController controller("sm", "custom", start, start, Json::object(), schema);
    QSignalSpy replaced(&controller, &TemplateEditorController::dataReplaced);
    QSignalSpy changed(&controller, &TemplateEditorController::changed);

    controller.setThemeProp("bg", Json(1));
    EXPECT_TRUE(controller.isDirty());
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(changed.count(), 1);

    // A document without the shown page, which the schema lacks too: its first page.
    controller.updateData(TemplateData::fromJson(Json::parse(R"({"pages":{"a":{},"b":{}}})")));
    EXPECT_EQ(controller.pageId(), "a");
    EXPECT_EQ(replaced.count(), 1);
    // A page the schema knows stays even when the document lacks it.
    controller.setPageId("landing_page");
    controller.updateData(start);
    EXPECT_EQ(controller.pageId(), "landing_page");
    EXPECT_FALSE(controller.isDirty());
}

TEST(TemplateEditorScope, IsFoundFromBelowItsHostOnly)
{
    QObject host;
    auto* child = new QObject(&host);
    auto* grandChild = new QObject(child);
    QObject outside;
    auto controller = std::make_unique<TemplateEditorController>("sm", "p", TemplateData(), TemplateData(),
                                                                 Json::object(), TemplateSchema());
    TemplateEditorScope::install(&host, controller.get());
    EXPECT_EQ(TemplateEditorScope::of(grandChild), controller.get());
    EXPECT_EQ(TemplateEditorScope::of(&host), controller.get());
    EXPECT_EQ(TemplateEditorScope::of(&outside), nullptr);
    controller.reset();
    EXPECT_EQ(TemplateEditorScope::of(grandChild), nullptr);
}

}  // namespace
}  // namespace selvo::template_doc
