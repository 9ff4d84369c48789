// The controller's structure edits: add, insert, remove, duplicate and copy.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/model/merge.h"

#include <algorithm>
#include <unordered_set>

namespace selvo::template_doc {

namespace {

using IdSet = std::unordered_set<std::string>;

void collectIds(const ComponentList& nodes, IdSet& ids)
{
    for (const TemplateComponent& node : nodes) {
        if (node.instanceId)
            ids.insert(*node.instanceId);
        collectIds(node.children, ids);
        if (node.slotChildren)
            for (const auto& [name, list] : *node.slotChildren)
                collectIds(list, ids);
    }
}

IdSet documentIds(const TemplateData& data)
{
    IdSet ids;
    for (const auto& [pageId, page] : data.pages)
        for (const auto& [sectionId, section] : page.sections)
            collectIds(section.components, ids);
    return ids;
}

// The id itself when free, else the id with the first free "_<n>" suffix.
std::string claimId(std::string id, IdSet& taken)
{
    if (taken.contains(id)) {
        for (int n = 2;; ++n)
            if (const std::string candidate = id + "_" + std::to_string(n); !taken.contains(candidate)) {
                id = candidate;
                break;
            }
    }
    taken.insert(id);
    return id;
}

ComponentList inserted(const ComponentList& list, int index, TemplateComponent node)
{
    std::vector<TemplateComponent> items = list.vector();
    const auto at = std::clamp<std::ptrdiff_t>(index, 0, std::ptrdiff_t(items.size()));
    items.insert(items.begin() + at, std::move(node));
    return ComponentList(std::move(items));
}

// Where the node `id` stands below `node`, through layout children only.
std::optional<std::vector<int>> childPathTo(const TemplateComponent& node, const std::string& id)
{
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        const TemplateComponent& child = node.children[i];
        std::optional<std::vector<int>> path;
        if (child.instanceId == id)
            path.emplace();
        else
            path = childPathTo(child, id);
        if (path) {
            path->insert(path->begin(), int(i));
            return path;
        }
    }
    return std::nullopt;
}

// The same through slots only.
std::optional<std::vector<SlotPathSegment>> slotPathTo(const TemplateComponent& node, const std::string& id)
{
    if (!node.slotChildren)
        return std::nullopt;
    for (const auto& [key, list] : *node.slotChildren)
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::optional<std::vector<SlotPathSegment>> path;
            if (list[i].instanceId == id)
                path.emplace();
            else
                path = slotPathTo(list[i], id);
            if (path) {
                path->insert(path->begin(), SlotPathSegment{key, int(i)});
                return path;
            }
        }
    return std::nullopt;
}

ComponentList erased(const ComponentList& list, std::size_t index)
{
    std::vector<TemplateComponent> items = list.vector();
    items.erase(items.begin() + std::ptrdiff_t(index));
    return ComponentList(std::move(items));
}

int clampedIndex(int index, std::size_t size) { return std::clamp(index, 0, int(size)); }

// A copied placeholder has no run of its own: a pending one becomes a draft.
void settlePlaceholder(TemplateComponent& node)
{
    if (!isPendingAiPlaceholder(node))
        return;
    OrderedJson props = node.props.json().value();
    props["_selvoAiStatus"] = "draft";
    props.erase("_selvoAiStartedAt");
    node.props = JsonMap(Json(std::move(props)));
}

void cloneInto(const TemplateComponent& node, TemplateComponent& copy, std::int64_t& counter, IdSet& taken)
{
    if (!node.children.empty()) {
        std::vector<TemplateComponent> children;
        children.reserve(node.children.size());
        for (const TemplateComponent& child : node.children) {
            children.push_back(child);
            cloneInto(child, children.back(), counter, taken);
        }
        copy.children = ComponentList(std::move(children));
    }
    if (node.slotChildren) {
        std::vector<Slots::Entry> slotEntries;
        for (const auto& [name, list] : *node.slotChildren) {
            std::vector<TemplateComponent> items;
            items.reserve(list.size());
            for (const TemplateComponent& child : list) {
                items.push_back(child);
                cloneInto(child, items.back(), counter, taken);
            }
            slotEntries.emplace_back(name, ComponentList(std::move(items)));
        }
        copy.slotChildren = Slots(std::move(slotEntries));
    }
    copy.instanceId = claimId(node.type + "_" + std::to_string(counter++), taken);
    settlePlaceholder(copy);
}

int maxChildrenOf(const TemplateComponent& owner, const std::string& slotKey)
{
    if (!owner.slotsSchema)
        return -1;
    const Json limit = (*owner.slotsSchema)[slotKey]["maxChildren"];
    return limit.isNumber() ? int(truncateToInt64(limit.value().get<double>())) : -1;
}

}  // namespace

