// Which places take which drags, the one controller call a drop makes, and the
// process-wide drag session.
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QSignalSpy>

#include <memory>

namespace selvo::template_doc {
namespace {

using Segments = std::vector<SlotPathSegment>;

DropTargetInfo sectionGap(const char* section, int index)
{
    return {.sectionId = section, .sectionInsertIndex = index};
}

DropTargetInfo layoutGap(const char* section, int root, std::vector<int> path, std::optional<int> index)
{
    return {.sectionId = section, .layoutRootIndex = root, .layoutParentPath = std::move(path), .layoutChildIndex = index};
}

DropTargetInfo slotGap(const char* section, int root, const char* key, std::optional<int> index, bool full,
                       std::optional<Segments> prefix = std::nullopt)
{
    return {.sectionId = section, .slotRootIndex = root, .slotKey = key, .slotInsertIndex = index,
            .slotPathPrefix = std::move(prefix), .isSlotFull = full};
}

TEST(DragDropValidator, AcceptsAsTheRulesSay)
{
    const NewComponentPayload fresh{.componentType = "hero"};
    const SectionComponentPayload rootTwo{.sectionId = "main", .componentIndex = 2};
    const GridChildPayload gridChild{.sectionId = "main", .layoutRootIndex = 3, .layoutChildIndex = 0};
    const SlotChildPayload slotChild{.sectionId = "main", .slotRootIndex = 2, .slotKey = "two", .slotChildIndex = 0};
    const SlotChildPayload nested{.sectionId = "main", .slotRootIndex = 2, .slotKey = "s", .slotChildIndex = 0,
                                  .slotPathPrefix = Segments{{"n", 1}}};
    const struct {
        const char* what;
        DragPayload payload;
        DropTargetInfo info;
        bool accepted;
    } cases[] = {
        {"new over a full slot's gap", fresh, slotGap("main", 2, "two", 2, true), false},
        {"new over a full slot child's strip", fresh, slotGap("main", 2, "two", 0, true), false},
        {"new over a slot with room", fresh, slotGap("main", 2, "s", 0, false), true},
        {"new over a section", fresh, sectionGap("main", 0), true},
        {"root onto its own position", rootTwo, sectionGap("main", 2), false},
        {"root onto the next position", rootTwo, sectionGap("main", 3), true},
        {"root onto that index elsewhere", rootTwo, sectionGap("side", 2), true},
        {"root onto its own slot gap", rootTwo, slotGap("main", 2, "s", 0, false), false},
        {"root onto its own layout children", rootTwo, layoutGap("main", 2, {}, 0), false},
        {"root onto a full slot", rootTwo, slotGap("main", 1, "s", 0, true), false},
        {"root onto another root's slot", rootTwo, slotGap("main", 1, "s", 0, false), true},
        {"layout child onto its own position", gridChild, layoutGap("main", 3, {}, 0), false},
        {"layout child onto another index", gridChild, layoutGap("main", 3, {}, 2), true},
        {"layout child onto another parent", gridChild, layoutGap("main", 3, {1}, 0), true},
        {"layout child onto another root", gridChild, layoutGap("main", 4, {}, 0), true},
        {"layout child onto a full slot", gridChild, slotGap("main", 2, "two", 0, true), false},
        {"layout child onto a section", gridChild, sectionGap("main", 0), true},
        {"slot child onto a sibling in its full slot", slotChild, slotGap("main", 2, "two", 1, true), true},
        {"slot child onto its own index in its full slot", slotChild, slotGap("main", 2, "two", 0, true), false},
        {"slot child into another full slot", slotChild, slotGap("main", 2, "other", 1, true), false},
        {"slot child onto its own index with room", slotChild, slotGap("main", 2, "two", 0, false), false},
        {"slot child onto a section", slotChild, sectionGap("main", 0), true},
        {"nested child onto the root's slot of that key", nested, slotGap("main", 2, "s", 0, false), true},
        {"nested child onto its own index", nested, slotGap("main", 2, "s", 0, false, Segments{{"n", 1}}), false},
        {"nested child, other owner", nested, slotGap("main", 2, "s", 0, false, Segments{{"n", 0}}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DragDropValidator::canAccept(c.payload, c.info), c.accepted) << c.what;
}

// main: A, B, C (custom with slot "s": X, Y and slot "n": N with N.s = N1), D (grid: G0, G1); side: E (grid: H).
const char* kDropDocument = R"({"pages":{"home":{"sections":{
    "main":{"components":[
        {"type":"text","instanceId":"A"},
        {"type":"text","instanceId":"B"},
        {"type":"custom","instanceId":"C","slotsSchema":{"full":{"maxChildren":1}},
         "slots":{"s":[{"type":"text","instanceId":"X"},{"type":"text","instanceId":"Y"}],
                  "full":[{"type":"text","instanceId":"F"}],
                  "n":[{"type":"custom","instanceId":"N","slots":{"s":[{"type":"text","instanceId":"N1"}]}}]}},
        {"type":"grid","instanceId":"D","children":[{"type":"text","instanceId":"G0"},{"type":"text","instanceId":"G1"}]}]},
    "side":{"components":[{"type":"grid","instanceId":"E","children":[{"type":"text","instanceId":"H"}]}]}}}}})";

