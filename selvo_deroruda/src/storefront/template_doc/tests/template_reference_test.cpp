// The controller's reference edits: placing, and the selected-reference steps.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace selvo::template_doc {
namespace {

Json referenceJson(std::string_view text) { return Json::parse(text); }

std::int64_t g_micros = 0;
std::int64_t tickingMicros() { return ++g_micros; }

class ReferenceEdits : public ::testing::Test {
public:
    void SetUp() override { setInstanceIdClock(&tickingMicros); }
    void TearDown() override { setInstanceIdClock(nullptr); }
    std::unique_ptr<TemplateEditorController> make()
    {
        const TemplateData data = TemplateData::fromJson(referenceJson(R"({"pages":{"home":{"sections":{"main":{"components":[
            {"type":"reference","instanceId":"r","title":"Card","refId":"lib1","refVersion":2,"props":{"a":1},
             "slots":{"s":[{"type":"text","instanceId":"t"}]}},
            {"type":"grid","instanceId":"g","children":[{"type":"reference","instanceId":"r2","refId":"lib1","refVersion":1}]},
            {"type":"custom","instanceId":"c","title":"Mine","code":"<b/>","props":{"x":true}}]}}}}})"));
        return std::make_unique<TemplateEditorController>("sm", "home", data, data, Json::object(), TemplateSchema());
    }
    static const TemplateComponent& at(const TemplateEditorController& c, int index, const char* section = "main")
    {
        return c.data().pages.at("home").sections.at(section).components[std::size_t(index)];
    }
};

TEST_F(ReferenceEdits, PlacingReturnsTheIndexOrMinusOne)
{
    auto c = make();
    EXPECT_EQ(c->addReferenceToSection(1, "lib9", 3, "new", JsonMap({{"p", Json(1)}}), std::nullopt, "T"), 0);
    const TemplateComponent& placed = at(*c, 0, "new");
    EXPECT_EQ(placed.type, "reference");
    EXPECT_EQ(placed.refVersion, 3);
    EXPECT_TRUE(placed.instanceId->starts_with("reference_"));
    EXPECT_TRUE(placed.children.empty() && !placed.code && !placed.propsSchema);
    EXPECT_EQ(c->selection(), (TemplateSelection{.layout = 1, .section = "new", .component = 0}));
    EXPECT_EQ(c->insertReferenceIntoSection(99, 0, "lib9", 3, "main", {}, std::nullopt, std::nullopt), 3);
    EXPECT_EQ(c->insertReferenceIntoSection(-4, 0, "lib9", 3, "main", {}, std::nullopt, std::nullopt), 0);
    EXPECT_EQ(c->insertReferenceIntoLayoutAtPath(5, 0, {}, "lib9", 3, 2, "main", {}, std::nullopt, std::nullopt), 1);
    EXPECT_EQ(c->selection().childPath, (std::vector<int>{1}));

    // A path that ends on a node that is not a layout: −1, nothing notified.
    const TemplateData before = c->data();
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    EXPECT_EQ(c->insertReferenceIntoLayoutAtPath(0, 0, {0}, "lib9", 3, 2, "main", {}, std::nullopt, std::nullopt), -1);
    EXPECT_EQ(c->insertReferenceIntoLayoutAtPath(0, 0, {}, "lib9", 3, 1, "main", {}, std::nullopt, std::nullopt), -1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(c->data(), before);
}

TEST_F(ReferenceEdits, SelectedReferenceSteps)
{
    auto c = make();
    c->selectComponent(0, "main", 0);
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    EXPECT_FALSE(c->stampSelectedReferenceVersion(2));
    EXPECT_FALSE(c->retargetSelectedReferenceTo("lib1", 5));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(c->stampSelectedReferenceVersion(4));
    EXPECT_EQ(at(*c, 0).refVersion, 4);

    // Reset: all props replaced, slots decoded with fresh ids each time, none clears them.
    const Json defaults = referenceJson(R"({"s":[{"type":"text","instanceId":"old"},3],"empty":[1],"bad":"x"})");
    EXPECT_TRUE(c->resetSelectedReferenceToDefaults(JsonMap({{"b", Json(2)}}), 5, defaults));
    const std::string first = *at(*c, 0).slotChildren->at("s")[0].instanceId;
    EXPECT_EQ(at(*c, 0).slotChildren->size(), 1u);
    EXPECT_TRUE(c->resetSelectedReferenceToDefaults(JsonMap({{"b", Json(2)}}), 5, defaults));
    EXPECT_NE(*at(*c, 0).slotChildren->at("s")[0].instanceId, first);
    EXPECT_EQ(at(*c, 0).props.dump(), R"({"b":2})");
    EXPECT_TRUE(c->resetSelectedReferenceToDefaults({}, 5, std::nullopt));
    EXPECT_FALSE(at(*c, 0).slotChildren);

    // A retarget checked against the node the caller meant.
    EXPECT_FALSE(c->retargetSelectedReferenceTo("lib2", 1, std::string("someone_else")));
    EXPECT_TRUE(c->retargetSelectedReferenceTo("lib2", 1, std::string("r")));
    EXPECT_EQ(at(*c, 0).refId, "lib2");

    // Convert, then detach: instance id, title, props and slots come back.
    c->selectComponent(0, "main", 2);
    const TemplateComponent custom = at(*c, 2);
    EXPECT_FALSE(c->detachSelectedReferenceToCustom(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_TRUE(c->convertSelectedCustomToReference("lib3", 1));
    EXPECT_EQ(at(*c, 2).type, "reference");
    EXPECT_FALSE(at(*c, 2).code);
    EXPECT_TRUE(c->detachSelectedReferenceToCustom(custom.code, custom.propsSchema, custom.slotsLayout, custom.slotsSchema));
    EXPECT_EQ(at(*c, 2), custom);

    // A reference inside a layout node or a slot is never the selected reference.
    c->selectComponent(0, "main", 0);
    EXPECT_TRUE(c->resetSelectedReferenceToDefaults({}, 5, referenceJson(R"({"s":[{"type":"reference","refId":"q"}]})")));
    for (const bool inSlot : {false, true}) {
        SCOPED_TRACE(inSlot ? "slot child" : "layout child");
        if (inSlot)
            c->selectSlotChild(0, "main", 0, {{"s", 0}});
        else
            c->selectChildPath(0, "main", 1, {0});
        ASSERT_EQ(c->selectedComponent()->type, "reference");
        changed.clear();
        EXPECT_FALSE(c->stampSelectedReferenceVersion(9));
        EXPECT_FALSE(c->retargetSelectedReferenceTo("x", 1));
        EXPECT_FALSE(c->resetSelectedReferenceToDefaults({}, 1, std::nullopt));
        EXPECT_FALSE(c->detachSelectedReferenceToCustom(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        EXPECT_FALSE(c->convertSelectedCustomToReference("x", 1));
        EXPECT_EQ(changed.count(), 0);
    }
}

}  // namespace
}  // namespace selvo::template_doc
