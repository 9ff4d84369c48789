// The controller's moves: where the node lands, what is refused, the
// selection afterwards and the single notification.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

namespace selvo::template_doc {
namespace {

// main: A, B, C (custom with slots), D (grid); side: E (grid).
// C.s = X, Y, Z; C.two (maxChildren 2) = T1, T2; C.n = M, N with N.s = N1, N2.
// D's children: G0, G1 (flex holding F0), G2.
const char* kMovesDocument = R"({"pages":{"home":{"sections":{
    "main":{"components":[
        {"type":"text","instanceId":"A"},
        {"type":"text","instanceId":"B"},
        {"type":"custom","instanceId":"C","slotsSchema":{"two":{"maxChildren":2},"zero":{"maxChildren":0}},
         "slots":{"s":[{"type":"text","instanceId":"X"},{"type":"text","instanceId":"Y"},{"type":"text","instanceId":"Z"}],
                  "two":[{"type":"text","instanceId":"T1"},{"type":"text","instanceId":"T2"}],
                  "n":[{"type":"text","instanceId":"M"},
                       {"type":"custom","instanceId":"N","slots":{"s":[{"type":"text","instanceId":"N1"},{"type":"text","instanceId":"N2"}]}}]}},
        {"type":"grid","instanceId":"D","children":[
            {"type":"text","instanceId":"G0"},
            {"type":"flex","instanceId":"G1","children":[{"type":"text","instanceId":"F0"}]},
            {"type":"text","instanceId":"G2"}]}]},
    "side":{"components":[{"type":"grid","instanceId":"E"}]}}}}})";

std::string ids(const ComponentList& list)
{
    std::string out;
    for (const TemplateComponent& node : list)
        out += (out.empty() ? "" : ",") + node.instanceId.value_or("?");
    return out;
}

class Moves : public ::testing::Test {
public:
    void SetUp() override
    {
        const TemplateData data = TemplateData::fromJson(Json::parse(kMovesDocument));
        controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse("{}"),
                                                                TemplateSchema::fromMap(Json::parse("{}")));
        controller->selectComponent(7, "keep", 9);
        before = controller->data();
        spy = std::make_unique<QSignalSpy>(controller.get(), &TemplateEditorController::changed);
    }
    [[nodiscard]] const ComponentList& section(const char* id) const
    {
        return controller->data().pages.at("home").sections.at(id).components;
    }
    [[nodiscard]] const TemplateComponent& root(const char* id, int index) const { return section(id)[std::size_t(index)]; }
    [[nodiscard]] std::string slot(int rootIndex, const char* key) const
    {
        return ids(root("main", rootIndex).slotChildren->at(key));
    }
    [[nodiscard]] bool untouched() const { return controller->data() == before && spy->count() == 0; }

    std::unique_ptr<TemplateEditorController> controller;
    TemplateData before;
    std::unique_ptr<QSignalSpy> spy;
    const TemplateSelection kept{.layout = 7, .section = "keep", .component = 9};
};

TEST_F(Moves, RootComponentsWithinAndBetweenSections)
{
    const struct {
        int from;
        const char* target;
        int insert;
        const char* main;
        const char* side;
        TemplateSelection selection;
    } cases[] = {
        {0, "main", 2, "B,A,C,D", "E", {.layout = 0, .section = "main", .component = 1}},
        {0, "main", 4, "B,C,D,A", "E", {.layout = 0, .section = "main", .component = 3}},
        {0, "main", 1, "A,B,C,D", "E", {.layout = 0, .section = "main", .component = 0}},
        {0, "main", 10, "B,C,D,A", "E", {.layout = 0, .section = "main", .component = 3}},
        {3, "main", 0, "D,A,B,C", "E", {.layout = 0, .section = "main", .component = 0}},
        {1, "side", 0, "A,C,D", "B,E", {.layout = 1, .section = "side", .component = 0}},
        {1, "side", -5, "A,C,D", "B,E", {.layout = 1, .section = "side", .component = 0}},
    };
    for (const auto& c : cases) {
        SetUp();
        controller->moveComponent(c.from, 0, "main", c.insert, 1, c.target);
        SCOPED_TRACE(std::to_string(c.from) + " → " + c.target + " " + std::to_string(c.insert));
        EXPECT_EQ(ids(section("main")), c.main);
        EXPECT_EQ(ids(section("side")), c.side);
        EXPECT_EQ(controller->selection(), c.selection);
        EXPECT_EQ(spy->count(), 1);
    }

    // A section the page lacks is made for the node; an unknown source is nothing.
    SetUp();
    controller->moveComponent(0, 0, "main", 0, 2, "fresh");
    EXPECT_EQ(ids(section("fresh")), "A");
    SetUp();
    controller->moveComponent(0, 0, "nowhere", 0, 0, "main");
    controller->moveComponent(4, 0, "main", 0, 0, "main");
    EXPECT_TRUE(untouched());
}

