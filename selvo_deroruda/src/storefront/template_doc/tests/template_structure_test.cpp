// The controller's structure edits: where nodes land, the slot limit, removal,
// duplicates and copies with their ids.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <set>

namespace selvo::template_doc {
namespace {

Json structureJson(std::string_view text) { return Json::parse(text); }

std::int64_t frozenMicros() { return 1700000000123456; }

const char* kStructureDocument = R"({"pages":{
    "home":{"sections":{"main":{"components":[
        {"type":"hero","instanceId":"h"},
        {"type":"grid","instanceId":"g","children":[{"type":"text","instanceId":"a","slots":{"x":[{"type":"img","instanceId":"s"}]}},
                                                    {"type":"text","instanceId":"b"}]},
        {"type":"custom","instanceId":"c","slotsSchema":{"full":{"maxChildren":2},"none":{"maxChildren":0},"any":{"maxChildren":-1}},
         "slots":{"full":[{"type":"text","instanceId":"f1"},
                          {"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiStatus":"pending","_selvoAiStartedAt":"t"}}]}}]}}},
    "other":{"sections":{}}}})";

class StructureEdits : public ::testing::Test {
public:
    void SetUp() override { setInstanceIdClock(&frozenMicros); }
    void TearDown() override { setInstanceIdClock(nullptr); }
    std::unique_ptr<TemplateEditorController> make()
    {
        const TemplateData data = TemplateData::fromJson(structureJson(kStructureDocument));
        const char* schema = R"({"components":{"custom":{"propsSchema":{"code":{"default":"<b/>"},"propsSchema":{"default":{"t":{}}},"w":{"default":2}}}}})";
        return std::make_unique<TemplateEditorController>("sm", "home", data, data, structureJson(schema),
                                                          TemplateSchema::fromMap(structureJson(schema)));
    }
    static const ComponentList& main(const TemplateEditorController& c, const char* page = "home", const char* section = "main")
    {
        return c.data().pages.at(page).sections.at(section).components;
    }
};

TEST_F(StructureEdits, NewNodesLandWhereTheTableSays)
{
    auto c = make();
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    c->insertComponentIntoSection("text", -3, 0, "main");
    EXPECT_EQ(main(*c)[0].type, "text");
    EXPECT_EQ(c->selection().component, 0);
    c->insertComponentIntoSection("text", 99, 0, "main");
    EXPECT_EQ(main(*c).back().type, "text");
    EXPECT_EQ(c->selection().component, int(main(*c).size()) - 1);
    // Same type, same millisecond: still two ids.
    EXPECT_EQ(main(*c)[0].instanceId, "text_1700000000123");
    EXPECT_EQ(main(*c).back().instanceId, "text_1700000000123_2");
    EXPECT_EQ(changed.count(), 2);

    c->addComponentToSection("custom", 1, "fresh");
    const TemplateComponent& made = main(*c, "home", "fresh")[0];
    EXPECT_EQ(made.code, "<b/>");
    EXPECT_EQ(made.propsSchema->dump(), R"({"t":{}})");
    EXPECT_EQ(made.props.dump(), R"({"w":2})");
    EXPECT_EQ(c->selection(), (TemplateSelection{.layout = 1, .section = "fresh", .component = 0}));

    // Layout children only under grid, flex and container.
    c->addChildToLayoutComponentAtPath("img", std::nullopt, 0, {}, 2, "main");
    EXPECT_EQ(main(*c)[2].children.size(), 3u);
    EXPECT_EQ(c->selection().childPath, (std::vector<int>{2}));
    changed.clear();
    c->addChildToLayoutComponentAtPath("img", 0, 0, {0}, 2, "main");  // "text" is not a layout
    c->addChildToLayoutComponentAtPath("img", 0, 0, {}, 9, "main");
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(StructureEdits, TheSlotLimit)
{
    const struct {
        const char* slot;
        bool accepted;
    } cases[] = {{"full", false}, {"none", false}, {"any", true}, {"unlisted", true}};
    for (const auto& s : cases) {
        SCOPED_TRACE(s.slot);
        auto c = make();
        const TemplateData before = c->data();
        QSignalSpy changed(c.get(), &TemplateEditorController::changed);
        c->addComponentToSlot("main", 0, s.slot, 2, {.componentType = "text"});
        EXPECT_EQ(changed.count(), s.accepted ? 1 : 0);
        EXPECT_EQ(c->data() == before, !s.accepted);
    }

    // A duplicate into the full slot adds nothing, but selects after its source and notifies once.
    auto c = make();
    const TemplateData before = c->data();
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    c->duplicateSlotChildAtPath(0, {{"full", 0}}, "main", 2);
    EXPECT_EQ(c->data(), before);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c->selection().slotPath, (std::vector<SlotPathSegment>{{"full", 1}}));
}