// Nodes made by a drop show as their type.
std::string nodeIds(const ComponentList& list)
{
    std::string out;
    for (const TemplateComponent& node : list) {
        const std::string id = node.instanceId.value_or("?");
        out += (out.empty() ? "" : ",") + (id.starts_with(node.type + "_") ? node.type : id);
    }
    return out;
}

class Drops : public ::testing::Test {
public:
    void SetUp() override
    {
        const TemplateData data = TemplateData::fromJson(Json::parse(kDropDocument));
        controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse("{}"),
                                                                TemplateSchema::fromMap(Json::parse("{}")));
        before = controller->data();
        spy = std::make_unique<QSignalSpy>(controller.get(), &TemplateEditorController::changed);
    }
    // Drops when the validator lets it in, as the targets do.
    void drop(const DragPayload& payload, const DropTargetInfo& info)
    {
        ASSERT_TRUE(DragDropValidator::canAccept(payload, info));
        DropHandler(*controller).handleDrop(payload, info);
    }
    [[nodiscard]] std::string list(const char* section) const
    {
        return nodeIds(controller->data().pages.at("home").sections.at(section).components);
    }
    [[nodiscard]] const TemplateComponent& root(const char* section, int index) const
    {
        return controller->data().pages.at("home").sections.at(section).components[std::size_t(index)];
    }

    std::unique_ptr<TemplateEditorController> controller;
    TemplateData before;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(Drops, EachAcceptedDropIsOneControllerCall)
{
    const struct {
        const char* what;
        DragPayload payload;
        DropTargetInfo info;
        const char* main;
        const char* side;
        std::function<std::string(const Drops&)> detail;
        const char* expectedDetail;
    } cases[] = {
        {"new component at a section gap", NewComponentPayload{.componentType = "hero"}, sectionGap("side", 0),
         "A,B,C,D", "hero,E", nullptr, ""},
        {"root to the end of its section", SectionComponentPayload{.sectionId = "main", .componentIndex = 0},
         sectionGap("main", 4), "B,C,D,A", "E", nullptr, ""},
        {"root into another root's slot", SectionComponentPayload{.sectionId = "main", .componentIndex = 0},
         slotGap("main", 2, "s", 1, false), "B,C,D", "E",
         [](const Drops& d) { return nodeIds(d.root("main", 1).slotChildren->at("s")); }, "X,A,Y"},
        {"root into a nested slot", SectionComponentPayload{.sectionId = "side", .componentIndex = 0},
         slotGap("main", 2, "s", 0, false, Segments{{"n", 0}}), "A,B,C,D", "",
         [](const Drops& d) { return nodeIds(d.root("main", 2).slotChildren->at("n")[0].slotChildren->at("s")); }, "E,N1"},
        {"root into a layout", SectionComponentPayload{.sectionId = "main", .componentIndex = 1},
         layoutGap("side", 0, {}, 1), "A,C,D", "E",
         [](const Drops& d) { return nodeIds(d.root("side", 0).children); }, "H,B"},
        {"layout child onto another root's layout: root 0 of that section",
         GridChildPayload{.sectionId = "main", .layoutRootIndex = 3, .layoutChildIndex = 1}, layoutGap("side", 0, {}, 0),
         "A,B,C,D", "G1,E", [](const Drops& d) { return nodeIds(d.root("main", 3).children); }, "G0"},
        {"layout child reordered in its parent", GridChildPayload{.sectionId = "main", .layoutRootIndex = 3},
         layoutGap("main", 3, {}, 2), "A,B,C,D", "E",
         [](const Drops& d) { return nodeIds(d.root("main", 3).children); }, "G1,G0"},
        {"slot child onto a layout target: first root of that section",
         SlotChildPayload{.sectionId = "main", .slotRootIndex = 2, .slotKey = "s", .slotChildIndex = 1},
         layoutGap("side", 0, {}, 0), "A,B,C,D", "Y,E",
         [](const Drops& d) { return nodeIds(d.root("main", 2).slotChildren->at("s")); }, "X"},
        {"nested slot child to a section gap",
         SlotChildPayload{.sectionId = "main", .slotRootIndex = 2, .slotKey = "s", .slotChildIndex = 0,
                          .slotPathPrefix = Segments{{"n", 0}}},
         sectionGap("main", 1), "A,N1,B,C,D", "E",
         [](const Drops& d) { return nodeIds(d.root("main", 3).slotChildren->at("s")); }, "X,Y"},
        {"nested slot child into the root's slot",
         SlotChildPayload{.sectionId = "main", .slotRootIndex = 2, .slotKey = "s", .slotChildIndex = 0,
                          .slotPathPrefix = Segments{{"n", 0}}},
         slotGap("main", 2, "s", 2, false), "A,B,C,D", "E",
         [](const Drops& d) { return nodeIds(d.root("main", 2).slotChildren->at("s")); }, "X,Y,N1"},
        {"slot child reordered in its full slot",
         SlotChildPayload{.sectionId = "main", .slotRootIndex = 2, .slotKey = "s", .slotChildIndex = 0},
         slotGap("main", 2, "s", 2, true), "A,B,C,D", "E",
         [](const Drops& d) { return nodeIds(d.root("main", 2).slotChildren->at("s")); }, "Y,X"},
        {"new component into a layout, no index: the end", NewComponentPayload{.componentType = "img"},
         layoutGap("main", 3, {}, std::nullopt), "A,B,C,D", "E",
         [](const Drops& d) { return nodeIds(d.root("main", 3).children); }, "G0,G1,img"},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        drop(c.payload, c.info);
        EXPECT_EQ(list("main"), c.main);
        EXPECT_EQ(list("side"), c.side);
        if (c.detail) {
            EXPECT_EQ(c.detail(*this), c.expectedDetail);
        }
        EXPECT_EQ(spy->count(), 1);
    }
}