TEST_F(Moves, SlotChildrenReorderAndTravel)
{
    const struct {
        const char* key;
        int child;
        int insert;
        const char* targetKey;
        const char* s;
        const char* two;
    } cases[] = {
        {"s", 0, 2, "s", "Y,X,Z", "T1,T2"},
        {"s", 0, 3, "s", "Y,Z,X", "T1,T2"},
        {"s", 0, 1, "s", "X,Y,Z", "T1,T2"},
        {"s", 2, 0, "s", "Z,X,Y", "T1,T2"},
        // Children of other slots are not held back by the limit here (the validator keeps them away).
        {"s", 0, 1, "two", "Y,Z", "T1,X,T2"},
        {"two", 0, 2, "two", "X,Y,Z", "T2,T1"},
    };
    for (const auto& c : cases) {
        SetUp();
        controller->moveSlotChild(2, "main", c.child, c.key, "main", c.insert, c.targetKey, 2);
        SCOPED_TRACE(std::string(c.key) + std::to_string(c.child) + " → " + c.targetKey + std::to_string(c.insert));
        EXPECT_EQ(slot(2, "s"), c.s);
        EXPECT_EQ(slot(2, "two"), c.two);
        EXPECT_EQ(controller->selection(), kept);
        EXPECT_EQ(spy->count(), 1);
    }

    // A slot key the owner lacks is made holding just the node.
    SetUp();
    controller->moveSlotChild(2, "main", 1, "s", "main", 0, "fresh", 2);
    EXPECT_EQ(slot(2, "fresh"), "Y");

    // Out of a nested slot to a section: exactly that slot loses it.
    SetUp();
    controller->moveComponentOutOfSlot("main", 0, "s", 2, std::vector<SlotPathSegment>{{"n", 1}}, 1, "main");
    EXPECT_EQ(ids(section("main")), "A,N1,B,C,D");
    EXPECT_EQ(ids(root("main", 3).slotChildren->at("n")[1].slotChildren->at("s")), "N2");
    EXPECT_EQ(slot(3, "s"), "X,Y,Z");
    EXPECT_EQ(controller->selection(), kept);

    // Into the nested slot of a later sibling: the path the canvas showed still names N.
    SetUp();
    controller->moveSlotChildToSlotAtPath(2, "main", 0, "n", std::nullopt, {{"n", 1}}, "main", 0, "s", 2);
    EXPECT_EQ(slot(2, "n"), "N");
    EXPECT_EQ(ids(root("main", 2).slotChildren->at("n")[0].slotChildren->at("s")), "M,N1,N2");
    // And a slot child moved into its own slots is refused.
    SetUp();
    controller->moveSlotChildToSlotAtPath(2, "main", 1, "n", std::nullopt, {{"n", 1}}, "main", 0, "s", 2);
    EXPECT_TRUE(untouched());
}