TEST_F(StructureEdits, RemovalsKeepTheSectionAndSelectAsTheTableSays)
{
    auto c = make();
    c->selectComponent(0, "main", 0);
    c->removeComponent("main", 0);
    EXPECT_EQ(main(*c).size(), 2u);
    EXPECT_EQ(c->selection(), TemplateSelection{}) << "the selected node went: nothing stays selected";
    c->removeComponentFromSlotAtPath({{"full", 1}}, "main", 1);
    EXPECT_EQ(main(*c)[1].slotChildren->at("full").size(), 1u);
    c->removeComponentFromSlotAtPath({{"full", 0}}, "main", 1);
    EXPECT_TRUE(main(*c)[1].slotChildren->at("full").empty());  // the slot stays
    c->removeComponentFromSlotAtPath({{"x", 0}}, "main", 0);  // the grid has no slot "x"
    EXPECT_EQ(main(*c)[0].children[0].slotChildren->at("x").size(), 1u);
    c->removeChildFromLayoutComponentAtPath(0, 0, {}, 0, "main");
    EXPECT_EQ(main(*c)[0].children.size(), 1u);
    EXPECT_EQ(c->selection(), (TemplateSelection{.layout = 0, .section = "main", .component = 0}));
    c->removeComponent("main", 0);
    c->removeComponent("main", 0);
    EXPECT_TRUE(main(*c).empty());
}

