// The document values: reading, writing, node operations, equality and text.
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/merge.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace selvo::template_doc {
namespace {

Json parseDoc(std::string_view text) { return Json::parse(text); }

TemplateComponent node(std::string_view text) { return TemplateComponent::fromJson(parseDoc(text)); }

std::string document(std::string_view components)
{
    return std::string(R"({"pages":{"home":{"sections":{"main":{"components":)") + std::string(components) + "}}}}}";
}

// A chain of nodes, each the only child (or slot child) of the one above.
std::string nested(int depth, bool throughSlots)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += throughSlots ? R"({"type":"box","slots":{"s":[)" : R"({"type":"box","children":[)";
    text += R"({"type":"leaf"})";
    for (int i = 0; i < depth; ++i)
        text += throughSlots ? "]}}" : "]}";
    return text;
}

TEST(TemplateDocumentWriter, WritesEveryNodeKeyInOrderWithNulls)
{
    EXPECT_EQ(node(R"({"type":"hero"})").toJson().dump(),
              R"({"type":"hero","instanceId":null,"title":null,"code":null,"propsSchema":null,"slotsSchema":null,)"
              R"("slotsLayout":null,"props":{},"children":[],"slots":null,"refId":null,"refVersion":null})");
    EXPECT_EQ(TemplateData::fromJson(parseDoc(R"({"pages":{}})")).toJson().dump(), R"({"pages":{},"props":{}})");
    EXPECT_EQ(TemplateData().toJson().dump(), R"({"pages":{},"props":{}})");

    // A full node written back: key order of maps kept, reals stay reals,
    // empty slots and layouts read as none.
    const char* full = R"({"type":"custom","instanceId":"c1","title":"Card","code":"<b/>",)"
                       R"("propsSchema":{"z":{"type":"number"},"a":{}},"slotsSchema":{"body":{"maxChildren":2}},)"
                       R"("slotsLayout":{"md":{"type":"row","children":["body",{"type":"col","children":["side"]}]}},)"
                       R"("props":{"w":1500.0,"b":true},"children":[],)"
                       R"("slots":{"side":[],"body":[{"type":"text","instanceId":"t","title":null,"code":null,)"
                       R"("propsSchema":null,"slotsSchema":null,"slotsLayout":null,"props":{},"children":[],)"
                       R"("slots":null,"refId":null,"refVersion":null}]},"refId":"lib1","refVersion":3})";
    EXPECT_EQ(node(full).toJson().dump(), full);
    const char* page = R"({"pages":{"b":{"props":{"x":1},"sections":{"s2":{"components":[]},"s1":{"components":[]}}},)"
                       R"("a":{"props":{},"sections":{}}},"props":{"theme":"dark"}})";
    EXPECT_EQ(TemplateData::fromJson(parseDoc(page)).toJson().dump(), page);
    // Stored landing pages write a page without sections as an empty list.
    EXPECT_EQ(TemplateData::fromJson(parseDoc(R"({"pages":{"home":{"sections":[]}}})")).toJson().dump(),
              R"({"pages":{"home":{"props":{},"sections":{}}},"props":{}})");
}

TEST(TemplateDocumentReader, FailsTheWholeReadOnAMissingOrWronglyTypedValue)
{
    const std::string cases[] = {
        R"({})",
        R"({"pages":null})",
        R"({"pages":[]})",
        R"([])",
        R"({"pages":{"home":3}})",
        R"({"pages":{"home":{}}})",  // sections are required
        R"({"pages":{"home":{"sections":{"main":"x"}}}})",
        R"({"pages":{"home":{"sections":[{"components":[]}]}}})",
        document(R"("x")"),
        document(R"([7])"),
        document(R"([{"props":{}}])"),
        document(R"([{"type":null}])"),
        document(R"([{"type":3}])"),
        document(R"([{"type":"a","refVersion":"2"}])"),
        document(R"([{"type":"a","children":"x"}])"),
        document(R"([{"type":"a","children":[1]}])"),
        document(R"([{"type":"a","instanceId":5}])"),
        document(R"([{"type":"a","slots":{"s":[{"type":"b","title":false}]}}])"),
        document(R"([{"type":"a","slotsLayout":{"sm":{"type":4,"children":[]}}}])"),
    };
    for (const std::string& text : cases)
        EXPECT_THROW((void)TemplateData::fromJson(parseDoc(text)), JsonReadError) << text;
}

TEST(TemplateDocumentReader, TakesDefaultsForUnusableValues)
{
    const TemplateComponent read = node(R"({"type":"a","props":"x","propsSchema":[1],"slotsSchema":"s",)"
                                        R"("refVersion":2.9,"slots":{},"slotsLayout":{},"children":null})");
    EXPECT_TRUE(read.props.empty());
    EXPECT_FALSE(read.propsSchema);
    EXPECT_FALSE(read.slotsSchema);
    EXPECT_EQ(read.refVersion, 2);
    EXPECT_FALSE(read.slotChildren);
    EXPECT_FALSE(read.slotsLayout);
    EXPECT_TRUE(read.children.empty());
    EXPECT_EQ(node(R"({"type":"a","refVersion":-2.9})").refVersion, -2);

    // A slot that is not a list is an empty slot, written back as [].
    const TemplateComponent slot = node(R"({"type":"a","slots":{"s":"x"}})");
    ASSERT_TRUE(slot.slotChildren);
    ASSERT_TRUE(slot.slotChildren->contains("s"));
    EXPECT_TRUE(slot.slotChildren->at("s").empty());
    EXPECT_EQ(slot.toJson()["slots"].dump(), R"({"s":[]})");

    const TemplateData data = TemplateData::fromJson(parseDoc(R"({"pages":{"p":{"props":[],"sections":{"m":{}}}},"props":5})"));
    EXPECT_TRUE(data.props.empty());
    EXPECT_TRUE(data.pages.at("p").props.empty());
    EXPECT_TRUE(data.pages.at("p").sections.at("m").components.empty());
}

TEST(TemplateDocumentReader, KeepsOnlyValidSlotLayoutNodes)
{
    const TemplateComponent read = node(R"({"type":"a","slotsLayout":{
        "sm":{"type":"row","children":["main",3,null,[],{"type":"","children":[]},{"type":"col","children":["x"]}]},
        "md":{"type":"","children":[]},
        "lg":{"type":"row"},
        "xl":"row"}})");
    ASSERT_TRUE(read.slotsLayout);
    ASSERT_EQ(read.slotsLayout->size(), 1u);
    const SlotLayoutNode& row = read.slotsLayout->at("sm");
    EXPECT_EQ(row.type, "row");
    ASSERT_EQ(row.children.size(), 2u);
    ASSERT_TRUE(row.children[0].slotKey());
    EXPECT_EQ(row.children[0].slotKey()->key, "main");
    ASSERT_TRUE(row.children[1].nested());
    EXPECT_EQ(row.children[1].nested()->node->type, "col");
    EXPECT_EQ(read.toJson()["slotsLayout"].dump(), R"({"sm":{"type":"row","children":["main",{"type":"col","children":["x"]}]}})");

    // The only arrangement invalid: none.
    EXPECT_FALSE(node(R"({"type":"a","slotsLayout":{"sm":{"type":"row"}}})").slotsLayout);
    EXPECT_EQ(SlotsLayoutConverter::toJson(std::nullopt).dump(), "null");
}

