#include "selvo_deroruda/src/storefront/template_doc/ai_placeholder.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

namespace selvo::template_doc {

namespace {

// A prop read as text ("" when absent or null).
std::string propText(const TemplateComponent& node, std::string_view key)
{
    const Json value = node.props[key];
    return value.isNull() ? std::string() : jsonValueText(value.value());
}

bool anyPendingIn(const ComponentList& nodes)
{
    for (const TemplateComponent& node : nodes)
        if (templateSubtreeHasPendingAiPlaceholder(node))
            return true;
    return false;
}

// Each element mapped; none when no element held the id.
std::optional<ComponentList> mapList(const ComponentList& list, const std::string& id, const TemplateNodeMapper& mapper)
{
    std::vector<TemplateComponent> items;
    bool matched = false;
    items.reserve(list.size());
    for (const TemplateComponent& item : list) {
        if (std::optional<TemplateComponent> mapped = mapTemplateSubtreeNodeByInstanceId(item, id, mapper)) {
            items.push_back(std::move(*mapped));
            matched = true;
        } else {
            items.push_back(item);
        }
    }
    if (!matched)
        return std::nullopt;
    return ComponentList(std::move(items));
}

// The list without elements of that id, the others with their own removals;
// none when nothing changed.
std::optional<ComponentList> removeFromList(const ComponentList& list, const std::string& id)
{
    std::vector<TemplateComponent> items;
    bool changed = false;
    items.reserve(list.size());
    for (const TemplateComponent& item : list) {
        std::optional<TemplateComponent> rest = removeTemplateSubtreeNodeByInstanceId(item, id);
        if (!rest) {
            changed = true;
            continue;
        }
        if (!(*rest == item))
            changed = true;
        items.push_back(std::move(*rest));
    }
    if (!changed)
        return std::nullopt;
    return ComponentList(std::move(items));
}

}  // namespace

bool isAiPlaceholder(const TemplateComponent& node) { return node.type == kAiPlaceholderType; }

bool isAiPlaceholderReplaceCustom(const TemplateComponent& node)
{
    return isAiPlaceholder(node) && propText(node, ai_prop::source) == "replace_custom";
}

std::optional<JsonMap> aiPlaceholderPreviousCustomJson(const TemplateComponent& node)
{
    const Json snapshot = node.props[ai_prop::previousCustom];
    if (!snapshot.isObject())
        return std::nullopt;
    return JsonMap(snapshot);
}

bool isPendingAiPlaceholder(const TemplateComponent& node)
{
    if (!isAiPlaceholder(node))
        return false;
    const std::string status = propText(node, ai_prop::status);
    return status == "pending" || (status.empty() && node.props.contains(ai_prop::startedAt));
}

bool templateSubtreeHasPendingAiPlaceholder(const TemplateComponent& node)
{
    if (isAiPlaceholder(node))
        return isPendingAiPlaceholder(node);
    if (anyPendingIn(node.children))
        return true;
    if (node.slotChildren)
        for (const auto& [name, list] : *node.slotChildren)
            if (anyPendingIn(list))
                return true;
    return false;
}

bool templateDataHasPendingAiPlaceholder(const TemplateData& data)
{
    for (const auto& [pageId, page] : data.pages)
        for (const auto& [sectionId, section] : page.sections)
            if (anyPendingIn(section.components))
                return true;
    return false;
}

std::optional<TemplateComponent> mapTemplateSubtreeNodeByInstanceId(const TemplateComponent& node,
                                                                    const std::string& instanceId,
                                                                    const TemplateNodeMapper& mapper)
{
    if (node.instanceId == instanceId)
        return mapper(node);
    std::optional<ComponentList> children = mapList(node.children, instanceId, mapper);
    std::optional<Slots> slotLists;
    if (node.slotChildren && !node.slotChildren->empty()) {
        std::vector<Slots::Entry> entries;
        bool matched = false;
        for (const auto& [name, list] : *node.slotChildren) {
            std::optional<ComponentList> mapped = mapList(list, instanceId, mapper);
            matched = matched || mapped.has_value();
            entries.emplace_back(name, mapped ? std::move(*mapped) : list);
        }
        if (matched)
            slotLists = Slots(std::move(entries));
    }
    if (!children && !slotLists)
        return std::nullopt;
    return node.copyWith([&](TemplateComponent& n) {
        if (children)
            n.children = std::move(*children);
        if (slotLists)
            n.slotChildren = std::move(*slotLists);
    });
}

std::optional<TemplateComponent> replaceTemplateSubtreeNodeByInstanceId(const TemplateComponent& node,
                                                                        const std::string& instanceId,
                                                                        const TemplateComponent& replacement)
{
    return mapTemplateSubtreeNodeByInstanceId(node, instanceId,
                                              [&replacement](const TemplateComponent&) { return replacement; });
}

std::optional<TemplateComponent> removeTemplateSubtreeNodeByInstanceId(const TemplateComponent& node,
                                                                       const std::string& instanceId)
{
    if (node.instanceId == instanceId)
        return std::nullopt;
    std::optional<ComponentList> children = removeFromList(node.children, instanceId);
    std::optional<Slots> slotLists;
    if (node.slotChildren && !node.slotChildren->empty()) {
        std::vector<Slots::Entry> entries;
        bool changed = false;
        for (const auto& [name, list] : *node.slotChildren) {
            std::optional<ComponentList> rest = removeFromList(list, instanceId);
            changed = changed || rest.has_value();
            entries.emplace_back(name, rest ? std::move(*rest) : list);
        }
        if (changed)
            slotLists = Slots(std::move(entries));
    }
    if (!children && !slotLists)
        return node;
    return node.copyWith([&](TemplateComponent& n) {
        if (children)
            n.children = std::move(*children);
        if (slotLists)
            n.slotChildren = std::move(*slotLists);
    });
}

}  // namespace selvo::template_doc