TEST_F(Moves, RootComponentsIntoSlotsAndLayouts)
{
    // Into the slot of a later root: that root moved up by one.
    controller->moveComponentIntoSlot(0, "main", "main", 0, "s", 2);
    EXPECT_EQ(ids(section("main")), "B,C,D");
    EXPECT_EQ(slot(1, "s"), "A,X,Y,Z");
    EXPECT_EQ(controller->selection(), kept);
    EXPECT_EQ(spy->count(), 1);

    SetUp();
    controller->moveComponentIntoSlotAtPath(3, "main", {{"n", 1}}, "main", 1, "s", 2);
    EXPECT_EQ(ids(section("main")), "A,B,C");
    EXPECT_EQ(ids(root("main", 2).slotChildren->at("n")[1].slotChildren->at("s")), "N1,D,N2");

    SetUp();
    controller->moveComponentIntoLayoutComponentAtPath(0, "main", 1, {1}, 3, 4, "main");
    EXPECT_EQ(ids(section("main")), "B,C,D");
    EXPECT_EQ(ids(root("main", 2).children[1].children), "F0,A");
    EXPECT_EQ(controller->selection(),
              (TemplateSelection{.layout = 4, .section = "main", .component = 2, .childPath = std::vector<int>{1, 1}}));

    SetUp();
    controller->moveComponentIntoLayoutComponentAtPath(0, "side", 0, {}, 3, 0, "main");
    EXPECT_EQ(ids(section("side")), "");
    EXPECT_EQ(ids(root("main", 3).children), "E,G0,G1,G2");

    // Refused: into itself, a full or closed slot, a node that is no layout,
    // a missing target section.
    const std::function<void(TemplateEditorController&)> refused[] = {
        [](auto& c) { c.moveComponentIntoSlot(2, "main", "main", 0, "s", 2); },
        [](auto& c) { c.moveComponentIntoLayoutComponentAtPath(3, "main", 0, {}, 3, 0, "main"); },
        [](auto& c) { c.moveComponentIntoSlot(0, "main", "main", 0, "two", 2); },
        [](auto& c) { c.moveComponentIntoSlot(0, "main", "main", 0, "zero", 2); },
        [](auto& c) { c.moveComponentIntoLayoutComponentAtPath(0, "main", 0, {0}, 3, 0, "main"); },
        [](auto& c) { c.moveComponentIntoSlot(0, "main", "nowhere", 0, "s", 0); },
        [](auto& c) { c.moveComponentIntoSlot(0, "main", "main", 0, "s", 4); },
    };
    for (const auto& move : refused) {
        SetUp();
        move(*controller);
        EXPECT_TRUE(untouched());
    }
}

TEST_F(Moves, LayoutChildren)
{
    controller->reorderChildAtPath(0, 5, {}, 3, "main", 2);
    EXPECT_EQ(ids(root("main", 3).children), "G1,G0,G2");
    EXPECT_EQ(controller->selection(),
              (TemplateSelection{.layout = 5, .section = "main", .component = 3, .childPath = std::vector<int>{1}}));
    EXPECT_EQ(spy->count(), 1);

    // Back right after itself: an equal document, still selected and notified.
    SetUp();
    controller->reorderChildAtPath(1, 5, {}, 3, "main", 2);
    EXPECT_EQ(controller->data(), before);
    EXPECT_EQ(controller->selection().childPath, std::vector<int>{1});
    EXPECT_EQ(spy->count(), 1);

    // Into the flex behind it: the path the canvas showed ([1]) still names the flex.
    SetUp();
    controller->moveChildWithinLayoutRootAtPath(0, {}, 5, 3, "main", 0, {1});
    EXPECT_EQ(ids(root("main", 3).children), "G1,G2");
    EXPECT_EQ(ids(root("main", 3).children[0].children), "G0,F0");
    EXPECT_EQ(controller->selection().childPath, (std::vector<int>{0, 0}));

    SetUp();
    controller->moveChildOutOfLayoutComponentAtPath(0, "main", {1}, 3, 1, 2, "side");
    EXPECT_EQ(ids(section("side")), "E,F0");
    EXPECT_EQ(ids(root("main", 3).children[1].children), "");
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 2, .section = "side", .component = 1}));

    SetUp();
    controller->moveGridChildIntoSlot(2, "main", {}, 3, "main", 1, "s", 2);
    EXPECT_EQ(slot(2, "s"), "X,G2,Y,Z");
    EXPECT_EQ(ids(root("main", 3).children), "G0,G1");
    EXPECT_EQ(controller->selection(), kept);

    const std::function<void(TemplateEditorController&)> refused[] = {
        [](auto& c) { c.moveChildWithinLayoutRootAtPath(2, {}, 0, 3, "main", 0, {0}); },  // G0 is no layout
        [](auto& c) { c.moveChildWithinLayoutRootAtPath(1, {}, 0, 3, "main", 0, {1}); },  // into itself
        [](auto& c) { c.moveGridChildIntoSlot(0, "main", {}, 3, "main", 0, "two", 2); },  // full
        [](auto& c) { c.moveGridChildIntoSlotAtPath(0, "main", {}, 3, {{"n", 5}}, "main", 0, "s", 2); },
        [](auto& c) { c.reorderChildAtPath(3, 0, {}, 3, "main", 0); },
    };
    for (const auto& move : refused) {
        SetUp();
        move(*controller);
        EXPECT_TRUE(untouched());
    }
}

}  // namespace
}  // namespace selvo::template_doc
