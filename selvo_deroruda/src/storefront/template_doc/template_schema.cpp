#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/model/hash.h"
#include "selvo/core/model/text_form.h"

namespace selvo::template_doc {

using model::Where;

namespace {

const OrderedJson* schemaMember(const OrderedJson& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::string> schemaText(const OrderedJson& object, const char* key, const Where& at)
{
    const OrderedJson* value = schemaMember(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        failKind(Where{&at, key}, "text", *value);
    return value->get<std::string>();
}

// Stored schemas write the version as text ("1.0.0"); landing pages and the
// template service may send a bare number (1): its text form ("1").
std::optional<std::string> schemaVersion(const OrderedJson& object, const Where& at)
{
    const OrderedJson* value = schemaMember(object, "version");
    if (!value)
        return std::nullopt;
    if (!value->is_string() && !value->is_number())
        failKind(Where{&at, "version"}, "text or a number", *value);
    return jsonValueText(*value);
}

const OrderedJson& requireObject(const Json& map, std::string_view name)
{
    if (!map.isObject())
        failKind(Where{nullptr, name}, "an object", map.value());
    return map.value();
}

// Definitions by id; entries that are not objects are skipped.
template <class T, class Read>
OrderedMap<T> readDefinitions(const OrderedJson& object, const char* key, const Where& at, Read read)
{
    const OrderedJson* value = schemaMember(object, key);
    if (!value)
        return {};
    const Where place{&at, key};
    if (!value->is_object())
        failKind(place, "an object", *value);
    std::vector<typename OrderedMap<T>::Entry> entries;
    entries.reserve(value->size());
    for (auto it = value->begin(); it != value->end(); ++it)
        if (it->is_object())
            entries.emplace_back(it.key(), read(it.key(), *it));
    return OrderedMap<T>(std::move(entries));
}

PropSchemas readPropSchemas(const OrderedJson& object, const Where& at, const char* key = "propsSchema")
{
    return readDefinitions<PropSchema>(object, key, at, [](const std::string& id, const OrderedJson& value) {
        // The key first, so that the definition's own "id" replaces it.
        OrderedJson definition = OrderedJson::object();
        definition["id"] = id;
        for (auto it = value.begin(); it != value.end(); ++it)
            definition[it.key()] = *it;
        return PropSchema::parse(Json(std::move(definition)));
    });
}

}  // namespace

PropSchema PropSchema::parse(const Json& definition)
{
    const Where at{nullptr, typeName};
    const OrderedJson& map = requireObject(definition, typeName);
    PropSchema prop{.id = schemaText(map, "id", at).value_or("")};
    prop.label = schemaText(map, "name", at).value_or(prop.id);
    prop.type = schemaText(map, "type", at).value_or("string");
    prop.description = schemaText(map, "description", at);
    prop.tool = PropTool::parse(definition["tool"], definition);
    if (const OrderedJson* value = schemaMember(map, "default"))
        prop.defaultValue = Json(*value);
    return prop;
}

std::string PropSchema::toString() const { return model::textForm(*this); }
std::size_t PropSchema::hash() const { return model::hashModel(*this); }

TemplateComponentSchema TemplateComponentSchema::fromMap(const std::string& id, const Json& map)
{
    const Where at{nullptr, id};
    const OrderedJson& value = requireObject(map, typeName);
    return {.id = id,
            .name = schemaText(value, "name", at).value_or(id),
            .category = schemaText(value, "category", at).value_or("general"),
            .imageUrl = schemaText(value, "imageUrl", at),
            .propsSchema = readPropSchemas(value, at)};
}

std::string TemplateComponentSchema::toString() const { return model::textForm(*this); }
std::size_t TemplateComponentSchema::hash() const { return model::hashModel(*this); }

TemplateSectionSchema TemplateSectionSchema::fromMap(const std::string& id, const Json& map)
{
    const Where at{nullptr, id};
    const OrderedJson& value = requireObject(map, typeName);
    return {.name = schemaText(value, "name", at).value_or(id),
            .description = schemaText(value, "description", at),
            .propsSchema = readPropSchemas(value, at)};
}

std::string TemplateSectionSchema::toString() const { return model::textForm(*this); }
std::size_t TemplateSectionSchema::hash() const { return model::hashModel(*this); }

TemplatePageRowSchema TemplatePageRowSchema::fromMap(const Json& map)
{
    const Where at{nullptr, typeName};
    const OrderedJson& value = requireObject(map, typeName);
    TemplatePageRowSchema row{.type = schemaText(value, "type", at).value_or("row")};
    if (const OrderedJson* children = schemaMember(value, "children")) {
        if (!children->is_array())
            failKind(Where{&at, "children"}, "a list", *children);
        std::vector<std::string> ids;
        ids.reserve(children->size());
        for (const OrderedJson& child : *children)
            ids.push_back(jsonValueText(child));
        row.children = List<std::string>(std::move(ids));
    }
    return row;
}

std::string TemplatePageRowSchema::toString() const { return model::textForm(*this); }
std::size_t TemplatePageRowSchema::hash() const { return model::hashModel(*this); }

TemplatePageSchema TemplatePageSchema::fromMap(const std::string& id, const Json& map)
{
    const Where at{nullptr, id};
    const OrderedJson& value = requireObject(map, typeName);
    TemplatePageSchema page{.id = id,
                            .name = schemaText(value, "name", at).value_or(id),
                            .path = schemaText(value, "path", at).value_or("/" + id),
                            .propsSchema = readPropSchemas(value, at),
                            .sections = readDefinitions<TemplateSectionSchema>(
                                value, "sections", at,
                                [](const std::string& key, const OrderedJson& section) {
                                    return TemplateSectionSchema::fromMap(key, Json(section));
                                })};
    if (const OrderedJson* layout = schemaMember(value, "layout")) {
        if (!layout->is_object())
            failKind(Where{&at, "layout"}, "an object", *layout);
        std::vector<OrderedMap<List<TemplatePageRowSchema>>::Entry> breakpoints;
        for (auto it = layout->begin(); it != layout->end(); ++it) {
            std::vector<TemplatePageRowSchema> rows;
            if (it->is_array())
                for (const OrderedJson& row : *it)
                    if (row.is_object())
                        rows.push_back(TemplatePageRowSchema::fromMap(Json(row)));
            breakpoints.emplace_back(it.key(), List<TemplatePageRowSchema>(std::move(rows)));
        }
        page.layout = OrderedMap<List<TemplatePageRowSchema>>(std::move(breakpoints));
    }
    return page;
}

std::string TemplatePageSchema::toString() const { return model::textForm(*this); }
std::size_t TemplatePageSchema::hash() const { return model::hashModel(*this); }

TemplateSchema TemplateSchema::fromMap(const Json& map)
{
    const Where at{nullptr, typeName};
    const OrderedJson& value = requireObject(map, typeName);
    TemplateSchema schema;
    schema.name = schemaText(value, "name", at).value_or(schema.name);
    schema.version = schemaVersion(value, at).value_or(schema.version);
    schema.components = readDefinitions<TemplateComponentSchema>(
        value, "components", at,
        [](const std::string& id, const OrderedJson& definition) { return TemplateComponentSchema::fromMap(id, Json(definition)); });
    schema.pages = readDefinitions<TemplatePageSchema>(
        value, "pages", at,
        [](const std::string& id, const OrderedJson& definition) { return TemplatePageSchema::fromMap(id, Json(definition)); });
    schema.propsSchema = readPropSchemas(value, at);
    schema.sharedComponentsPropsSchema = readPropSchemas(value, at, "sharedComponentsPropsSchema");
    return schema;
}

std::string TemplateSchema::toString() const { return model::textForm(*this); }
std::size_t TemplateSchema::hash() const { return model::hashModel(*this); }

}  // namespace selvo::template_doc