TEST_F(Drops, SelectionFollowsTheMovesThatSetIt)
{
    drop(NewComponentPayload{.componentType = "hero"}, {.layoutIndex = 2, .sectionId = "side"});
    EXPECT_EQ(controller->selection(), (TemplateSelection{.layout = 2, .section = "side", .component = 0}));

    SetUp();
    drop(GridChildPayload{.sectionId = "main", .layoutRootIndex = 3},
         {.layoutIndex = 1, .sectionId = "main", .layoutRootIndex = 3, .layoutParentPath = std::vector<int>{}, .layoutChildIndex = 2});
    EXPECT_EQ(controller->selection(),
              (TemplateSelection{.layout = 1, .section = "main", .component = 3, .childPath = std::vector<int>{1}}));
}

TEST_F(Drops, AStaleAddressChangesNothing)
{
    // The drag carried A; meanwhile A went away and B stands at index 0.
    controller->removeComponent("main", 0);
    before = controller->data();
    spy->clear();
    const DragPayload payloads[] = {
        SectionComponentPayload{.sectionId = "main", .componentIndex = 0, .instanceId = "A"},
        GridChildPayload{.sectionId = "main", .layoutRootIndex = 3, .layoutChildIndex = 0, .instanceId = "G0"},
        SlotChildPayload{.sectionId = "main", .slotRootIndex = 2, .slotKey = "s", .slotChildIndex = 0, .instanceId = "X"},
    };
    for (const DragPayload& payload : payloads) {
        EXPECT_FALSE(DropHandler::payloadStillResolves(*controller, payload));
        DropHandler(*controller).handleDrop(payload, sectionGap("side", 0));
    }
    EXPECT_EQ(controller->data(), before);
    EXPECT_EQ(spy->count(), 0);

    // The same address naming the node it carried goes through.
    DropHandler(*controller).handleDrop(SectionComponentPayload{.sectionId = "main", .componentIndex = 0, .instanceId = "B"},
                                        sectionGap("side", 0));
    EXPECT_EQ(list("side"), "B,E");
}

