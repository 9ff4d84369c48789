#pragma once

// The template schema: built-in components, pages with their sections and
// layouts, theme props and the props every component shares, each prop with
// its definition and tool. Immutable; maps keep the JSON key order.

#include "selvo_deroruda/src/storefront/template_doc/prop_tool.h"

#include <optional>
#include <string>

namespace selvo::template_doc {

struct PropSchema final {
    static constexpr std::string_view typeName = "PropSchema";

    std::string id;
    std::string label;
    std::string type = "string";
    std::optional<std::string> description;
    PropTool tool;
    std::optional<Json> defaultValue;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &PropSchema::id);
        v("label", &PropSchema::label);
        v("type", &PropSchema::type);
        v("description", &PropSchema::description);
        v("tool", &PropSchema::tool);
        v("defaultValue", &PropSchema::defaultValue);
    }

    // A definition with "id" set; throws JsonReadError on a wrongly typed value.
    [[nodiscard]] static PropSchema parse(const Json& definition);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const PropSchema&) const = default;
};

using PropSchemas = OrderedMap<PropSchema>;

struct TemplateComponentSchema final {
    static constexpr std::string_view typeName = "TemplateComponentSchema";

    std::string id;
    std::string name;
    std::string category = "general";
    std::optional<std::string> imageUrl;
    PropSchemas propsSchema;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &TemplateComponentSchema::id);
        v("name", &TemplateComponentSchema::name);
        v("category", &TemplateComponentSchema::category);
        v("imageUrl", &TemplateComponentSchema::imageUrl);
        v("propsSchema", &TemplateComponentSchema::propsSchema);
    }

    [[nodiscard]] static TemplateComponentSchema fromMap(const std::string& id, const Json& map);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplateComponentSchema&) const = default;
};

struct TemplateSectionSchema final {
    static constexpr std::string_view typeName = "TemplateSectionSchema";

    std::string name;
    std::optional<std::string> description;
    PropSchemas propsSchema;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &TemplateSectionSchema::name);
        v("description", &TemplateSectionSchema::description);
        v("propsSchema", &TemplateSectionSchema::propsSchema);
    }

    [[nodiscard]] static TemplateSectionSchema fromMap(const std::string& id, const Json& map);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplateSectionSchema&) const = default;
};

struct TemplatePageRowSchema final {
    static constexpr std::string_view typeName = "TemplatePageRowSchema";

    std::string type = "row";
    List<std::string> children;  // section ids

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &TemplatePageRowSchema::type);
        v("children", &TemplatePageRowSchema::children);
    }

    [[nodiscard]] static TemplatePageRowSchema fromMap(const Json& map);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplatePageRowSchema&) const = default;
};

struct TemplatePageSchema final {
    static constexpr std::string_view typeName = "TemplatePageSchema";

    std::string id;
    std::string name;
    std::string path;
    PropSchemas propsSchema;
    OrderedMap<TemplateSectionSchema> sections;
    OrderedMap<List<TemplatePageRowSchema>> layout;  // breakpoint key → rows

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &TemplatePageSchema::id);
        v("name", &TemplatePageSchema::name);
        v("path", &TemplatePageSchema::path);
        v("propsSchema", &TemplatePageSchema::propsSchema);
        v("sections", &TemplatePageSchema::sections);
        v("layout", &TemplatePageSchema::layout);
    }

    [[nodiscard]] static TemplatePageSchema fromMap(const std::string& id, const Json& map);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplatePageSchema&) const = default;
};

struct TemplateSchema final {
    static constexpr std::string_view typeName = "TemplateSchema";

    std::string name = "unknown";
    std::string version = "1.0.0";
    OrderedMap<TemplateComponentSchema> components;
    OrderedMap<TemplatePageSchema> pages;
    PropSchemas propsSchema;
    PropSchemas sharedComponentsPropsSchema;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &TemplateSchema::name);
        v("version", &TemplateSchema::version);
        v("components", &TemplateSchema::components);
        v("pages", &TemplateSchema::pages);
        v("propsSchema", &TemplateSchema::propsSchema);
        v("sharedComponentsPropsSchema", &TemplateSchema::sharedComponentsPropsSchema);
    }

    // Throws JsonReadError when the schema is not an object or a value has the
    // wrong kind; definitions that are not objects are skipped.
    [[nodiscard]] static TemplateSchema fromMap(const Json& map);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplateSchema&) const = default;
    template <class F>
    [[nodiscard]] TemplateSchema copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo::template_doc
