#include "selvo_deroruda/src/storefront/template_doc/template_selection.h"

namespace selvo::template_doc {

namespace {

template <class T, class Print>
std::string selectionText(const std::optional<T>& value, Print print)
{
    return value ? print(*value) : std::string("null");
}

std::string pathText(const std::vector<int>& path)
{
    std::string out = "[";
    for (std::size_t i = 0; i < path.size(); ++i)
        out += (i ? ", " : "") + std::to_string(path[i]);
    return out + "]";
}

std::string slotPathText(const std::vector<SlotPathSegment>& path)
{
    std::string out = "[";
    for (std::size_t i = 0; i < path.size(); ++i)
        out += (i ? ", " : "") + std::string("SlotPathSegment(key: ") + path[i].key + ", index: "
               + std::to_string(path[i].index) + ")";
    return out + "]";
}

const ComponentList* slotList(const TemplateComponent& node, const SlotPathSegment& step)
{
    if (!node.slotChildren)
        return nullptr;
    const ComponentList* list = node.slotChildren->find(step.key);
    return list && step.index >= 0 && std::size_t(step.index) < list->size() ? list : nullptr;
}

ComponentList replacedAt(const ComponentList& list, std::size_t index, TemplateComponent node)
{
    std::vector<TemplateComponent> items = list.vector();
    items[index] = std::move(node);
    return ComponentList(std::move(items));
}

}  // namespace

std::string TemplateSelection::toString() const
{
    const auto number = [](int value) { return std::to_string(value); };
    return "TemplateSelection(layout: " + selectionText(layout, number)
           + ", section: " + selectionText(section, [](const std::string& s) { return s; })
           + ", component: " + selectionText(component, number) + ", childPath: " + selectionText(childPath, pathText)
           + ", slotPath: " + selectionText(slotPath, slotPathText) + ")";
}

std::optional<TemplateComponent> componentAtPath(const TemplateComponent& node, const std::vector<int>& path)
{
    const TemplateComponent* current = &node;
    for (const int index : path) {
        if (index < 0 || std::size_t(index) >= current->children.size())
            return std::nullopt;
        current = &current->children[std::size_t(index)];
    }
    return *current;
}

std::optional<TemplateComponent> componentAtSlotPath(const TemplateComponent& node, const std::vector<SlotPathSegment>& path)
{
    const TemplateComponent* current = &node;
    for (const SlotPathSegment& step : path) {
        const ComponentList* list = slotList(*current, step);
        if (!list)
            return std::nullopt;
        current = &(*list)[std::size_t(step.index)];
    }
    return *current;
}

std::optional<TemplateComponent> updateComponentAtPath(const TemplateComponent& node, const std::vector<int>& path,
                                                       const NodeUpdate& update)
{
    if (path.empty())
        return update(node);
    const int index = path.front();
    if (index < 0 || std::size_t(index) >= node.children.size())
        return std::nullopt;
    std::optional<TemplateComponent> child = updateComponentAtPath(
        node.children[std::size_t(index)], std::vector<int>(path.begin() + 1, path.end()), update);
    if (!child)
        return std::nullopt;
    return node.copyWith([&](TemplateComponent& n) { n.children = replacedAt(n.children, std::size_t(index), std::move(*child)); });
}

TemplateComponent updateComponentAtSlotPath(const TemplateComponent& node, const std::vector<SlotPathSegment>& path,
                                            const NodeUpdate& update)
{
    if (path.empty())
        return update(node);
    const SlotPathSegment& step = path.front();
    const ComponentList* list = slotList(node, step);
    if (!list)
        return node;
    TemplateComponent child = updateComponentAtSlotPath((*list)[std::size_t(step.index)],
                                                        std::vector<SlotPathSegment>(path.begin() + 1, path.end()), update);
    return node.copyWith([&](TemplateComponent& n) {
        n.slotChildren = n.slotChildren->with(step.key, replacedAt(*list, std::size_t(step.index), std::move(child)));
    });
}

}  // namespace selvo::template_doc
