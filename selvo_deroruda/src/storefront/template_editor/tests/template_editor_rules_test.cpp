// The template editor screen's pure choices: the merge of a saved document
// over the baseline, the first page and breakpoint, the page menu's labels,
// the catalogue order, the library slot layouts and the layout fallback.
#include "selvo/store_templates/store_template.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui::template_editor {
namespace {

Json parse(const char* text)
{
    return Json::parse(text);
}

std::vector<std::string> jsonKeysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object->items())
        keys.push_back(key);
    return keys;
}

TEST(TemplateEditorMerge, SavedValuesWinSectionsReplaceWholeAndDefaultsStay)
{
    const Json defaults = parse(R"({
        "pages": {
            "home": {"props": {"title": "Shop", "seo": {"a": 1, "b": 2}},
                     "sections": {"header": {"components": [{"type": "hero"}, {"type": "text"}]},
                                  "main": {"components": [{"type": "grid"}]}}},
            "product": {"props": {}, "sections": {"main": {"components": [{"type": "gallery"}]}}}
        },
        "props": {"primaryColor": "#111", "font": {"family": "A", "size": 14}, "list": [1, 2, 3], "radius": 8}
    })");
    const Json saved = parse(R"({
        "pages": {
            "blog": {"props": {}, "sections": {"main": {"components": []}}},
            "home": {"props": {"seo": {"b": 20}}, "sections": {"header": {"components": [{"type": "banner"}]},
                                                                 "extra": {"components": []}}}
        },
        "props": {"font": {"size": 16}, "list": [9], "radius": null, "added": true},
        "ignored": 1
    })");
    const Json before = defaults;
    const Json merged = mergeTemplateData(saved, defaults);

    EXPECT_EQ(jsonKeysOf(merged["pages"]), (std::vector<std::string>{"home", "product", "blog"}));
    const Json home = merged["pages"]["home"];
    EXPECT_EQ(home["props"], parse(R"({"title": "Shop", "seo": {"a": 1, "b": 20}})"));
    // The saved section replaces the default one whole, in its place; the others stay; new ones follow.
    EXPECT_EQ(jsonKeysOf(home["sections"]), (std::vector<std::string>{"header", "main", "extra"}));
    EXPECT_EQ(home["sections"]["header"], parse(R"({"components": [{"type": "banner"}]})"));
    EXPECT_EQ(home["sections"]["main"], parse(R"({"components": [{"type": "grid"}]})"));
    EXPECT_EQ(merged["pages"]["product"], defaults["pages"]["product"]);
    EXPECT_EQ(merged["pages"]["blog"], saved["pages"]["blog"]);
    // Theme props merge deeply; null, arrays and scalars replace.
    EXPECT_EQ(merged["props"],
              parse(R"({"primaryColor": "#111", "font": {"family": "A", "size": 16}, "list": [9], "radius": null, "added": true})"));
    EXPECT_FALSE(merged.contains("ignored"));
    EXPECT_EQ(defaults, before);
}

TEST(TemplateEditorMerge, EdgeCasesOfMissingOrOddParts)
{
    const Json defaults = parse(R"({"pages": {"home": {"props": {"a": 1}, "sections": {"s": {"components": []}}}},
                                    "props": {"x": 1}})");
    struct Case final {
        const char* name;
        std::optional<Json> saved;
        Json expected;
    };
    const Case cases[] = {
        {"nothing saved", std::nullopt, defaults},
        {"pages not an object", parse(R"({"pages": [1], "props": {"x": 2}})"),
         parse(R"({"pages": {"home": {"props": {"a": 1}, "sections": {"s": {"components": []}}}}, "props": {"x": 2}})")},
        {"a saved page without sections keeps the default ones", parse(R"({"pages": {"home": {"props": {"a": 2}}}})"),
         parse(R"({"pages": {"home": {"props": {"a": 2}, "sections": {"s": {"components": []}}}}, "props": {"x": 1}})")},
        {"a saved page that is not an object keeps the default page", parse(R"({"pages": {"home": 3}})"), defaults},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergeTemplateData(c.saved, defaults), c.expected) << c.name;
    // A baseline without pages or props takes the saved ones.
    EXPECT_EQ(mergeTemplateData(parse(R"({"pages": {"p": {}}, "props": {"k": 1}})"), parse("{}")),
              parse(R"({"pages": {"p": {}}, "props": {"k": 1}})"));
}