// A removal elsewhere moves the selected node up its list: the selection (and
// so the inspector) follows it, never the node that took its old place.
TEST_F(StructureEdits, TheSelectionStaysOnItsNodeThroughRemovals)
{
    const struct {
        const char* name;
        std::function<void(TemplateEditorController&)> select;
        std::function<void(TemplateEditorController&)> remove;
        const char* selectedAfter;  // none: nothing selected
    } cases[] = {
        {"a root before it", [](auto& c) { c.selectComponent(0, "main", 2); }, [](auto& c) { c.removeComponent("main", 0); },
         "c"},
        {"a root after it", [](auto& c) { c.selectComponent(0, "main", 0); }, [](auto& c) { c.removeComponent("main", 2); },
         "h"},
        {"its own root", [](auto& c) { c.selectSlotChild(0, "main", 2, {{"full", 0}}); },
         [](auto& c) { c.removeComponent("main", 2); }, nullptr},
        {"a slot sibling before it", [](auto& c) { c.selectSlotChild(0, "main", 2, {{"full", 1}}); },
         [](auto& c) { c.removeComponentFromSlotAtPath({{"full", 0}}, "main", 2); }, "p"},
        {"itself from its slot", [](auto& c) { c.selectSlotChild(0, "main", 2, {{"full", 0}}); },
         [](auto& c) { c.removeComponentFromSlotAtPath({{"full", 0}}, "main", 2); }, nullptr},
        {"a layout child, a root before it", [](auto& c) { c.selectChildPath(0, "main", 1, {1}); },
         [](auto& c) { c.removeComponent("main", 0); }, "b"},
        {"a root before it, by its id", [](auto& c) { c.selectComponent(0, "main", 1); },
         [](auto& c) { c.deleteComponentByInstanceId("h"); }, "g"},
        {"itself, by its id", [](auto& c) { c.selectSlotChild(0, "main", 2, {{"full", 1}}); },
         [](auto& c) { c.deleteComponentByInstanceId("p"); }, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = make();
        k.select(*c);
        QSignalSpy changed(c.get(), &TemplateEditorController::changed);
        k.remove(*c);
        EXPECT_EQ(changed.count(), 1);
        const std::optional<TemplateComponent> selected = c->selectedComponent();
        if (k.selectedAfter) {
            ASSERT_TRUE(selected);
            EXPECT_EQ(selected->instanceId, k.selectedAfter);
        } else {
            EXPECT_FALSE(selected);
            EXPECT_EQ(c->selection(), TemplateSelection{});
        }
    }
}

// A removal undone puts the node back in its place over what was edited since
// (a node moved, a prop set); where its section went meanwhile it says so and
// changes nothing.
TEST_F(StructureEdits, ARemovalUndoneKeepsWhatWasEditedSince)
{
    auto c = make();
    const TemplateData before = c->data();
    c->removeChildFromLayoutComponentAtPath(1, 0, {}, 1, "main");  // "b" out of the grid
    const TemplateData after = c->data();
    c->moveComponent(0, 0, "main", 3, 0, "main");  // the hero last
    c->updateThemeProperty("primary", Json("#123"));
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    ASSERT_TRUE(c->restoreRemoved(before, after));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(main(*c).size(), 3u);
    EXPECT_EQ(main(*c)[0].instanceId, "g");
    ASSERT_EQ(main(*c)[0].children.size(), 2u);
    EXPECT_EQ(main(*c)[0].children[1].instanceId, "b");
    EXPECT_EQ(main(*c)[2].instanceId, "h");
    EXPECT_EQ(c->data().props, before.withProp("primary", Json("#123")).props);


    // The section gone meanwhile (the document reset to one without it).
    auto other = make();
    const TemplateData whole = other->data();
    other->removeComponent("main", 2);
    const TemplateData without = other->data();
    other->updateData(structureJson(R"({"pages":{"home":{"sections":{}}}})"));
    const TemplateData reset = other->data();
    EXPECT_FALSE(other->restoreRemoved(whole, without));
    EXPECT_EQ(other->data(), reset);
}

TEST_F(StructureEdits, DuplicatesAndCopiesRenewEveryIdOfTheirSubtree)
{
    auto c = make();
    c->duplicateComponent(0, "main", 1);
    const TemplateComponent& copy = main(*c)[2];
    // Children, then slots, then the node: s, a, b, g.
    EXPECT_EQ(copy.children[0].slotChildren->at("x")[0].instanceId, "img_1700000000123456");
    EXPECT_EQ(copy.children[0].instanceId, "text_1700000000123457");
    EXPECT_EQ(copy.children[1].instanceId, "text_1700000000123458");
    EXPECT_EQ(copy.instanceId, "grid_1700000000123459");
    EXPECT_EQ(c->selection().component, 2);

    // The same clock again: the ids taken by the first copy are not reused.
    c->duplicateComponent(0, "main", 1);
    std::set<std::string> ids;
    const std::function<void(const ComponentList&)> collect = [&](const ComponentList& nodes) {
        for (const TemplateComponent& n : nodes) {
            EXPECT_TRUE(ids.insert(*n.instanceId).second) << *n.instanceId;
            collect(n.children);
            if (n.slotChildren)
                for (const auto& [k, list] : *n.slotChildren)
                    collect(list);
        }
    };
    collect(main(*c));

    // A copied pending placeholder becomes a draft without a start time.
    c->copySlotChildToOtherPageSection({{"full", 1}}, 4, "main", "other", "body");
    const TemplateComponent& placeholder = main(*c, "other", "body")[0];
    EXPECT_EQ(placeholder.props.dump(), R"({"_selvoAiStatus":"draft"})");
    EXPECT_NE(placeholder.instanceId, "p");

    // A copy to a page the document lacks notifies once and changes nothing.
    const TemplateData before = c->data();
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    c->copyRootComponentToOtherPageSection(0, "main", "missing", "body");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c->data(), before);
    // Layout children: a duplicate needs a layout parent, a copy does not.
    c->duplicateChildInLayoutComponentAtPath(0, 0, {0}, 1, "main");
    EXPECT_EQ(changed.count(), 1);
    c->copyLayoutChildToOtherPageSection(1, {}, 1, "main", "other", "body");
    EXPECT_EQ(main(*c, "other", "body").size(), 2u);
}

}  // namespace
}  // namespace selvo::template_doc