const TemplateComponent* TemplateEditorController::rootAt(const std::string& section, int index) const
{
    const TemplateSectionData* found = currentSection(section);
    if (!found || index < 0 || std::size_t(index) >= found->components.size())
        return nullptr;
    return &found->components[std::size_t(index)];
}

TemplateComponent TemplateEditorController::buildNewNode(const std::string& type)
{
    TemplateComponent node{.type = type};
    OrderedJson props = buildDefaultPropsForComponent(type).json().value();
    if (!props.is_object())
        props = OrderedJson::object();
    if (type == "custom") {
        if (const OrderedJson* code = findMember(props, "code"))
            node.code = jsonValueText(*code);
        if (const OrderedJson* schema = findMember(props, "propsSchema"); schema && schema->is_object())
            node.propsSchema = JsonMap(Json(*schema));
        props.erase("code");
        props.erase("propsSchema");
    }
    node.props = JsonMap(Json(std::move(props)));
    IdSet taken = documentIds(m_data);
    node.instanceId = claimId(type + "_" + std::to_string(instanceIdMicros() / 1000), taken);
    return node;
}

TemplateComponent TemplateEditorController::cloneComponentWithNewIds(const TemplateComponent& node)
{
    IdSet taken = documentIds(m_data);
    std::int64_t counter = instanceIdMicros();
    TemplateComponent copy = node;
    cloneInto(node, copy, counter, taken);
    return copy;
}

void TemplateEditorController::writeSection(const std::string& section, ComponentList components)
{
    const TemplatePage* page = m_data.pages.find(m_pageId);
    const TemplatePage changed{page ? page->props : JsonMap(),
                               (page ? page->sections : OrderedMap<TemplateSectionData>())
                                   .with(section, TemplateSectionData{std::move(components)})};
    m_data = m_data.copyWith([&](TemplateData& d) { d.pages = d.pages.with(m_pageId, changed); });
}

void TemplateEditorController::keepSelectionOn(const std::optional<TemplateComponent>& selected)
{
    if (!selected)
        return;
    const std::optional<TemplateComponent> now = selectedComponent();
    if (now && (selected->instanceId ? now->instanceId == selected->instanceId : *now == *selected))
        return;
    TemplateSelection kept{.layout = m_selection.layout, .section = m_selection.section};
    const TemplateSectionData* section = m_selection.section ? currentSection(*m_selection.section) : nullptr;
    const std::optional<std::string>& id = selected->instanceId;
    for (std::size_t i = 0; section && id && !kept.component && i < section->components.size(); ++i) {
        const TemplateComponent& root = section->components[i];
        if (m_selection.hasSlotPath()) {
            if ((kept.slotPath = slotPathTo(root, *id)))
                kept.component = int(i);
        } else if (m_selection.hasChild()) {
            if ((kept.childPath = childPathTo(root, *id)))
                kept.component = int(i);
        } else if (root.instanceId == id) {
            kept.component = int(i);
        }
    }
    m_selection = kept.component ? std::move(kept) : TemplateSelection{};
}

std::string TemplateEditorController::claimFreshId(std::string id) const
{
    IdSet taken = documentIds(m_data);
    return claimId(std::move(id), taken);
}

void TemplateEditorController::addComponentToSection(const std::string& type, int layout, const std::string& section)
{
    const TemplateSectionData* found = currentSection(section);
    insertComponentIntoSection(type, found ? int(found->components.size()) : 0, layout, section);
}

void TemplateEditorController::insertComponentIntoSection(const std::string& type, int index, int layout,
                                                          const std::string& section)
{
    const TemplateSectionData* found = currentSection(section);
    const ComponentList list = found ? found->components : ComponentList();
    const int at = clampedIndex(index, list.size());
    writeSection(section, inserted(list, at, buildNewNode(type)));
    setSelection({.layout = layout, .section = section, .component = at});
}

void TemplateEditorController::addChildToLayoutComponentAtPath(const std::string& type, std::optional<int> index,
                                                               int layout, const std::vector<int>& childPath,
                                                               int rootIndex, const std::string& section)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root)
        return;
    const std::optional<TemplateComponent> parent = componentAtPath(*root, childPath);
    if (!parent || !LayoutComponentTypes::isLayout(parent->type))
        return;
    const int at = clampedIndex(index.value_or(int(parent->children.size())), parent->children.size());
    const TemplateComponent node = buildNewNode(type);
    std::optional<TemplateComponent> next = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& p) {
        return p.copyWith([&](TemplateComponent& n) { n.children = inserted(n.children, at, node); });
    });
    replaceComponent(rootIndex, std::move(*next), section);
    std::vector<int> path = childPath;
    path.push_back(at);
    setSelection({.layout = layout, .section = section, .component = rootIndex, .childPath = std::move(path)});
}

