#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"

#include "selvo/store_templates/store_template.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"
#include "selvo_deroruda/src/storefront/template_doc/template_selection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

namespace selvo::ui::template_editor {

namespace {

// `defaults` as an object to merge into; anything else counts as empty.
OrderedJson objectOf(const Json& value)
{
    return value.isObject() ? *value : OrderedJson::object();
}

OrderedJson deepMerge(const OrderedJson& saved, OrderedJson into)
{
    for (const auto& [key, value] : saved.items()) {
        auto found = into.find(key);
        if (found != into.end() && found->is_object() && value.is_object())
            *found = deepMerge(value, *found);
        else
            into[key] = value;
    }
    return into;
}

std::string trimmed(std::string_view text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(start, end - start));
}

}  // namespace

Json mergeProps(const Json& saved, const Json& defaults)
{
    return Json(deepMerge(objectOf(saved), objectOf(defaults)));
}

Json mergeSections(const Json& saved, const Json& defaults)
{
    OrderedJson result = objectOf(defaults);
    const OrderedJson sections = objectOf(saved);
    for (const auto& [id, section] : sections.items())
        result[id] = section;  // in its place when the defaults have it, else after them
    return Json(std::move(result));
}

Json mergePage(const Json& saved, const Json& defaults)
{
    OrderedJson result = objectOf(defaults);
    if (!saved.isObject())
        return Json(std::move(result));
    for (const char* key : {"props", "sections"}) {
        const Json mine = saved[key];
        const Json theirs = defaults.isObject() ? defaults[key] : Json();
        if (!mine.isObject() || !theirs.isObject())
            continue;  // only one side has it: the default page's value stays
        result[key] = *(std::string_view(key) == "props" ? mergeProps(mine, theirs) : mergeSections(mine, theirs));
    }
    return Json(std::move(result));
}

Json mergePages(const Json& saved, const Json& defaults)
{
    OrderedJson result = objectOf(defaults);
    const OrderedJson pages = objectOf(saved);
    for (const auto& [id, page] : pages.items()) {
        auto found = result.find(id);
        if (found == result.end())
            result[id] = page;
        else
            *found = *mergePage(Json(page), Json(*found));
    }
    return Json(std::move(result));
}

Json mergeTemplateData(const std::optional<Json>& saved, const Json& defaults)
{
    if (!saved)
        return defaults;
    OrderedJson result = objectOf(defaults);
    if (const Json pages = (*saved)["pages"]; pages.isObject())
        result["pages"] = *mergePages(pages, defaults.isObject() ? defaults["pages"] : Json());
    if (const Json props = (*saved)["props"]; props.isObject())
        result["props"] = *mergeProps(props, defaults.isObject() ? defaults["props"] : Json());
    return Json(std::move(result));
}

std::optional<Json> savedTemplateData(const Store& store)
{
    if (!store.metadata.contains("templateData"))
        return std::nullopt;
    const Json saved = store.metadata["templateData"];
    if (saved.isNull())
        return std::nullopt;
    if (!saved.isObject())
        throw std::runtime_error("The store's templateData is not a JSON object");
    return saved;
}

JsonMap metadataWithTemplateData(const Store& store, const Json& document)
{
    return store.metadata.with("templateData", document);
}

template_doc::TemplateData storeDocument(const Store& store, const Json& defaults)
{
    return template_doc::TemplateData::fromJson(mergeTemplateData(savedTemplateData(store), defaults));
}

JsonMap metadataWithEditedDocument(const Store& store, const Json& defaults, const template_doc::TemplateData& opened,
                                   const template_doc::TemplateData& mine)
{
    return metadataWithTemplateData(store, template_doc::editedDocumentOver(opened, mine, storeDocument(store, defaults)).toJson());
}