TEST(TemplateDocumentReader, RefusesNodesNestedBeyondTheBound)
{
    for (const bool throughSlots : {false, true}) {
        SCOPED_TRACE(throughSlots ? "slots" : "children");
        EXPECT_NO_THROW((void)TemplateData::fromJson(parseDoc(document("[" + nested(40, throughSlots) + "]"))));
        try {
            (void)TemplateData::fromJson(parseDoc(document("[" + nested(200, throughSlots) + "]")));
            ADD_FAILURE() << "read a document 200 levels deep";
        } catch (const JsonReadError& e) {
            EXPECT_NE(std::string(e.what()).find("64"), std::string::npos) << e.what();
        }
    }
    std::string layout = R"("x")";
    for (int i = 0; i < 200; ++i)
        layout = R"({"type":"row","children":[)" + layout + "]}";
    EXPECT_THROW((void)node(R"({"type":"a","slotsLayout":{"sm":)" + layout + "}}"), JsonReadError);
    // The bound is per read: a later shallow read is not refused.
    EXPECT_NO_THROW((void)node(nested(3, false)));
}

TEST(TemplateComponentKinds, CustomAndReferencePredicates)
{
    const struct {
        const char* json;
        bool custom;
        bool reference;
    } cases[] = {
        {R"({"type":"custom"})", true, false},
        {R"({"type":"reference","refId":"lib1"})", false, true},
        {R"({"type":"reference","refId":""})", false, false},
        {R"({"type":"reference"})", false, false},
        {R"({"type":"hero","refId":"lib1"})", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(node(c.json).isInlineCustom(), c.custom) << c.json;
        EXPECT_EQ(node(c.json).isReference(), c.reference) << c.json;
    }
}

TEST(TemplateComponentSlotInspection, CountsThroughSlotsOnly)
{
    // A grid child that is custom is not counted; the slot's reference is.
    EXPECT_EQ(node(R"({"type":"hero","children":[{"type":"grid","children":[{"type":"custom"}]}],
                       "slots":{"s":[{"type":"reference","refId":"r1"}]}})")
                  .inspectSlotDescendants(),
              (SlotDescendantCounts{.inlineCustomCount = 0, .referenceCount = 1}));
    // Depth first through the slots of slot children; the start is not counted.
    EXPECT_EQ(node(R"({"type":"custom","slots":{"a":[{"type":"custom","slots":{"b":[{"type":"reference","refId":"r"},
                       {"type":"reference","refId":""}]}}],"c":[{"type":"grid","children":[{"type":"custom"}],
                       "slots":{"d":[{"type":"custom"}]}}]}})")
                  .inspectSlotDescendants(),
              (SlotDescendantCounts{.inlineCustomCount = 2, .referenceCount = 1}));
    EXPECT_EQ(node(R"({"type":"custom"})").inspectSlotDescendants(), SlotDescendantCounts{});
}

