// The canvas's pure choices, as tables.
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"

#include <gtest/gtest.h>

namespace selvo::ui::canvas {
namespace {

using template_doc::TemplateComponent;

TemplateComponent nodeOf(const char* json) { return TemplateComponent::fromJson(Json::parse(json)); }

TEST(CanvasRules, ColumnWidthFollowsWindowAndBreakpoint)
{
    const struct {
        int window;
        const char* breakpoint;
        double width;
        int margin;
    } cases[] = {
        {599, "lg", 599 * 0.95, 4}, {599, "sm", 599 * 0.95, 4}, {600, "sm", 420, 8},
        {600, "md", 840, 8},        {1400, "lg", 1180, 8},      {1400, "xl", 840, 8},
    };
    for (const auto& c : cases) {
        const ColumnWidth got = canvasColumnWidth(c.window, c.breakpoint);
        EXPECT_DOUBLE_EQ(got.width, c.width) << c.window << c.breakpoint;
        EXPECT_EQ(got.margin, c.margin) << c.window << c.breakpoint;
    }
}

TEST(CanvasRules, PicturesLoadOverHttpsOrFromThisMachine)
{
    const struct {
        const char* url;
        bool loads;
    } cases[] = {
        {"https://cdn.example.com/a.png", true}, {"http://127.0.0.1:8080/a.png", true},
        {"http://localhost/a.png", true},        {"http://[::1]/a.png", true},
        {"http://cdn.example.com/a.png", false}, {"file:///etc/passwd", false},
        {"ftp://example.com/a.png", false},      {"", false},
        {"not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLoadablePictureUrl(c.url), c.loads) << c.url;
}

TEST(CanvasRules, LayoutPropsAtABreakpoint)
{
    const struct {
        const char* node;
        const char* breakpoint;
        int columns;
        double gap;
        bool row;
    } cases[] = {
        {R"({"type":"grid","props":{"columns":2}})", "md", 2, 4, false},
        {R"({"type":"grid","props":{"columns":0}})", "md", 1, 4, false},
        {R"({"type":"grid","props":{"columns":20}})", "md", 12, 4, false},
        {R"({"type":"grid","props":{"columns":3.9}})", "md", 3, 4, false},
        {R"({"type":"grid","props":{"columns":"3"}})", "md", 1, 4, false},
        // A map: the breakpoint, then lg, md, sm (not the key rule).
        {R"({"type":"grid","props":{"columns":{"md":4}}})", "sm", 4, 4, false},
        {R"({"type":"grid","props":{"columns":{"sm":2,"lg":5}}})", "md", 5, 4, false},
        {R"({"type":"grid","props":{"columns":{"sm":2,"md":"x"}}})", "md", 2, 4, false},
        {R"({"type":"grid","props":{"columns":{"md":"x"}}})", "md", 1, 4, false},
        {R"({"type":"flex","props":{"columns":6,"direction":"row","gap":{"lg":9}}})", "sm", 1, 9, true},
        {R"({"type":"flex","props":{"direction":"Row"}})", "sm", 1, 4, false},
        {R"({"type":"container","props":{"columns":6,"direction":"row"}})", "sm", 1, 4, true},
    };
    for (const auto& c : cases) {
        const TemplateComponent node = nodeOf(c.node);
        EXPECT_EQ(resolveColumns(node, c.breakpoint), c.columns) << c.node;
        EXPECT_DOUBLE_EQ(resolveGap(node, c.breakpoint), c.gap) << c.node;
        EXPECT_EQ(isFlexRow(node, c.breakpoint), c.row) << c.node;
    }
}

TEST(CanvasRules, EachArrangementClampsItsGap)
{
    using Kind = ChildArrangement::Kind;
    const struct {
        const char* node;
        Kind kind;
        double gap;
    } cases[] = {
        {R"({"type":"container","props":{"gap":10}})", Kind::stacked, 10},
        {R"({"type":"grid","props":{"gap":10}})", Kind::grid, 8},
        {R"({"type":"flex","props":{"gap":10,"direction":"row"}})", Kind::wrappingRow, 10},
        {R"({"type":"flex","props":{"gap":1,"direction":"row"}})", Kind::wrappingRow, 2},
        {R"({"type":"flex","props":{"gap":20}})", Kind::stacked, 12},
        {R"({"type":"container","props":{"gap":-3,"direction":"row"}})", Kind::stacked, 0},
        {R"({"type":"grid","props":{"gap":1}})", Kind::grid, 1},
    };
    for (const auto& c : cases) {
        const ChildArrangement got = arrangementOf(nodeOf(c.node), "md");
        EXPECT_EQ(got.kind, c.kind) << c.node;
        EXPECT_DOUBLE_EQ(got.gap, c.gap) << c.node;
    }
    EXPECT_EQ(gridLines(5, 2), (std::vector<std::vector<int>>{{0, 1}, {2, 3}, {4}}));
    EXPECT_EQ(gridLines(0, 3), (std::vector<std::vector<int>>{}));
}

TEST(CanvasRules, FullSlots)
{
    const TemplateComponent owner = nodeOf(R"({"type":"custom",
        "slotsSchema":{"two":{"maxChildren":2},"cut":{"maxChildren":2.7},"zero":{"maxChildren":0},
                       "negative":{"maxChildren":-1},"text":{"maxChildren":"2"},"free":{},"odd":"not a map"},
        "slots":{"two":[{"type":"a"},{"type":"b"}],"cut":[{"type":"a"},{"type":"b"}],"negative":[{"type":"a"}],
                 "text":[{"type":"a"},{"type":"b"}],"odd":[{"type":"a"}]}})");
    const struct {
        const char* key;
        bool full;
    } cases[] = {{"two", true},      {"cut", true},   {"zero", true}, {"negative", false},
                 {"text", false},    {"free", false}, {"odd", false}, {"missing", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isSlotFull(owner, c.key), c.full) << c.key;
    EXPECT_EQ(slotDefinition(owner, "odd"), std::nullopt);
}

TEST(CanvasRules, SlotArrangements)
{
    const auto leaf = [](std::string key) { return SlotArrangement{.keys = {std::move(key)}}; };
    const TemplateComponent row = nodeOf(R"({"type":"custom","slotsSchema":{"a":{},"b":{}},
        "slotsLayout":{"sm":{"type":"row","children":["a","ghost","b"]}}})");
    // Only an "sm" layout: the key rule falls back to it at "lg".
    EXPECT_EQ(slotArrangement(row, "lg"), (SlotArrangement{.row = true, .parts = {leaf("a"), leaf("b")}}));

    const TemplateComponent plain = nodeOf(R"({"type":"custom","slotsSchema":{"b":{},"a":{}}})");
    EXPECT_EQ(slotArrangement(plain, "md"), (SlotArrangement{.parts = {leaf("b"), leaf("a")}}));
    EXPECT_EQ(slotArrangement(nodeOf(R"({"type":"text"})"), "md"), std::nullopt);

    const TemplateComponent ghosts = nodeOf(R"({"type":"custom","slotsSchema":{"a":{}},
        "slotsLayout":{"md":{"type":"row","children":["ghost",{"type":"column","children":["ghost"]}]}}})");
    EXPECT_EQ(slotArrangement(ghosts, "md"), SlotArrangement{});

    const TemplateComponent nested = nodeOf(R"({"type":"custom","slotsSchema":{"a":{},"b":{}},
        "slotsLayout":{"md":{"type":"column","children":["a",{"type":"row","children":["b"]}]}}})");
    EXPECT_EQ(slotArrangement(nested, "md"),
              (SlotArrangement{.parts = {leaf("a"), SlotArrangement{.row = true, .parts = {leaf("b")}}}}));
}

TEST(CanvasRules, ShownRowsFallBackToThePagesSectionsNeverToNothing)
{
    const struct {
        const char* page;
        const char* layoutKey;
        const char* document;  // the document page; null: none
        std::vector<ShownRow> rows;
    } cases[] = {
        // The layout's rows as they are, also an empty one.
        {R"({"sections":{"a":{}},"layout":{"md":[{"type":"row","children":["a","b"]},{"type":"column"}]}})", "md",
         R"({"sections":{"z":{}}})", {{"row", {"a", "b"}}, {"column", {}}}},
        // No rows at that key: the schema's sections, then those only the document holds, stacked.
        {R"({"sections":{"b":{},"a":{}},"layout":{"lg":[{"children":["a"]}]}})", "md",
         R"({"sections":{"a":{"components":[]},"c":{"components":[]}}})", {{"column", {"b", "a", "c"}}}},
        {R"({"layout":{"md":[]}})", "md", R"({"sections":{"main":{},"extra":{}}})", {{"column", {"main", "extra"}}}},
        // Nothing anywhere: the one section landing pages fill.
        {R"({})", "sm", nullptr, {{"column", {"main"}}}},
        {R"({})", "sm", R"({"sections":[]})", {{"column", {"main"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const auto schema = template_doc::TemplateSchema::fromMap(
            Json::parse(std::string(R"({"pages":{"p":)") + c.page + "}}"));
        std::optional<template_doc::TemplateData> document;
        if (c.document)
            document = template_doc::TemplateData::fromJson(Json::parse(std::string(R"({"pages":{"p":)") + c.document + "}}"));
        EXPECT_EQ(shownRows(schema.pages.at("p"), c.layoutKey, document ? document->pages.find("p") : nullptr), c.rows);
    }
}

TEST(CanvasRules, CatalogueSearchAndGroups)
{
    const auto schema = template_doc::TemplateSchema::fromMap(Json::parse(R"({"components":{
        "hero_banner":{"name":"Banner","category":"marketing"},
        "title":{"name":"Hero","category":"text"},
        "slider":{"name":"Slider","category":"hero"},
        "cta":{"name":"banner","category":"marketing"},
        "faq":{"name":"Questions","category":"FAQ"}}})"));
    const auto names = [](const std::vector<CatalogueGroup>& groups) {
        std::string out;
        for (const CatalogueGroup& group : groups) {
            out += group.category + ":";
            for (const CatalogueEntry& entry : group.entries)
                out += entry.id + ",";
            out += " ";
        }
        return out;
    };
    EXPECT_EQ(names(catalogueGroups(schema, "")), "FAQ:faq, hero:slider, marketing:hero_banner,cta, text:title, ");
    EXPECT_EQ(names(catalogueGroups(schema, "HERO")), "hero:slider, marketing:hero_banner, text:title, ");
    EXPECT_EQ(names(catalogueGroups(schema, "nothing")), "");
}

}  // namespace
}  // namespace selvo::ui::canvas