TEST(TemplateEditorStore, SavedDocumentLinkAndReadOnlyRule)
{
    Store store;
    store.id = "s1";
    EXPECT_EQ(savedTemplateData(store), std::nullopt);
    store.metadata = JsonMap(parse(R"({"templateData": {"pages": {}}, "other": 1})"));
    EXPECT_EQ(savedTemplateData(store), parse(R"({"pages": {}})"));
    EXPECT_EQ(metadataWithTemplateData(store, parse(R"({"pages": {"home": {}}})")).json(),
              parse(R"({"templateData": {"pages": {"home": {}}}, "other": 1})"));
    store.metadata = JsonMap(parse(R"({"templateData": [1]})"));
    EXPECT_THROW((void)savedTemplateData(store), std::runtime_error);

    for (const auto& [id, expected] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
             {std::nullopt, std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt}, {" st1 ", "st1"}}) {
        store.templateId = id;
        EXPECT_EQ(linkedTemplateId(store), expected);
    }
    StoreTemplate own;
    own.storeId = "s1";
    StoreTemplate other;
    other.storeId = "s3";
    EXPECT_FALSE(isSchemaReadonly(own, store));
    EXPECT_TRUE(isSchemaReadonly(other, store));

    EXPECT_EQ(usableEmbeddedTemplate(store), nullptr);
    other.schema = JsonMap(parse(R"({"pages": {}})"));
    store.template_ = SharedRecord<StoreTemplate>(other);
    EXPECT_EQ(usableEmbeddedTemplate(store), nullptr) << "empty data: fetched again";
    other.data = JsonMap(parse(R"({"pages": {}})"));
    store.template_ = SharedRecord<StoreTemplate>(other);
    EXPECT_NE(usableEmbeddedTemplate(store), nullptr);
}

TEST(TemplateEditorStart, FirstPageAndBreakpoint)
{
    const auto schema = [](const char* text) { return template_doc::TemplateSchema::fromMap(Json::parse(text)); };
    struct Case final {
        const char* schema;
        std::string page;
        std::string breakpoint;
    };
    const Case cases[] = {
        {R"({"pages": {}})", "home", "sm"},
        {R"({"pages": {"landing": {"layout": {}}, "home": {"layout": {"lg": []}}}})", "landing", "sm"},
        {R"({"pages": {"home": {"layout": {"md": [], "sm": []}}}})", "home", "md"},
    };
    for (const Case& c : cases) {
        const template_doc::TemplateSchema s = schema(c.schema);
        EXPECT_EQ(firstPageId(s), c.page) << c.schema;
        EXPECT_EQ(firstBreakpoint(s, firstPageId(s)), c.breakpoint) << c.schema;
    }
}

TEST(TemplateEditorText, PascalCaseOfPageIds)
{
    const std::pair<const char*, const char*> cases[] = {
        {"home", "Home"},           {"all_products", "AllProducts"}, {"AllProducts", "AllProducts"},
        {"landing-page", "LandingPage"}, {"blog.post/x", "BlogPostX"}, {"FAQ", "Faq"},
        {"my page", "MyPage"},       {"", ""},                        {"__a__", "A"},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(pascalCase(id), expected) << id;
}

TEST(TemplateEditorCatalogue, OrderByCategoryThenNameCodeUnitByCodeUnit)
{
    const auto entry = [](const char* name, const char* category) {
        template_doc::TemplateComponentSchema s;
        s.id = name;
        s.name = name;
        s.category = category;
        return s;
    };
    std::vector<template_doc::TemplateComponentSchema> entries = {
        entry("banner", "content"), entry("Grid", "layout"), entry("Banner", "content"),
        entry("hero", "Content"),   entry("text", "content"),
    };
    std::stable_sort(entries.begin(), entries.end(), catalogueLess);
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"hero", "Banner", "banner", "text", "Grid"}));
}

TEST(TemplateEditorSlots, LibrarySlotLayoutAndLayoutKeyFallback)
{
    EXPECT_EQ(decodeSlotsLayout(std::nullopt), std::nullopt);
    EXPECT_EQ(decodeSlotsLayout(JsonMap(Json::object())), std::nullopt);
    EXPECT_EQ(decodeSlotsLayout(JsonMap(parse(R"({"md": 3})"))), std::nullopt);
    const auto decoded = decodeSlotsLayout(JsonMap(parse(R"({"md": {"type": "row", "children": ["body"]}, "lg": 1})")));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 1u);
    EXPECT_NE(decoded->find("md"), nullptr);

    const std::vector<std::string> none;
    const std::vector<std::string> lgSm{"lg", "sm"};
    const std::vector<std::string> other{"xl"};
    const std::vector<std::string> smMd{"sm", "md"};
    const std::vector<std::string> lgOnly{"lg"};
    const std::vector<std::string> lgMd{"lg", "md"};
    struct Case final {
        const char* breakpoint;
        const std::vector<std::string>* keys;
        const char* expected;
    };
    const Case cases[] = {
        {"md", &none, "md"}, {"sm", &lgSm, "sm"}, {"md", &lgSm, "sm"}, {"lg", &lgSm, "lg"},
        {"sm", &other, "xl"}, {"xs", &lgSm, "lg"},
        {"lg", &smMd, "md"}, {"sm", &lgOnly, "lg"}, {"xl", &lgMd, "lg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveLayoutKey(c.breakpoint, *c.keys), c.expected) << c.breakpoint;

    EXPECT_EQ(insertBeforeOverlayHeight("grid"), 64);
    EXPECT_EQ(insertBeforeOverlayHeight("flex"), 64);
    EXPECT_EQ(insertBeforeOverlayHeight("container"), 64);
    EXPECT_EQ(insertBeforeOverlayHeight("hero"), std::nullopt);
}

}  // namespace
}  // namespace selvo::ui::template_editor