std::int64_t fixedMicros() { return 1700000000123456; }

TEST(TemplateComponentFreshIds, RenewsSlotsThenChildrenThenTheNodeWithOneStamp)
{
    const TemplateComponent grid = node(R"({"type":"grid","instanceId":"old","props":{"gap":4},
        "children":[{"type":"a","instanceId":"a0","children":[{"type":"b"}]}],
        "slots":{"s":[{"type":"c","instanceId":"c0"}]}})");
    const TemplateComponent renewed = grid.withFreshInstanceIds(77);
    EXPECT_EQ(renewed.slotChildren->at("s")[0].instanceId, "c_77_0");
    EXPECT_EQ(renewed.children[0].children[0].instanceId, "b_77_1");
    EXPECT_EQ(renewed.children[0].instanceId, "a_77_2");
    EXPECT_EQ(renewed.instanceId, "grid_77_3");
    // Nothing else changes, and the original keeps its ids.
    EXPECT_EQ(renewed.copyWith([&](TemplateComponent& n) {
        n.instanceId = grid.instanceId;
        n.children = grid.children;
        n.slotChildren = grid.slotChildren;
    }), grid);
    EXPECT_EQ(grid.instanceId, "old");

    // The clock seam stamps calls without a given time; each call counts from 0.
    setInstanceIdClock(&fixedMicros);
    const TemplateComponent leaf = node(R"({"type":"text"})");
    EXPECT_EQ(leaf.withFreshInstanceIds().instanceId, "text_1700000000123456_0");
    EXPECT_EQ(leaf.withFreshInstanceIds().instanceId, "text_1700000000123456_0");
    EXPECT_FALSE(leaf.withFreshInstanceIds().slotChildren);
    setInstanceIdClock(nullptr);
    EXPECT_NE(leaf.withFreshInstanceIds().instanceId, "text_1700000000123456_0");
}

TEST(TemplateComponentFreshIds, StripsInstanceIdsAtAnyDepthAndKeepsTheRest)
{
    const Json input = parseDoc(R"({"type":"a","instanceId":"1","children":[{"type":"b","instanceId":"2"},7],
        "slots":{"s":[{"type":"c","instanceId":"3","slots":{"t":[{"instanceId":"4"}]}},"x"],"u":5}})");
    EXPECT_EQ(TemplateComponent::stripInstanceIdsFromJson(input).dump(),
              R"({"type":"a","children":[{"type":"b"},7],"slots":{"s":[{"type":"c","slots":{"t":[{}]}},"x"],"u":5}})");
    EXPECT_EQ(input["instanceId"], Json("1"));
    const Json oddSlots = parseDoc(R"({"instanceId":"1","slots":"none","children":{"instanceId":"2"}})");
    EXPECT_EQ(TemplateComponent::stripInstanceIdsFromJson(oddSlots).dump(), R"({"slots":"none","children":{"instanceId":"2"}})");
}

TEST(TemplateDocumentValues, EqualityHashAndTextForm)
{
    const TemplateData a = TemplateData::fromJson(parseDoc(document(R"([{"type":"hero","props":{"x":1,"y":[1,2]}}])")));
    const TemplateData b = TemplateData::fromJson(parseDoc(document(R"([{"type":"hero","props":{"y":[1,2],"x":1.0}}])")));
    const TemplateData c = TemplateData::fromJson(parseDoc(document(R"([{"type":"hero","props":{"x":1,"y":[2,1]}}])")));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, c);
    EXPECT_NE(node(R"({"type":"r","refVersion":1})"), node(R"({"type":"r","refVersion":2})"));
    EXPECT_NE(node(R"({"type":"r","slots":{"s":[]}})"), node(R"({"type":"r"})"));

    EXPECT_EQ(node(R"({"type":"hero","props":{"a":1}})").toString(),
              "TemplateComponent(type: hero, instanceId: null, title: null, code: null, propsSchema: null, "
              "slotsSchema: null, slotsLayout: null, props: {\"a\":1}, children: [], slots: null, refId: null, "
              "refVersion: null)");
    EXPECT_EQ(TemplateData().toString(), "TemplateData(pages: {}, props: {})");
    EXPECT_EQ(a.pages.at("home").toString().rfind("TemplatePage(props: {}, sections: {main: TemplateSectionData(components: [TemplateComponent(type: hero", 0), 0u);
}

TEST(TemplateDocumentValues, AnEditSharesWhatItDidNotChange)
{
    const TemplateData before = TemplateData::fromJson(parseDoc(document(R"([{"type":"hero"}])")));
    const TemplateData after = before.withProp("primary", Json("#fff"));
    EXPECT_EQ(&after.pages.entries(), &before.pages.entries());
    EXPECT_EQ(after.props["primary"], Json("#fff"));
    EXPECT_TRUE(before.props.empty());
    EXPECT_EQ(after.withProp("primary", Json(2)).props.dump(), R"({"primary":2})");
}

