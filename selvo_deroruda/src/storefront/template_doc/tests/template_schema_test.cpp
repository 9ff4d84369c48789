// The schema values, prop definitions and prop tools.
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"

#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace selvo::template_doc {
namespace {

Json parseSchema(std::string_view text) { return Json::parse(text); }

TemplateSchema schema(std::string_view text) { return TemplateSchema::fromMap(parseSchema(text)); }

List<Json> items(std::string_view array)
{
    const Json list = parseSchema(array);
    std::vector<Json> out;
    for (const OrderedJson& item : list.value())
        out.emplace_back(item);
    return List<Json>(std::move(out));
}

TEST(TemplateSchemaReader, TakesDefaultsForWhatIsMissing)
{
    const TemplateSchema empty = schema("{}");
    EXPECT_EQ(empty.name, "unknown");
    EXPECT_EQ(empty.version, "1.0.0");
    EXPECT_TRUE(empty.components.empty() && empty.pages.empty() && empty.propsSchema.empty()
                && empty.sharedComponentsPropsSchema.empty());
    EXPECT_EQ(empty, schema(R"({"name":null,"pages":null,"components":null})"));
    EXPECT_EQ(empty.toString(), "TemplateSchema(name: unknown, version: 1.0.0, components: {}, pages: {}, "
                                "propsSchema: {}, sharedComponentsPropsSchema: {})");

    const TemplateSchema read = schema(R"({"name":"Shop","version":"2",
        "components":{"hero":{"propsSchema":{"title":{}}},"card":{"name":"Card","category":"media","imageUrl":"u"},"bad":3},
        "pages":{"home":{},"shop":{"name":"Shop","path":"/s","sections":{"top":{"description":"d"},"x":1},
            "layout":{"md":"x","sm":[{"children":[1,2,"hero",1.5]},4,{"type":"col"}]}}}})");
    EXPECT_EQ(read.components.entries().size(), 2u);  // the entry that is not an object is skipped
    const TemplateComponentSchema& hero = read.components.at("hero");
    EXPECT_EQ(hero.toString(), "TemplateComponentSchema(id: hero, name: hero, category: general, imageUrl: null, "
                               "propsSchema: {title: PropSchema(id: title, label: title, type: string, "
                               "description: null, tool: PropTool.none(), defaultValue: null)})");
    EXPECT_EQ(read.components.at("card").imageUrl, "u");

    const TemplatePageSchema& home = read.pages.at("home");
    EXPECT_EQ(home.name, "home");
    EXPECT_EQ(home.path, "/home");
    EXPECT_TRUE(home.sections.empty() && home.layout.empty());
    EXPECT_EQ(read.pages.entries().front().first, "home");

    const TemplatePageSchema& shop = read.pages.at("shop");
    EXPECT_EQ(shop.path, "/s");
    ASSERT_EQ(shop.sections.size(), 1u);
    EXPECT_EQ(shop.sections.at("top").name, "top");
    EXPECT_EQ(shop.sections.at("top").description, "d");
    ASSERT_EQ(shop.layout.entries().front().first, "md");
    EXPECT_TRUE(shop.layout.at("md").empty());
    const List<TemplatePageRowSchema>& rows = shop.layout.at("sm");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, "row");
    EXPECT_EQ(rows[0].children, (List<std::string>{"1", "2", "hero", "1.5"}));
    EXPECT_EQ(rows[1].toString(), "TemplatePageRowSchema(type: col, children: [])");
}