QString documentChangedMeanwhileText(const std::vector<template_doc::BothChangedValue>& values, const i18n::Translations& t)
{
    std::set<std::string> keys;
    std::vector<NamedValue> entries;
    for (const template_doc::BothChangedValue& value : values) {
        keys.insert(value.key);
        const QString field = QString::fromStdString(value.field);
        const OrderedJson& stored = value.stored.value();
        entries.push_back({value.key,
                           value.owner.empty() ? field : t.app().general().entryField(QString::fromStdString(value.owner), field),
                           stored.is_string()                          ? QString::fromStdString(stored.get<std::string>())
                           : stored.is_number() || stored.is_boolean() ? QString::fromStdString(stored.dump())
                                                                       : QString()});
    }
    return t.templateEditor().changedMeanwhile(namedValues(keys, entries, t));
}

std::string firstPageId(const template_doc::TemplateSchema& schema)
{
    return schema.pages.empty() ? std::string("home") : schema.pages.entries().front().first;
}

std::string firstBreakpoint(const template_doc::TemplateSchema& schema, const std::string& pageId)
{
    const template_doc::TemplatePageSchema* page = schema.pages.find(pageId);
    if (!page || page->layout.empty())
        return "sm";
    return page->layout.entries().front().first;
}

std::optional<std::string> linkedTemplateId(const Store& store)
{
    if (!store.templateId)
        return std::nullopt;
    std::string id = trimmed(*store.templateId);
    if (id.empty())
        return std::nullopt;
    return id;
}

const StoreTemplate* usableEmbeddedTemplate(const Store& store)
{
    const StoreTemplate* embedded = store.template_.get();
    if (!embedded || embedded->schema.size() == 0 || embedded->data.size() == 0)
        return nullptr;
    return embedded;
}

bool isSchemaReadonly(const StoreTemplate& storeTemplate, const Store& store)
{
    return storeTemplate.storeId != store.id;
}

std::string pascalCase(std::string_view id)
{
    bool allUpper = true;
    for (char c : id)
        if (std::islower(static_cast<unsigned char>(c)))
            allUpper = false;
    std::vector<std::string> words(1);
    for (char c : id) {
        const bool separator = c == ' ' || c == '.' || c == '/' || c == '_' || c == '\\' || c == '-';
        if (separator) {
            words.emplace_back();
            continue;
        }
        if (!allUpper && std::isupper(static_cast<unsigned char>(c)) && !words.back().empty())
            words.emplace_back();
        words.back().push_back(c);
    }
    std::string out;
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(word.front()))));
        for (std::size_t i = 1; i < word.size(); ++i)
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(word[i]))));
    }
    return out;
}

bool catalogueLess(const template_doc::TemplateComponentSchema& a, const template_doc::TemplateComponentSchema& b)
{
    // std::string compares char by char: capitals before small letters.
    if (a.category == b.category)
        return a.name < b.name;
    return a.category < b.category;
}

std::optional<template_doc::SlotsLayout> decodeSlotsLayout(const std::optional<JsonMap>& layout)
{
    if (!layout || layout->size() == 0)
        return std::nullopt;
    return template_doc::SlotsLayoutConverter::fromJson(**layout);
}

std::string resolveLayoutKey(const std::string& breakpoint, const std::vector<std::string>& keys)
{
    const auto has = [&](std::string_view key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    if (keys.empty() || has(breakpoint))
        return breakpoint;
    std::vector<std::string_view> order;
    if (breakpoint == "sm")
        order = {"md", "lg"};
    else if (breakpoint == "md")
        order = {"sm", "lg"};
    else if (breakpoint == "lg")
        order = {"md", "sm"};
    for (std::string_view key : order)
        if (has(key))
            return std::string(key);
    return keys.front();
}

std::optional<int> insertBeforeOverlayHeight(std::string_view type)
{
    constexpr int layoutHeadHeight = 64;
    if (template_doc::LayoutComponentTypes::isLayout(type))
        return layoutHeadHeight;
    return std::nullopt;
}

}  // namespace selvo::ui::template_editor