class Session : public ::testing::Test {
public:
    void TearDown() override
    {
        while (DragDropSession::activeDrags() > 0)
            DragDropSession::endDrag();
        DragDropSession::releaseAllPayloads();
        DragDropSession::setDragStartHook({});
    }
};

TEST_F(Session, CountsDragsWithAFloorAtZero)
{
    QSignalSpy counts(&DragDropSession::instance(), &DragDropSession::activeDragsChanged);
    DragDropSession::endDrag();
    EXPECT_EQ(DragDropSession::activeDrags(), 0);
    DragDropSession::startDrag();
    DragDropSession::endDrag();  // dropped
    DragDropSession::endDrag();  // and ended: absorbed
    EXPECT_EQ(DragDropSession::activeDrags(), 0);
    ASSERT_EQ(counts.count(), 2);
    EXPECT_EQ(counts[0][0].toInt(), 1);
    EXPECT_EQ(counts[1][0].toInt(), 0);

    int hooked = 0;
    DragDropSession::runDragStartHook();  // none installed
    DragDropSession::setDragStartHook([&] { ++hooked; });
    DragDropSession::runDragStartHook();
    DragDropSession::setDragStartHook({});
    DragDropSession::runDragStartHook();
    EXPECT_EQ(hooked, 1);
}

TEST_F(Session, KnowsOnlyItsOwnDrag)
{
    const DragPayload payload = NewComponentPayload{.componentType = "hero"};
    std::unique_ptr<QMimeData> ours(DragDropSession::holdPayload(payload));
    EXPECT_EQ(DragDropSession::payloadOf(ours.get()), payload);

    QMimeData foreign;  // the editor's type from another program
    foreign.setData(QString::fromLatin1(DragDropSession::mimeType), "0");
    EXPECT_EQ(DragDropSession::payloadOf(&foreign), std::nullopt);
    QMimeData plain;
    plain.setText("hero");
    EXPECT_EQ(DragDropSession::payloadOf(&plain), std::nullopt);

    // A later drag replaces the earlier one; a finished one is forgotten.
    std::unique_ptr<QMimeData> next(DragDropSession::holdPayload(NewComponentPayload{.componentType = "text"}));
    EXPECT_EQ(DragDropSession::payloadOf(ours.get()), std::nullopt);
    DragDropSession::releasePayload(ours.get());
    EXPECT_NE(DragDropSession::payloadOf(next.get()), std::nullopt);
    DragDropSession::releasePayload(next.get());
    EXPECT_EQ(DragDropSession::payloadOf(next.get()), std::nullopt);
}

TEST_F(Session, RefreshWaitsForTheDragToEnd)
{
    int refreshes = 0;
    QObject owner;
    auto* refresh = new DragSafeRefresh([&] { ++refreshes; }, &owner);
    refresh->request();
    refresh->request();
    EXPECT_EQ(refreshes, 0);  // never inside the notifying call
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return refreshes == 1; }));

    DragDropSession::startDrag();
    refresh->request();
    QCoreApplication::processEvents();  // what QDrag's nested loop does
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(refresh->isPending());
    DragDropSession::endDrag();
    EXPECT_EQ(refreshes, 1);  // the code after the drag runs first
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return refreshes == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
}

}  // namespace
}  // namespace selvo::template_doc