// What a save sends: the editor's changes since it took the document laid over
// the document a teammate (or another screen) wrote meanwhile; a node, section
// or page changed here that was deleted there refuses the merge.
TEST(TemplateDocumentMerge, KeepsWhatWasWrittenElsewhereWhereTheEditorLeftIt)
{
    using nlohmann::ordered_json;
    const auto n = [](const char* id, int v) {
        return ordered_json{{"type", "box"}, {"instanceId", id}, {"props", {{"v", v}}}};
    };
    // A node whose props hold a list of items with ids, one without, and nested nodes.
    const ordered_json slider = {
        {"type", "slider"},
        {"instanceId", "g"},
        {"props",
         {{"title", "t"},
          {"slides", {{{"id", "s1"}, {"t", "a"}}, {{"id", "s2"}, {"t", "b"}}, {{"id", 3}, {"t", "c"}}}},
          {"tags", {"x", "y"}},
          {"cta", {{"label", "Buy"}, {"link", {{"url", "/p"}, {"newTab", false}}}}}}},
        {"children", {n("k", 1), n("l", 1)}}};
    // An inline custom node: its code and its schemas go together.
    const ordered_json custom = {{"type", "custom"},
                                 {"instanceId", "u"},
                                 {"title", "Hero"},
                                 {"code", "v1"},
                                 {"propsSchema", {{"h", {{"type", "string"}}}}},
                                 {"slotsSchema", {{"s", ordered_json::object()}}},
                                 {"props", {{"h", "x"}}}};
    const ordered_json reference = {{"type", "reference"}, {"instanceId", "r"}, {"refId", "lib1"}, {"refVersion", 3}};
    ordered_json opened = {
        {"pages",
         {{"home",
           {{"props", {{"p", 1}}},
            {"sections",
             {{"main", {{"components", {n("a", 1), n("b", 1), n("c", 1)}}}},
              {"footer", {{"components", {n("f", 1), slider, reference, custom}}}}}}}},
          {"about", {{"props", ordered_json::object()}, {"sections", ordered_json::object()}}}}},
        {"props", {{"color", "red"}, {"font", "x"}}}};
    using Edit = std::function<void(ordered_json&)>;
    const auto main = [](ordered_json& d) -> ordered_json& { return d["pages"]["home"]["sections"]["main"]["components"]; };
    const auto g = [](ordered_json& d) -> ordered_json& { return d["pages"]["home"]["sections"]["footer"]["components"][1]; };
    const auto slides = [&](ordered_json& d) -> ordered_json& { return g(d)["props"]["slides"]; };
    const auto cta = [&](ordered_json& d) -> ordered_json& { return g(d)["props"]["cta"]; };
    const auto u = [](ordered_json& d) -> ordered_json& { return d["pages"]["home"]["sections"]["footer"]["components"][3]; };
    const auto slide = [](const ordered_json& id, const char* t) { return ordered_json{{"id", id}, {"t", t}}; };
    const auto reordered = [](ordered_json object, const std::vector<std::string>& keys) {
        ordered_json out = ordered_json::object();
        for (const std::string& key : keys)
            out[key] = object[key];
        return out;
    };
    struct Case {
        const char* name;
        Edit mine;
        Edit theirs;
        Edit expected;  // applied to `opened`; none: refused (model::EntryGone)
    };
    const Case cases[] = {
        {"theme props key by key", [](ordered_json& d) { d["props"]["color"] = "blue"; },
         [](ordered_json& d) { d["props"]["font"] = "y"; },
         [](ordered_json& d) { d["props"]["color"] = "blue"; d["props"]["font"] = "y"; }},
        {"another section", [&](ordered_json& d) { main(d)[1] = n("b", 2); },
         [&](ordered_json& d) { d["pages"]["home"]["sections"]["footer"]["components"][0] = n("f", 2); },
         [&](ordered_json& d) { main(d)[1] = n("b", 2); d["pages"]["home"]["sections"]["footer"]["components"][0] = n("f", 2); }},
        {"another node of the section", [&](ordered_json& d) { main(d)[1] = n("b", 2); },
         [&](ordered_json& d) { main(d)[0] = n("a", 2); },
         [&](ordered_json& d) { main(d)[0] = n("a", 2); main(d)[1] = n("b", 2); }},
        {"a node added there", [&](ordered_json& d) { main(d)[1] = n("b", 2); },
         [&](ordered_json& d) { main(d).push_back(n("d", 1)); },
         [&](ordered_json& d) { main(d)[1] = n("b", 2); main(d).push_back(n("d", 1)); }},
        {"a node removed here", [&](ordered_json& d) { main(d).erase(1); },
         [&](ordered_json& d) { main(d)[0] = n("a", 2); },
         [&](ordered_json& d) { main(d) = {n("a", 2), n("c", 1)}; }},
        {"the page's props", [&](ordered_json& d) { main(d)[2] = n("c", 2); },
         [](ordered_json& d) { d["pages"]["home"]["props"]["p"] = 2; },
         [&](ordered_json& d) { main(d)[2] = n("c", 2); d["pages"]["home"]["props"]["p"] = 2; }},
        {"a page added there, one removed here", [](ordered_json& d) { d["pages"].erase("about"); },
         [](ordered_json& d) { d["pages"]["contact"] = {{"props", ordered_json::object()}, {"sections", ordered_json::object()}}; },
         [](ordered_json& d) {
             d["pages"].erase("about");
             d["pages"]["contact"] = {{"props", ordered_json::object()}, {"sections", ordered_json::object()}};
         }},
        // Both wrote one node: the editor's own stand.
        {"one node both changed", [&](ordered_json& d) { main(d)[1] = n("b", 2); },
         [&](ordered_json& d) { main(d)[1] = n("b", 3); }, [&](ordered_json& d) { main(d)[1] = n("b", 2); }},
        // Nodes moved here: the editor's order, with the nodes written there.
        {"nodes moved here", [&](ordered_json& d) { main(d) = {n("a", 1), n("c", 1), n("b", 1)}; },
         [&](ordered_json& d) { main(d)[0] = n("a", 2); },
         [&](ordered_json& d) { main(d) = {n("a", 2), n("c", 1), n("b", 1)}; }},
        {"nodes moved here, one deleted there", [&](ordered_json& d) { main(d) = {n("c", 1), n("a", 1), n("b", 1)}; },
         [&](ordered_json& d) { main(d).erase(1); }, [&](ordered_json& d) { main(d) = {n("c", 1), n("a", 1)}; }},
        {"a node dropped in the middle here, one added there",
         [&](ordered_json& d) { main(d).insert(main(d).begin() + 1, n("x", 1)); },
         [&](ordered_json& d) { main(d).push_back(n("d", 1)); },
         [&](ordered_json& d) { main(d) = {n("a", 1), n("x", 1), n("b", 1), n("c", 1), n("d", 1)}; }},
        {"a node removed there, another changed here", [&](ordered_json& d) { main(d)[0] = n("a", 2); },
         [&](ordered_json& d) { main(d).erase(1); }, [&](ordered_json& d) { main(d) = {n("a", 2), n("c", 1)}; }},
        // Sections and pages moved here keep the merchant's order.
        {"sections moved here, a node changed there",
         [&](ordered_json& d) { d["pages"]["home"]["sections"] = reordered(d["pages"]["home"]["sections"], {"footer", "main"}); },
         [&](ordered_json& d) { main(d)[0] = n("a", 2); },
         [&](ordered_json& d) {
             main(d)[0] = n("a", 2);
             d["pages"]["home"]["sections"] = reordered(d["pages"]["home"]["sections"], {"footer", "main"});
         }},
        {"pages moved here, one added there after home",
         [&](ordered_json& d) { d["pages"] = reordered(d["pages"], {"about", "home"}); },
         [](ordered_json& d) { d["pages"]["contact"] = {{"props", {{"c", 1}}}, {"sections", ordered_json::object()}}; },
         [&](ordered_json& d) {
             d["pages"]["contact"] = {{"props", {{"c", 1}}}, {"sections", ordered_json::object()}};
             d["pages"] = reordered(d["pages"], {"about", "home", "contact"});
         }},
        // One node written on both sides: its props key by key, its nested nodes node by node.
        {"one node's other props", [&](ordered_json& d) { g(d)["props"]["title"] = "mine"; },
         [&](ordered_json& d) { g(d)["props"]["tags"] = {"z"}; },
         [&](ordered_json& d) { g(d)["props"]["title"] = "mine"; g(d)["props"]["tags"] = {"z"}; }},
        {"one node's nested nodes", [&](ordered_json& d) { g(d)["children"][0] = n("k", 2); },
         [&](ordered_json& d) { g(d)["children"][1] = n("l", 2); g(d)["props"]["title"] = "theirs"; },
         [&](ordered_json& d) {
             g(d)["children"] = {n("k", 2), n("l", 2)};
             g(d)["props"]["title"] = "theirs";
         }},
        {"a reference updated here, retargeted there",
         [&](ordered_json& d) { d["pages"]["home"]["sections"]["footer"]["components"][2]["refVersion"] = 4; },
         [&](ordered_json& d) {
             d["pages"]["home"]["sections"]["footer"]["components"][2]["refId"] = "fork1";
             d["pages"]["home"]["sections"]["footer"]["components"][2]["refVersion"] = 1;
         },
         [&](ordered_json& d) { d["pages"]["home"]["sections"]["footer"]["components"][2]["refVersion"] = 4; }},
        // A prop list of items with ids, item by item and member by member.
        {"other items of one list", [&](ordered_json& d) { slides(d)[0]["t"] = "A"; },
         [&](ordered_json& d) { slides(d)[2]["t"] = "C"; },
         [&](ordered_json& d) { slides(d)[0]["t"] = "A"; slides(d)[2]["t"] = "C"; }},
        {"other members of one item", [&](ordered_json& d) { slides(d)[1]["t"] = "B"; },
         [&](ordered_json& d) { slides(d)[1]["img"] = "b.png"; },
         [&](ordered_json& d) { slides(d)[1]["t"] = "B"; slides(d)[1]["img"] = "b.png"; }},
        {"items moved here, one changed and one added there",
         [&](ordered_json& d) { slides(d) = {slide(3, "c"), slide("s1", "a"), slide("s2", "b")}; },
         [&](ordered_json& d) { slides(d)[0]["t"] = "A"; slides(d).push_back(slide("s4", "d")); },
         [&](ordered_json& d) { slides(d) = {slide(3, "c"), slide("s1", "A"), slide("s2", "b"), slide("s4", "d")}; }},
        {"an item added here, one removed there", [&](ordered_json& d) { slides(d).push_back(slide("s5", "e")); },
         [&](ordered_json& d) { slides(d).erase(0); },
         [&](ordered_json& d) { slides(d) = {slide("s2", "b"), slide(3, "c"), slide("s5", "e")}; }},
        {"an item removed here, another changed there", [&](ordered_json& d) { slides(d).erase(1); },
         [&](ordered_json& d) { slides(d)[0]["t"] = "A"; },
         [&](ordered_json& d) { slides(d) = {slide("s1", "A"), slide(3, "c")}; }},
        {"one member both changed", [&](ordered_json& d) { slides(d)[0]["t"] = "mine"; },
         [&](ordered_json& d) { slides(d)[0]["t"] = "theirs"; }, [&](ordered_json& d) { slides(d)[0]["t"] = "mine"; }},
        // A list whose items have no ids goes as the editor holds it.
        {"a list without ids", [&](ordered_json& d) { g(d)["props"]["tags"] = {"x", "y", "m"}; },
         [&](ordered_json& d) { g(d)["props"]["tags"] = {"t", "y"}; },
         [&](ordered_json& d) { g(d)["props"]["tags"] = {"x", "y", "m"}; }},
        // A nested prop object member by member, at any depth.
        {"other members of a nested object", [&](ordered_json& d) { cta(d)["label"] = "Order"; },
         [&](ordered_json& d) { cta(d)["link"]["url"] = "/q"; },
         [&](ordered_json& d) { cta(d)["label"] = "Order"; cta(d)["link"]["url"] = "/q"; }},
        {"other members two levels down", [&](ordered_json& d) { cta(d)["link"]["newTab"] = true; },
         [&](ordered_json& d) { cta(d)["link"]["url"] = "/q"; cta(d)["icon"] = "cart"; },
         [&](ordered_json& d) {
             cta(d)["link"] = {{"url", "/q"}, {"newTab", true}};
             cta(d)["icon"] = "cart";
         }},
        {"a nested member removed here, another changed there", [&](ordered_json& d) { cta(d).erase("label"); },
         [&](ordered_json& d) { cta(d)["link"]["url"] = "/q"; },
         [&](ordered_json& d) { cta(d) = {{"link", {{"url", "/q"}, {"newTab", false}}}}; }},
        {"a nested object both changed in one member", [&](ordered_json& d) { cta(d)["link"]["url"] = "/mine"; },
         [&](ordered_json& d) { cta(d)["link"]["url"] = "/theirs"; },
         [&](ordered_json& d) { cta(d)["link"]["url"] = "/mine"; }},
        {"a nested object made a text here", [&](ordered_json& d) { cta(d) = "none"; },
         [&](ordered_json& d) { cta(d)["label"] = "Order"; }, [&](ordered_json& d) { cta(d) = "none"; }},
        // An inline custom node's code and schemas are one: never one side's code with the other's schema.
        {"custom code here, its schema there",
         [&](ordered_json& d) { u(d)["code"] = "v2"; },
         [&](ordered_json& d) {
             u(d)["propsSchema"]["k"] = {{"type", "number"}};
             u(d)["slotsSchema"] = nullptr;
             u(d)["slotsLayout"] = {{"sm", {{"type", "row"}, {"children", {"s"}}}}};
             u(d)["title"] = "Theirs";
         },
         [&](ordered_json& d) { u(d)["code"] = "v2"; u(d)["title"] = "Theirs"; }},
        {"custom schema here, its code there",
         [&](ordered_json& d) { u(d)["propsSchema"]["k"] = {{"type", "number"}}; u(d)["props"]["k"] = 1; },
         [&](ordered_json& d) { u(d)["code"] = "v3"; u(d)["props"]["h"] = "y"; },
         [&](ordered_json& d) {
             u(d)["propsSchema"]["k"] = {{"type", "number"}};
             u(d)["props"] = {{"h", "y"}, {"k", 1}};
         }},
        {"custom code changed there only", [&](ordered_json& d) { u(d)["props"]["h"] = "y"; },
         [&](ordered_json& d) { u(d)["code"] = "v3"; u(d)["slotsSchema"] = nullptr; },
         [&](ordered_json& d) { u(d)["props"]["h"] = "y"; u(d)["code"] = "v3"; u(d)["slotsSchema"] = nullptr; }},
        // Changed here, deleted there: nothing to lay the edit over.
        {"an item changed here, removed there", [&](ordered_json& d) { slides(d)[1]["t"] = "B"; },
         [&](ordered_json& d) { slides(d).erase(1); }, nullptr},
        {"a nested node changed here, removed there", [&](ordered_json& d) { g(d)["children"][1] = n("l", 2); },
         [&](ordered_json& d) { g(d)["children"].erase(1); }, nullptr},
        {"a node changed here, removed there", [&](ordered_json& d) { main(d)[1] = n("b", 2); },
         [&](ordered_json& d) { main(d).erase(1); }, nullptr},
        {"a section changed here, removed there", [&](ordered_json& d) { main(d)[1] = n("b", 2); },
         [](ordered_json& d) { d["pages"]["home"]["sections"].erase("main"); }, nullptr},
        {"a page changed here, removed there", [](ordered_json& d) { d["pages"]["about"]["props"]["p"] = 3; },
         [](ordered_json& d) { d["pages"].erase("about"); }, nullptr},
    };
    const auto read = [](const ordered_json& d) { return TemplateData::fromJson(Json::parse(d.dump())); };
    for (const Case& c : cases) {
        ordered_json mine = opened, theirs = opened, expected = opened;
        c.mine(mine);
        c.theirs(theirs);
        if (!c.expected) {
            EXPECT_THROW((void)documentOver(read(opened), read(mine), read(theirs)), model::EntryGone) << c.name;
            continue;
        }
        c.expected(expected);
        // Written out, so the order of pages, sections and members counts too.
        EXPECT_EQ(documentOver(read(opened), read(mine), read(theirs)).toJson().dump(), read(expected).toJson().dump())
            << c.name;
    }
    // Nothing written elsewhere: the editor's document as it stands.
    ordered_json mine = opened;
    mine["props"]["color"] = "blue";
    EXPECT_EQ(documentOver(read(opened), read(mine), read(opened)).toJson().dump(), read(mine).toJson().dump());
}