std::optional<TemplateComponent> TemplateEditorController::slotInsert(const TemplateComponent& owner,
                                                                      const std::string& slotKey, int index,
                                                                      const TemplateComponent& node) const
{
    const ComponentList* current = owner.slotChildren ? owner.slotChildren->find(slotKey) : nullptr;
    const std::size_t count = current ? current->size() : 0;
    const int limit = maxChildrenOf(owner, slotKey);
    if (limit >= 0 && count >= std::size_t(limit))
        return std::nullopt;
    const ComponentList list = inserted(current ? *current : ComponentList(), clampedIndex(index, count), node);
    return owner.copyWith([&](TemplateComponent& n) {
        n.slotChildren = (n.slotChildren ? *n.slotChildren : Slots()).with(slotKey, list);
    });
}

void TemplateEditorController::addComponentToSlot(const std::string& section, int index, const std::string& slotKey,
                                                  int rootIndex, NewNode node)
{
    addComponentToSlotAtPath({}, section, index, slotKey, rootIndex, std::move(node));
}

void TemplateEditorController::addComponentToSlotAtPath(const std::vector<SlotPathSegment>& slotPath,
                                                        const std::string& section, int index,
                                                        const std::string& slotKey, int rootIndex, NewNode node)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root || (!node.component && !node.componentType))
        return;
    const std::optional<TemplateComponent> owner = componentAtSlotPath(*root, slotPath);
    if (!owner)
        return;
    const TemplateComponent child = node.component ? *node.component : buildNewNode(*node.componentType);
    std::optional<TemplateComponent> rebuilt = slotInsert(*owner, slotKey, index, child);
    if (!rebuilt)
        return;
    replaceComponent(rootIndex, updateComponentAtSlotPath(*root, slotPath, [&](const TemplateComponent&) { return *rebuilt; }),
                     section);
    emit changed();
}

void TemplateEditorController::removeComponent(const std::string& section, int index)
{
    const TemplateComponent* root = rootAt(section, index);
    if (!root)
        return;
    invalidateAiPlaceholdersUnder(*root);
    const std::optional<TemplateComponent> selected = selectedComponent();
    writeSection(section, erased(currentSection(section)->components, std::size_t(index)));
    keepSelectionOn(selected);
    emit changed();
}

void TemplateEditorController::removeComponentFromSlot(const std::string& section, int childIndex,
                                                       const std::string& slotKey, int rootIndex)
{
    removeComponentFromSlotAtPath({{slotKey, childIndex}}, section, rootIndex);
}

void TemplateEditorController::removeComponentFromSlotAtPath(const std::vector<SlotPathSegment>& slotPath,
                                                             const std::string& section, int rootIndex)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root || slotPath.empty())
        return;
    const std::vector<SlotPathSegment> parentPath(slotPath.begin(), slotPath.end() - 1);
    const std::optional<TemplateComponent> parent = componentAtSlotPath(*root, parentPath);
    const SlotPathSegment& last = slotPath.back();
    const ComponentList* list = parent && parent->slotChildren ? parent->slotChildren->find(last.key) : nullptr;
    if (!list || last.index < 0 || std::size_t(last.index) >= list->size())
        return;
    invalidateAiPlaceholdersUnder((*list)[std::size_t(last.index)]);
    const std::optional<TemplateComponent> selected = selectedComponent();
    const TemplateComponent rebuilt = parent->copyWith([&](TemplateComponent& n) {
        n.slotChildren = n.slotChildren->with(last.key, erased(*list, std::size_t(last.index)));
    });
    replaceComponent(rootIndex, updateComponentAtSlotPath(*root, parentPath, [&](const TemplateComponent&) { return rebuilt; }),
                     section);
    keepSelectionOn(selected);
    emit changed();
}

void TemplateEditorController::removeChildFromLayoutComponentAtPath(int childIndex, int layout,
                                                                    const std::vector<int>& childPath, int rootIndex,
                                                                    const std::string& section)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root)
        return;
    const std::optional<TemplateComponent> parent = componentAtPath(*root, childPath);
    if (!parent || childIndex < 0 || std::size_t(childIndex) >= parent->children.size())
        return;
    invalidateAiPlaceholdersUnder(parent->children[std::size_t(childIndex)]);
    std::optional<TemplateComponent> next = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& p) {
        return p.copyWith([&](TemplateComponent& n) { n.children = erased(n.children, std::size_t(childIndex)); });
    });
    replaceComponent(rootIndex, std::move(*next), section);
    setSelection({.layout = layout, .section = section, .component = rootIndex});
}