TEST(TemplateSchemaReader, ReadsTheVersionAsTextOrAsANumber)
{
    const struct {
        const char* text;
        const char* version;
    } cases[] = {
        {R"({"version":"1.2.0"})", "1.2.0"},
        {R"({"version":1})", "1"},
        {R"({"version":2.5})", "2.5"},
        {R"({"version":null})", "1.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(schema(c.text).version, c.version) << c.text;
}

TEST(TemplateSchemaReader, FailsOnAWronglyTypedValue)
{
    for (const char* text : {
             "[]",
             R"({"name":3})",
             R"({"version":true})",
             R"({"version":["1"]})",
             R"({"pages":"x"})",
             R"({"components":[]})",
             R"({"propsSchema":[]})",
             R"({"pages":{"p":{"name":5}}})",
             R"({"pages":{"p":{"layout":[]}}})",
             R"({"pages":{"p":{"sections":{"s":{"name":false}}}}})",
             R"({"pages":{"p":{"layout":{"sm":[{"children":"a"}]}}}})",
             R"({"components":{"c":{"propsSchema":{"t":{"name":5}}}}})",
             R"({"propsSchema":{"t":{"id":5}}})",
             R"({"propsSchema":{"t":{"tool":"slider","toolOptions":"x"}}})",
             R"({"propsSchema":{"t":{"selectOptions":"x"}}})",
             R"({"propsSchema":{"t":{"toolOptions":{"options":3}}}})",
             R"({"propsSchema":{"t":{"tool":{"type":"slider","max":"10"}}}})",
             R"({"sharedComponentsPropsSchema":{"t":{"tool":{"type":"code","lang":1}}}})",
         })
        EXPECT_THROW((void)schema(text), JsonReadError) << text;
}

TEST(PropSchemaParse, IdLabelTypeAndDefault)
{
    const TemplateSchema read = schema(R"({"propsSchema":{
        "key":{"id":"other","name":"Other","type":"number","description":"d","default":3},
        "plain":{},
        "nulled":{"default":null},
        "falsy":{"default":false},
        "skipped":"x"}})");
    ASSERT_EQ(read.propsSchema.size(), 4u);
    const PropSchema& key = read.propsSchema.at("key");
    EXPECT_EQ(key.id, "other");
    EXPECT_EQ(key.label, "Other");
    EXPECT_EQ(key.type, "number");
    EXPECT_EQ(key.description, "d");
    EXPECT_EQ(key.defaultValue, Json(3));
    const PropSchema& plain = read.propsSchema.at("plain");
    EXPECT_EQ(plain.label, "plain");
    EXPECT_EQ(plain.type, "string");
    EXPECT_FALSE(plain.defaultValue);
    EXPECT_FALSE(read.propsSchema.at("nulled").defaultValue);
    EXPECT_EQ(read.propsSchema.at("falsy").defaultValue, Json(false));
    EXPECT_EQ(PropSchema::parse(parseSchema(R"({"id":null})")).id, "");
}

