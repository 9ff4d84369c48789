// The editor state holder (selection, page and breakpoint, document
// replacement, property and theme edits) and its scope.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"

#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace selvo::template_doc {
namespace {

Json controllerJson(std::string_view text) { return Json::parse(text); }

const char* kSchema = R"({"pages":{
    "home":{"layout":{"sm":[{"children":["hero","main"]}],"lg":[{"children":["main"]}]},
            "sections":{"hero":{"name":"  Hero  "},"main":{"name":" "}}},
    "shop":{"layout":{"md":[{"children":["grid"]},{"children":["list"]}]},"sections":{"grid":{"name":"Grid"}}},
    "blog":{}},
  "components":{"text":{"propsSchema":{"size":{"type":"number","default":14,"tool":{"type":"slider","max":40}},
                                       "label":{"default":null},"items":{"type":"array","items":{"type":"string"}}}}},
  "sharedComponentsPropsSchema":{"responsive":{"type":"object"}}})";

const char* kDocument = R"({"pages":{
    "home":{"sections":{
        "main":{"components":[
            {"type":"text","instanceId":"t1","props":{"size":3}},
            {"type":"grid","instanceId":"g1","children":[{"type":"text","instanceId":"t2"},
                {"type":"custom","instanceId":"c2","props":{"code":"<i/>","slotsLayout":{"sm":{"type":"row","children":["a"]}}}}]},
            {"type":"custom","instanceId":"c1","code":"<b/>","props":{"code":"old","propsSchema":{"p":{}},
                "slotsLayout":{"sm":{"type":"row","children":["s"]}},"keep":1},
             "slots":{"s":[{"type":"custom","instanceId":"c3","props":{"code":"<s/>"}}]}},
            {"type":"reference","instanceId":"r1","refId":"lib","props":{}}]},
        "hero":{"components":[{"type":"text","instanceId":"h1"}]}}},
    "shop":{"sections":{"grid":{"components":[]}}}},
  "props":{"primaryColor":"#000"}})";

class Controller : public ::testing::Test {
public:
    std::unique_ptr<TemplateEditorController> make(const char* document = kDocument, const char* schema = kSchema)
    {
        const TemplateData data = TemplateData::fromJson(controllerJson(document));
        return std::make_unique<TemplateEditorController>("sm", "home", data, data, controllerJson(schema),
                                                          TemplateSchema::fromMap(controllerJson(schema)));
    }
    static const TemplateComponent& root(const TemplateEditorController& c, int index, const char* section = "main")
    {
        return c.data().pages.at(c.currentPageId()).sections.at(section).components[std::size_t(index)];
    }
};