// A value both the editor and someone elsewhere changed, to other values, is
// told by its place with the value stored there, instead of the editor's going
// over it; the base the editor takes then makes the next save send the
// editor's value, keeping the other side's other changes.
TEST(TemplateDocumentMerge, AValueBothChangedIsToldWithItsStoredValue)
{
    using nlohmann::ordered_json;
    const ordered_json opened = {
        {"pages",
         {{"home",
           {{"props", {{"p", 1}}},
            {"sections",
             {{"main",
               {{"components",
                 {{{"type", "hero"},
                   {"instanceId", "h1"},
                   {"title", "Hero"},
                   {"props",
                    {{"title", "T"},
                     {"cta", {{"label", "Go"}, {"link", {{"url", "/"}}}}},
                     {"slides", {{{"id", "s1"}, {"t", "a"}}, {{"id", "s2"}, {"t", "b"}}}},
                     {"tags", {"x"}}}}}}}}}}}}}}},
        {"props", {{"color", "red"}, {"font", "x"}}}};
    using Edit = std::function<void(ordered_json&)>;
    const auto hero = [](ordered_json& d) -> ordered_json& { return d["pages"]["home"]["sections"]["main"]["components"][0]; };
    const std::string at = "pages/home/sections/main/h1";
    struct Told {
        std::string key;
        std::string owner;
        std::string field;
        ordered_json stored;
    };
    const struct Case {
        const char* name;
        Edit mine;
        Edit theirs;
        std::vector<Told> told;
    } cases[] = {
        {"a theme prop", [](ordered_json& d) { d["props"]["color"] = "blue"; },
         [](ordered_json& d) { d["props"]["color"] = "green"; d["props"]["font"] = "y"; }, {{"props/color", "", "color", "green"}}},
        {"a page prop", [](ordered_json& d) { d["pages"]["home"]["props"]["p"] = 2; },
         [](ordered_json& d) { d["pages"]["home"]["props"]["p"] = 3; }, {{"pages/home/props/p", "home", "p", 3}}},
        {"a node prop", [&](ordered_json& d) { hero(d)["props"]["title"] = "mine"; },
         [&](ordered_json& d) { hero(d)["props"]["title"] = "theirs"; hero(d)["props"]["tags"] = {"z"}; },
         {{at + "/props/title", "Hero", "title", "theirs"}}},
        {"a member of a nested object", [&](ordered_json& d) { hero(d)["props"]["cta"]["link"]["url"] = "/mine"; },
         [&](ordered_json& d) { hero(d)["props"]["cta"]["link"]["url"] = "/theirs"; hero(d)["props"]["cta"]["label"] = "Buy"; },
         {{at + "/props/cta/link/url", "Hero", "cta.link.url", "/theirs"}}},
        {"a member of a list item with an id", [&](ordered_json& d) { hero(d)["props"]["slides"][1]["t"] = "mine"; },
         [&](ordered_json& d) { hero(d)["props"]["slides"][1]["t"] = "theirs"; hero(d)["props"]["slides"][0]["t"] = "A"; },
         {{at + "/props/slides/s2/t", "Hero", "slides.t", "theirs"}}},
        {"a list without ids", [&](ordered_json& d) { hero(d)["props"]["tags"] = {"m"}; },
         [&](ordered_json& d) { hero(d)["props"]["tags"] = {"t"}; }, {{at + "/props/tags", "Hero", "tags", {"t"}}}},
        {"a node's title, named as it stands there", [&](ordered_json& d) { hero(d)["title"] = "Mine"; },
         [&](ordered_json& d) { hero(d)["title"] = "Theirs"; }, {{at + "/title", "Theirs", "title", "Theirs"}}},
        {"removed here, changed there", [](ordered_json& d) { d["props"].erase("color"); },
         [](ordered_json& d) { d["props"]["color"] = "green"; }, {{"props/color", "", "color", "green"}}},
        {"added on both sides", [](ordered_json& d) { d["props"]["logo"] = "m.png"; },
         [](ordered_json& d) { d["props"]["logo"] = "t.png"; }, {{"props/logo", "", "logo", "t.png"}}},
        {"two at once, in document order",
         [&](ordered_json& d) { hero(d)["props"]["title"] = "mine"; d["props"]["font"] = "m"; },
         [&](ordered_json& d) { hero(d)["props"]["title"] = "theirs"; d["props"]["font"] = "t"; },
         {{at + "/props/title", "Hero", "title", "theirs"}, {"props/font", "", "font", "t"}}},
        // Nothing to tell.
        {"the same value on both sides", [](ordered_json& d) { d["props"]["color"] = "blue"; },
         [](ordered_json& d) { d["props"]["color"] = "blue"; }, {}},
        {"other values of one node", [&](ordered_json& d) { hero(d)["props"]["title"] = "mine"; },
         [&](ordered_json& d) { hero(d)["props"]["cta"]["label"] = "Buy"; hero(d)["title"] = "Theirs"; }, {}},
        {"changed there, left here", [](ordered_json&) {}, [](ordered_json& d) { d["props"]["color"] = "green"; }, {}},
    };
    const auto read = [](const ordered_json& d) { return TemplateData::fromJson(Json::parse(d.dump())); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ordered_json mine = opened, theirs = opened;
        c.mine(mine);
        c.theirs(theirs);
        const DocumentChangedOnBoth both = documentChangedOnBoth(read(opened), read(mine), read(theirs));
        ASSERT_EQ(both.values.size(), c.told.size());
        for (std::size_t i = 0; i < c.told.size(); ++i) {
            EXPECT_EQ(both.values[i].key, c.told[i].key);
            EXPECT_EQ(both.values[i].owner, c.told[i].owner);
            EXPECT_EQ(both.values[i].field, c.told[i].field);
            EXPECT_EQ(both.values[i].stored.value(), c.told[i].stored);
        }
        // Saved again over the same store: nothing more to tell, the editor's values go.
        EXPECT_TRUE(documentChangedOnBoth(both.base, read(mine), read(theirs)).values.empty());
        EXPECT_EQ(documentOver(both.base, read(mine), read(theirs)).toJson().dump(),
                  documentOver(read(opened), read(mine), read(theirs)).toJson().dump());
    }
}