TEST(PropToolParse, KindsFromToolAndDefinition)
{
    const struct {
        const char* tool;
        const char* definition;
        PropTool expected;
    } cases[] = {
        {R"("Slider")", R"({"toolOptions":{"min":0,"max":10,"step":0.5}})", PropToolSlider{0.0, 10.0, 0.5}},
        {R"({"type":"slider","max":5})", R"({"toolOptions":{"max":10,"min":1}})", PropToolSlider{1.0, 5.0, std::nullopt}},
        {R"("range")", R"({})", PropToolRange{}},
        // A tool name takes its bounds only from the tool options.
        {R"({"type":"RANGE","min":2})", R"({})", PropToolRange{2.0, std::nullopt, std::nullopt}},
        {R"({"type":"select"})", R"({"selectOptions":["a"],"toolOptions":{"options":["b"]}})", PropToolSelect{items(R"(["a"])")}},
        {R"({"type":"select"})", R"({"toolOptions":{"options":["b"]}})", PropToolSelect{items(R"(["b"])")}},
        {R"({"type":"select","options":["c"]})", R"({"selectOptions":["a"]})", PropToolSelect{items(R"(["c"])")}},
        {R"("select")", R"({})", PropToolSelect{}},
        {"null", R"({"selectOptions":[1]})", PropToolSelect{items("[1]")}},
        {"3", R"({"selectOptions":[]})", PropTool()},
        {R"({"type":"foo"})", R"({"selectOptions":["a"]})", PropTool()},
        {R"({})", R"({"selectOptions":["a"]})", PropTool()},
        {R"("code")", R"({})", PropToolCode{"html"}},
        {R"("code")", R"({"toolOptions":{"lang":"css"}})", PropToolCode{"css"}},
        {R"({"type":"code","lang":"js"})", R"({"toolOptions":{"lang":"css"}})", PropToolCode{"js"}},
        {R"("customComponentCode")", R"({})", PropToolCustomComponentCode{}},
        {R"({"type":"CUSTOM_COMPONENT_CODE"})", R"({})", PropToolCustomComponentCode{}},
        {R"("Color")", R"({})", PropToolColor{}},
        {R"("image")", R"({})", PropToolImage{}},
        {R"("DateTime")", R"({})", PropToolDateTime{}},
        {R"("date")", R"({})", PropToolDate{}},
        {R"("time")", R"({})", PropToolTime{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.definition);
        const PropTool tool = PropTool::parse(parseSchema(c.tool), parseSchema(c.definition));
        EXPECT_EQ(tool, c.expected) << tool.toString();
        EXPECT_EQ(tool.hash(), c.expected.hash());
    }
    // Through a definition: the "tool" member.
    EXPECT_EQ(PropSchema::parse(parseSchema(R"({"id":"c","tool":"color"})")).tool.kind(), PropTool::Kind::color);
}

TEST(PropToolParse, SelectOptionsAndTextForms)
{
    EXPECT_EQ(parseSelectToolOptions(items(R"(["A",2,{"value":1,"name":"One"},{"label":"x"},true,1.5,
                                              {"value":"v","label":"L","name":"N"},{"value":null}])")),
              (std::vector<SelectOptionEntry>{{"A", "A"}, {"2", "2"}, {"1", "One"}, {"true", "true"}, {"1.5", "1.5"},
                                              {"v", "L"}}));
    EXPECT_EQ((SelectOptionEntry{"1", "One"}).toString(), "SelectOptionEntry(1, One)");

    EXPECT_EQ(PropTool(PropToolSlider{0.0, 10.0, 0.5}).toString(), "PropTool.slider(min: 0.0, max: 10.0, step: 0.5)");
    EXPECT_EQ(PropTool(PropToolRange{}).toString(), "PropTool.range(min: null, max: null, step: null)");
    EXPECT_EQ(PropTool(PropToolSelect{items(R"(["A",2])")}).toString(), "PropTool.select(options: [A, 2])");
    EXPECT_EQ(PropTool(PropToolCode{}).toString(), "PropTool.code(lang: html)");
    EXPECT_EQ(PropTool().toString(), "PropTool.none()");
    EXPECT_EQ(PropTool(PropToolCustomComponentCode{}).toString(), "PropTool.customComponentCode()");
    EXPECT_NE(PropTool(PropToolDate{}), PropTool(PropToolTime{}));
    EXPECT_NE(PropTool(PropToolSlider{}), PropTool(PropToolRange{}));
}

TEST(TemplateSchemaValues, CopyWithKeepsTheOtherFields)
{
    const TemplateSchema read = schema(R"({"name":"S","pages":{"home":{},"product":{"name":"P"}},
                                          "propsSchema":{"bg":{"tool":"color"}}})");
    const TemplateSchema single = read.copyWith([&](TemplateSchema& s) {
        s.pages = OrderedMap<TemplatePageSchema>({{"product", read.pages.at("product")}});
    });
    EXPECT_EQ(single.name, "S");
    EXPECT_EQ(single.propsSchema, read.propsSchema);
    ASSERT_EQ(single.pages.size(), 1u);
    EXPECT_EQ(single.pages.at("product").name, "P");
    EXPECT_NE(single, read);
    EXPECT_EQ(read, schema(R"({"propsSchema":{"bg":{"tool":"color"}},"pages":{"product":{"name":"P"},"home":{}},"name":"S"})"));
}

}  // namespace
}  // namespace selvo::template_doc