bool TemplateEditorController::restoreRemoved(const TemplateData& before, const TemplateData& after)
{
    TemplateData restored;
    if (m_data == after) {
        restored = before;
    } else {
        try {
            // The removal undone over what was edited since.
            restored = documentOver(after, before, m_data);
        } catch (const model::EntryGone&) {
            return false;
        }
    }
    if (restored == m_data)
        return true;
    const std::optional<TemplateComponent> selected = selectedComponent();
    m_data = std::move(restored);
    if (!m_data.pages.contains(m_pageId))
        setSelection({});
    else
        keepSelectionOn(selected);
    emit changed();
    return true;
}

void TemplateEditorController::duplicateComponent(int layout, const std::string& section, int index)
{
    const TemplateComponent* root = rootAt(section, index);
    if (!root)
        return;
    TemplateComponent copy = cloneComponentWithNewIds(*root);
    writeSection(section, inserted(currentSection(section)->components, index + 1, std::move(copy)));
    setSelection({.layout = layout, .section = section, .component = index + 1});
}

void TemplateEditorController::duplicateSlotChildAtPath(int layout, const std::vector<SlotPathSegment>& slotPath,
                                                        const std::string& section, int rootIndex)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root || slotPath.empty())
        return;
    const std::optional<TemplateComponent> source = componentAtSlotPath(*root, slotPath);
    if (!source)
        return;
    const std::vector<SlotPathSegment> parentPath(slotPath.begin(), slotPath.end() - 1);
    const SlotPathSegment& last = slotPath.back();
    addComponentToSlotAtPath(parentPath, section, last.index + 1, last.key, rootIndex,
                             NewNode{.component = cloneComponentWithNewIds(*source)});
    std::vector<SlotPathSegment> selected = parentPath;
    selected.push_back({last.key, last.index + 1});
    setSelection({.layout = layout, .section = section, .component = rootIndex, .slotPath = std::move(selected)});
}

void TemplateEditorController::duplicateChildInLayoutComponentAtPath(int childIndex, int layout,
                                                                     const std::vector<int>& childPath, int rootIndex,
                                                                     const std::string& section)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root)
        return;
    const std::optional<TemplateComponent> parent = componentAtPath(*root, childPath);
    if (!parent || !LayoutComponentTypes::isLayout(parent->type) || childIndex < 0
        || std::size_t(childIndex) >= parent->children.size())
        return;
    const TemplateComponent copy = cloneComponentWithNewIds(parent->children[std::size_t(childIndex)]);
    std::optional<TemplateComponent> next = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& p) {
        return p.copyWith([&](TemplateComponent& n) { n.children = inserted(n.children, childIndex + 1, copy); });
    });
    replaceComponent(rootIndex, std::move(*next), section);
    std::vector<int> path = childPath;
    path.push_back(childIndex + 1);
    setSelection({.layout = layout, .section = section, .component = rootIndex, .childPath = std::move(path)});
}

void TemplateEditorController::appendClonedComponentToPageSection(TemplateComponent node, const std::string& pageId,
                                                                  const std::string& section)
{
    const TemplatePage* page = m_data.pages.find(pageId);
    if (!page)
        return;
    const TemplateSectionData* target = page->sections.find(section);
    const ComponentList list = (target ? target->components : ComponentList()).appended(std::move(node));
    const TemplatePage changed{page->props, page->sections.with(section, TemplateSectionData{list})};
    m_data = m_data.copyWith([&](TemplateData& d) { d.pages = d.pages.with(pageId, changed); });
}

void TemplateEditorController::copyRootComponentToOtherPageSection(int index, const std::string& section,
                                                                   const std::string& targetPage,
                                                                   const std::string& targetSection)
{
    const TemplateComponent* root = rootAt(section, index);
    if (!root)
        return;
    appendClonedComponentToPageSection(cloneComponentWithNewIds(*root), targetPage, targetSection);
    emit changed();
}

void TemplateEditorController::copySlotChildToOtherPageSection(const std::vector<SlotPathSegment>& slotPath,
                                                               int rootIndex, const std::string& section,
                                                               const std::string& targetPage,
                                                               const std::string& targetSection)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root || slotPath.empty())
        return;
    const std::optional<TemplateComponent> source = componentAtSlotPath(*root, slotPath);
    if (!source)
        return;
    appendClonedComponentToPageSection(cloneComponentWithNewIds(*source), targetPage, targetSection);
    emit changed();
}

void TemplateEditorController::copyLayoutChildToOtherPageSection(int childIndex, const std::vector<int>& childPath,
                                                                 int rootIndex, const std::string& section,
                                                                 const std::string& targetPage,
                                                                 const std::string& targetSection)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root)
        return;
    std::vector<int> path = childPath;
    path.push_back(childIndex);
    const std::optional<TemplateComponent> source = componentAtPath(*root, path);
    if (!source)
        return;
    appendClonedComponentToPageSection(cloneComponentWithNewIds(*source), targetPage, targetSection);
    emit changed();
}

}  // namespace selvo::template_doc
