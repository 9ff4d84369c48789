#include "selvo_deroruda/src/template_doc/template_data.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace selvo::template_doc {

namespace {

constexpr const char* kAiPlaceholderType = "selvo_ai_placeholder";
constexpr int kMaxNesting = 64;

std::string textMember(const OrderedJson& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void requireObjectOrNull(const OrderedJson& value, const std::string& what)
{
    if (!value.is_null() && !value.is_object())
        throw std::runtime_error("Template " + what + " is not an object");
}

std::vector<TemplateComponentNode> readComponents(const OrderedJson& list, int depth);

TemplateComponentNode readComponent(const OrderedJson& object, int depth)
{
    TemplateComponentNode node{.type = textMember(object, "type"),
                               .instanceId = textMember(object, "instanceId"),
                               .title = textMember(object, "title"),
                               .props = {}};
    if (const auto props = object.find("props"); props != object.end())
        node.props = Json(*props);
    if (depth >= kMaxNesting)
        return node;
    if (const auto it = object.find("children"); it != object.end())
        node.children = readComponents(*it, depth + 1);
    if (const auto it = object.find("slots"); it != object.end() && it->is_object())
        for (const auto& [name, slot] : it->items()) {
            (void)name;
            for (TemplateComponentNode& child : readComponents(slot, depth + 1))
                node.children.push_back(std::move(child));
        }
    return node;
}

std::vector<TemplateComponentNode> readComponents(const OrderedJson& list, int depth)
{
    std::vector<TemplateComponentNode> nodes;
    if (!list.is_array())
        return nodes;
    for (const OrderedJson& item : list)
        if (item.is_object())
            nodes.push_back(readComponent(item, depth));
    return nodes;
}

bool hasPendingPlaceholder(const OrderedJson& value, int depth)
{
    if (depth > kMaxNesting)
        return false;
    if (value.is_object()) {
        if (textMember(value, "type") == kAiPlaceholderType) {
            const auto props = value.find("props");
            if (props != value.end() && props->is_object() && textMember(*props, "_selvoAiStatus") == "generating")
                return true;
        }
        for (const auto& [key, member] : value.items()) {
            (void)key;
            if (hasPendingPlaceholder(member, depth + 1))
                return true;
        }
    } else if (value.is_array()) {
        for (const OrderedJson& item : value)
            if (hasPendingPlaceholder(item, depth + 1))
                return true;
    }
    return false;
}

}  // namespace

TemplateData::TemplateData() : m_json(Json::object({{"pages", Json::object()}, {"props", Json::object()}})) {}

TemplateData TemplateData::fromJson(const Json& json)
{
    if (!json.isObject())
        throw std::runtime_error("Template document is not an object");
    const OrderedJson& value = json.value();
    if (const auto pages = value.find("pages"); pages != value.end()) {
        requireObjectOrNull(*pages, "pages");
        if (pages->is_object())
            for (const auto& [id, page] : pages->items())
                if (!page.is_object())
                    throw std::runtime_error("Template page \"" + id + "\" is not an object");
    }
    if (const auto props = value.find("props"); props != value.end())
        requireObjectOrNull(*props, "props");
    return TemplateData(json);
}

std::vector<std::string> TemplateData::pageIds() const
{
    std::vector<std::string> ids;
    const Json pages = m_json["pages"];
    if (pages.isObject())
        for (auto it = pages->begin(); it != pages->end(); ++it)
            ids.push_back(it.key());
    return ids;
}

bool TemplateData::hasPage(std::string_view id) const
{
    return m_json["pages"].contains(id);
}

Json TemplateData::page(std::string_view id) const
{
    return m_json["pages"][id];
}

Json TemplateData::props() const
{
    const Json props = m_json["props"];
    return props.isObject() ? props : Json::object();
}

TemplateData TemplateData::withProp(std::string_view key, Json value) const
{
    return TemplateData(m_json.with("props", props().with(key, std::move(value))));
}

std::vector<TemplateSectionOutline> TemplateData::outline(std::string_view pageId) const
{
    std::vector<TemplateSectionOutline> sections;
    const Json all = page(pageId)["sections"];
    if (!all.isObject())
        return sections;
    for (auto it = all->begin(); it != all->end(); ++it) {
        if (!it->is_object())
            continue;
        const auto components = it->find("components");
        sections.push_back({it.key(), components != it->end() ? readComponents(*components, 0)
                                                                : std::vector<TemplateComponentNode>{}});
    }
    return sections;
}

bool documentHasPendingAiPlaceholder(const TemplateData& data)
{
    return hasPendingPlaceholder(data.toJson()["pages"].value(), 0);
}

}  // namespace selvo::template_doc