TEST_F(Controller, NotifiesAsTheTableSays)
{
    auto c = make();
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    QSignalSpy replaced(c.get(), &TemplateEditorController::dataReplaced);
    c->selectComponent(0, "main", 0);
    c->selectComponent(0, "main", 0);
    EXPECT_EQ(changed.count(), 2);

    changed.clear();
    c->setPage("home");
    EXPECT_EQ(changed.count(), 0);
    c->setBreakpoint("xl");
    c->setBreakpoint("sm");
    EXPECT_EQ(changed.count(), 0);
    c->setBreakpoint("lg");
    EXPECT_EQ(changed.count(), 1);

    // "shop" lays out only "md": the breakpoint follows.
    changed.clear();
    c->setPage("shop");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(c->selection(), TemplateSelection{});
    EXPECT_EQ(c->breakpoint(), "md");
    c->setPage("home");
    EXPECT_EQ(c->breakpoint(), "sm");  // home has no "md": its first key
    c->setBreakpoint("lg");
    c->setPage("blog");  // no layout: kept
    EXPECT_EQ(c->breakpoint(), "lg");
    c->setPage("home");  // home has "lg": kept
    EXPECT_EQ(c->breakpoint(), "lg");

    changed.clear();
    c->selectSection(0, "main");
    c->updateData(controllerJson(R"({"pages":{"shop":{"sections":{}}}})"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(c->currentPageId(), "shop");
    EXPECT_EQ(c->selection(), TemplateSelection{});
}

// A document replaced while a node is selected (a save's answer with a
// teammate's write, a write shown from elsewhere): the selection follows the
// node by its instance id, so its fields stay open; gone, it goes too.
TEST_F(Controller, UpdateDataKeepsTheSelectionOnItsNode)
{
    using Sel = TemplateSelection;
    const Sel t1{.layout = 0, .section = "main", .component = 0};
    const Sel t2{.layout = 0, .section = "main", .component = 1, .childPath = std::vector<int>{0}};
    const Sel c3{.layout = 0, .section = "main", .component = 2,
                 .slotPath = std::vector<SlotPathSegment>{{.key = "s", .index = 0}}};
    const Sel mainSection{.layout = 0, .section = "main"};
    const std::string doc = kDocument;
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = doc;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string prepended = edited(R"("main":{"components":[)", R"("main":{"components":[{"type":"text","instanceId":"n0"},)");
    const struct {
        const char* name;
        Sel selected;
        std::string replacement;
        Sel expected;
    } cases[] = {
        {"root edited in place", t1, edited(R"("size":3)", R"("size":9)"), t1},
        {"root moved down", t1, prepended, {.layout = 0, .section = "main", .component = 1}},
        {"layout child moved with its root", t2, prepended,
         {.layout = 0, .section = "main", .component = 2, .childPath = std::vector<int>{0}}},
        {"slot child moved with its root", c3, prepended,
         {.layout = 0, .section = "main", .component = 3,
          .slotPath = std::vector<SlotPathSegment>{{.key = "s", .index = 0}}}},
        {"root deleted", t1, edited(R"({"type":"text","instanceId":"t1","props":{"size":3}},)", ""), {}},
        {"section kept", mainSection, prepended, mainSection},
        {"section gone", mainSection, R"({"pages":{"home":{"sections":{"hero":{"components":[]}}}}})", {}},
        {"page gone", t1, R"({"pages":{"shop":{"sections":{}}}})", {}},
    };
    for (const auto& c : cases) {
        auto controller = make();
        const Sel& at = c.selected;
        if (at.slotPath)
            controller->selectSlotChild(*at.layout, *at.section, *at.component, *at.slotPath);
        else if (at.childPath)
            controller->selectChildPath(*at.layout, *at.section, *at.component, *at.childPath);
        else if (at.component)
            controller->selectComponent(*at.layout, *at.section, *at.component);
        else
            controller->selectSection(*at.layout, *at.section);
        QSignalSpy changed(controller.get(), &TemplateEditorController::changed);
        controller->updateData(controllerJson(c.replacement));
        EXPECT_EQ(controller->selection(), c.expected) << c.name;
        EXPECT_EQ(changed.count(), 2) << c.name;
    }
}

TEST_F(Controller, UpdateDataRefusesADocumentWithoutPagesBeforeChangingAnything)
{
    auto c = make();
    c->selectComponent(0, "main", 1);
    const TemplateData before = c->data();
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    for (const char* bad : {R"({"pages":{}})", R"({"props":{}})", R"({"pages":{"a":{"sections":{"s":{"components":[{}]}}}}})"})
        EXPECT_THROW(c->updateData(controllerJson(bad)), JsonReadError) << bad;
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(c->data(), before);
    EXPECT_EQ(c->currentPageId(), "home");
    EXPECT_EQ(c->selection().component, 1);
}

TEST_F(Controller, ConstructionMigratesCustomFieldsOutsideSlotsOnly)
{
    auto c = make();
    const TemplateComponent& custom = root(*c, 2);
    EXPECT_EQ(custom.code, "<b/>");  // its own code wins over the prop
    EXPECT_EQ(custom.propsSchema->dump(), R"({"p":{}})");
    ASSERT_TRUE(custom.slotsLayout);
    EXPECT_EQ(custom.slotsLayout->at("sm").type, "row");
    EXPECT_EQ(custom.props.dump(), R"({"keep":1})");
    // A custom child of a layout node is migrated; one inside a slot is not.
    const TemplateComponent& child = root(*c, 1).children[1];
    EXPECT_EQ(child.code, "<i/>");
    EXPECT_TRUE(child.props.empty());
    EXPECT_FALSE(custom.slotChildren->at("s")[0].code);
    EXPECT_EQ(custom.slotChildren->at("s")[0].props.dump(), R"({"code":"<s/>"})");

    // A replaced document is taken as it is.
    c->updateData(controllerJson(kDocument));
    EXPECT_EQ(root(*c, 2).props["code"], Json("old"));
}

TEST_F(Controller, PropertyEditsOfTheSelectedNode)
{
    const struct {
        const char* name;
        int component;
        const char* key;
        std::optional<const char*> value;  // JSON; none removes
        const char* expected;  // the node's JSON members compared, as {"member": value}
    } cases[] = {
        {"reference keeps code", 3, "code", R"("x")", R"({"props":{},"code":null})"},
        {"built-in code is a prop", 0, "code", R"("x")", R"({"props":{"size":3,"code":"x"}})"},
        {"dotted key is one name", 0, "a.b", "1", R"({"props":{"size":3,"a.b":1}})"},
        {"none removes", 0, "size", std::nullopt, R"({"props":{}})"},
        // A prop named "title" (a hero's) is a prop: the node's own name stays.
        {"title is a prop", 0, "title", R"("Big sale")", R"({"props":{"size":3,"title":"Big sale"},"title":null})"},
        {"custom title is a prop", 2, "title", R"("Big sale")", R"({"props":{"keep":1,"title":"Big sale"}})"},
        {"default responsive is not stored", 0, "responsive", R"({"sm":true,"md":true,"lg":true,"xl":true})",
         R"({"props":{"size":3}})"},
        {"other responsive is stored", 0, "responsive", R"({"sm":true,"md":false,"lg":true,"xl":true})",
         R"({"props":{"size":3,"responsive":{"sm":true,"md":false,"lg":true,"xl":true}}})"},
        {"custom slots schema", 2, "slotsSchema", R"({"s":{"maxChildren":1}})", R"({"slotsSchema":{"s":{"maxChildren":1}}})"},
        {"custom code", 2, "code", R"("<u/>")", R"({"code":"<u/>","props":{"keep":1}})"},
        {"custom slots", 2, "slots", R"({"n":[{"type":"text"}],"bad":3})",
         R"({"slots":{"n":[{"type":"text","instanceId":null,"title":null,"code":null,"propsSchema":null,"slotsSchema":null,)"
         R"("slotsLayout":null,"props":{},"children":[],"slots":null,"refId":null,"refVersion":null}]}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = make();
        controller->selectComponent(0, "main", c.component);
        const TemplateData before = controller->data();
        QSignalSpy changed(controller.get(), &TemplateEditorController::changed);
        controller->updateComponentProperty(c.key, c.value ? std::optional(controllerJson(*c.value)) : std::nullopt);
        EXPECT_EQ(changed.count(), 1);
        const Json node = root(*controller, c.component).toJson();
        const Json expected = controllerJson(c.expected);
        for (auto it = expected->begin(); it != expected->end(); ++it)
            EXPECT_EQ(node[it.key()], Json(*it)) << it.key() << ": " << node[it.key()].dump();
        // Off the path everything is shared with the document before.
        const auto& was = before.pages.at("home").sections;
        const auto& now = controller->data().pages.at("home").sections;
        EXPECT_EQ(&now.at("hero").components.vector(), &was.at("hero").components.vector());
        EXPECT_EQ(&controller->data().pages.at("shop").sections.entries(), &before.pages.at("shop").sections.entries());
        const int sibling = c.component == 0 ? 1 : 0;
        EXPECT_EQ(&now.at("main").components[std::size_t(sibling)].children.vector(),
                  &was.at("main").components[std::size_t(sibling)].children.vector());
    }

    // A slot element that is not a node map leaves the document as it was.
    auto controller = make();
    controller->selectComponent(0, "main", 2);
    const TemplateData before = controller->data();
    EXPECT_THROW(controller->updateComponentProperty("slots", controllerJson(R"({"n":[1]})")), JsonReadError);
    EXPECT_EQ(controller->data(), before);
}

TEST_F(Controller, ChildAndSlotChildEdits)
{
    auto c = make();
    // A layout child: slotsSchema and slotsLayout stay props of a custom child.
    c->selectChildPath(0, "main", 1, {1});
    EXPECT_TRUE(c->selection().hasChild());
    EXPECT_EQ(c->selectedComponent()->instanceId, "c2");
    EXPECT_EQ(c->selectedParentComponent()->instanceId, "g1");
    c->updateChildProperty("slotsSchema", controllerJson(R"({"a":{}})"));
    c->updateComponentTitle("Box");
    EXPECT_EQ(root(*c, 1).children[1].props.dump(), R"({"slotsSchema":{"a":{}}})");
    EXPECT_EQ(root(*c, 1).children[1].title, "Box");
    c->updateChildProperty("title", Json("Big sale"));
    EXPECT_EQ(root(*c, 1).children[1].props.dump(), R"({"slotsSchema":{"a":{}},"title":"Big sale"})");
    EXPECT_EQ(root(*c, 1).children[1].title, "Box");
    c->updateComponentTitle("");
    EXPECT_EQ(root(*c, 1).children[1].title, std::nullopt);
    EXPECT_EQ(root(*c, 1).children[0], TemplateComponent::fromJson(controllerJson(R"({"type":"text","instanceId":"t2"})")));

    // A slot child through updateComponentProperty; a missing slot does nothing.
    c->selectSlotChild(0, "main", 2, {{"s", 0}});
    EXPECT_EQ(c->selectedParentComponent()->instanceId, "c1");
    c->updateComponentProperty("color", Json("red"));
    EXPECT_EQ(root(*c, 2).slotChildren->at("s")[0].props["color"], Json("red"));
    c->updateComponentTitle("Inner");
    EXPECT_EQ(root(*c, 2).slotChildren->at("s")[0].title, "Inner");
    EXPECT_EQ(root(*c, 2).title, std::nullopt);
    c->selectSlotChild(0, "main", 2, {{"nope", 0}});
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    const TemplateData before = c->data();
    c->updateComponentProperty("color", Json("blue"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(c->data(), before);
    EXPECT_FALSE(c->selectedComponent());

    // An empty slot path is no slot path: the root is selected.
    c->selectSlotChild(0, "main", 2, {});
    EXPECT_FALSE(c->selection().slotPath);
    EXPECT_FALSE(c->selection().hasChild());
    EXPECT_EQ(c->selectedComponent()->instanceId, "c1");
    EXPECT_EQ(c->selection().toString(),
              "TemplateSelection(layout: 0, section: main, component: 2, childPath: null, slotPath: null)");
}

TEST_F(Controller, ThemePropsCopyTargetsAndComponentDefaults)
{
    auto c = make();
    c->updateThemeProperty("fontFamily", Json("Noto"));
    c->updateThemeProperty("primaryColor", std::nullopt);
    EXPECT_EQ(c->data().props.dump(), R"({"fontFamily":"Noto"})");
    EXPECT_TRUE(c->isDirty());

    // "shop" has only "md" while the breakpoint is "sm"; names are trimmed, blank ones show the id.
    EXPECT_EQ(c->sectionTargetsForPage("shop"),
              (std::vector<SectionTarget>{{"Grid", 0, "grid"}, {"list", 1, "list"}}));
    EXPECT_EQ(c->sectionTargetsForPage("home"),
              (std::vector<SectionTarget>{{"Hero", 0, "hero"}, {"main", 0, "main"}}));
    EXPECT_TRUE(c->sectionTargetsForPage("nope").empty());
    EXPECT_EQ(c->otherPageIdsForDuplicate(), (std::vector<std::string>{"shop"}));  // blog is not in the document

    EXPECT_EQ(c->buildDefaultPropsForComponent("text").dump(), R"({"size":14})");
    EXPECT_TRUE(c->buildDefaultPropsForComponent("nope").empty());
    EXPECT_EQ(c->componentSchemasJson()["text"]["propsSchema"]["size"]["tool"].dump(),
              R"({"type":"slider","min":null,"max":40.0,"step":null})");
    EXPECT_EQ(c->componentSchemasJson()["text"]["propsSchema"]["items"]["items"].dump(), R"({"type":"string"})");
    EXPECT_EQ(c->denormalizeComponentProps({}).dump(), R"({"responsive":{"sm":true,"md":true,"lg":true,"xl":true}})");

    const TemplateSchema schema = TemplateSchema::fromMap(controllerJson(R"({"components":{"text":{}}})"));
    EXPECT_THROW(TemplateEditorController("sm", "home", {}, {}, controllerJson(R"({"components":{"text":3}})"), schema),
                 JsonReadError);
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
    EXPECT_THROW((void)TemplateEditorScope::of(&outside), std::logic_error);
    EXPECT_EQ(TemplateEditorScope::maybeOf(&outside), nullptr);
    controller.reset();
    EXPECT_EQ(TemplateEditorScope::maybeOf(grandChild), nullptr);
    EXPECT_THROW((void)TemplateEditorScope::of(grandChild), std::logic_error);
}

}  // namespace
}  // namespace selvo::template_doc