// What an editor shows and builds on once its save is answered: the document
// written with what was typed since the save left laid over it; a part typed
// into since that the document written no longer holds keeps the editor's.
TEST(TemplateDocumentMerge, ASavedEditorTakesTheDocumentWrittenUnderWhatWasTypedSince)
{
    using nlohmann::ordered_json;
    const auto doc = [](const char* color, const char* font, ordered_json nodes) {
        const ordered_json d = {{"pages", {{"home", {{"props", ordered_json::object()},
                                                     {"sections", {{"main", {{"components", nodes}}}}}}}}},
                                {"props", {{"color", color}, {"font", font}}}};
        return TemplateData::fromJson(Json::parse(d.dump()));
    };
    const auto n = [](const char* id, int v) { return ordered_json{{"type", "box"}, {"instanceId", id}, {"props", {{"v", v}}}}; };
    const TemplateData sent = doc("blue", "x", {n("a", 1), n("b", 1)});
    const TemplateData written = doc("blue", "y", {n("a", 1), n("b", 1)});  // a teammate's font
    const TemplateData bGone = doc("blue", "y", {n("a", 1)});
    struct Case {
        const char* name;
        TemplateData now;
        TemplateData written;
        TemplateData shown;
        TemplateData base;
    };
    const Case cases[] = {
        {"nothing typed since", sent, written, written, written},
        {"a colour typed since", doc("green", "x", {n("a", 1), n("b", 1)}), written,
         doc("green", "y", {n("a", 1), n("b", 1)}), written},
        {"a node typed into since, gone meanwhile", doc("blue", "x", {n("a", 1), n("b", 2)}), bGone,
         doc("blue", "x", {n("a", 1), n("b", 2)}), sent},
    };
    for (const Case& c : cases) {
        const SavedDocument taken = savedDocument(sent, c.now, c.written);
        EXPECT_EQ(taken.shown.toJson().dump(), c.shown.toJson().dump()) << c.name;
        EXPECT_EQ(taken.base.toJson().dump(), c.base.toJson().dump()) << c.name;
    }
}

}  // namespace
}  // namespace selvo::template_doc
