// The controller's moves: one node of the current page taken out of its list
// and put into another place (or back into its own list), the old document
// left as it was and everything off the two paths shared.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace selvo::template_doc {

namespace {

// Where the node is taken from. A root: `rootIndex` is the node's index.
struct MoveSource {
    enum class Kind { root, layoutChild, slotChild } kind = Kind::root;
    std::string section;
    int rootIndex = 0;
    std::vector<int> childPath;  // layout child: root → its layout parent
    std::vector<SlotPathSegment> slotPath;  // slot child: root → the slot owner
    std::string slotKey;
    int childIndex = 0;

    [[nodiscard]] int indexInList() const { return kind == Kind::root ? rootIndex : childIndex; }
};

// Where it goes: before `insertIndex` of a section's list, of a layout
// node's children or of a slot.
struct MoveTarget {
    enum class Kind { section, layout, slot } kind = Kind::section;
    std::string section;
    int rootIndex = 0;
    std::vector<int> childPath;  // layout: root → the layout node
    std::vector<SlotPathSegment> slotPath;  // slot: root → the slot owner
    std::string slotKey;
    int insertIndex = 0;
    bool slotLimit = false;  // refuse a slot at its maxChildren
    bool requireLayout = true;  // the layout node must be a grid, flex or container
};

struct MovePlan {
    TemplateData data;
    int targetRootIndex = 0;  // section target: the node's final index
    std::vector<int> targetChildPath;  // layout target, as resolved
    int insertedAt = 0;  // final position in the target list
};

// Answers whether the owner's slot may take one more node.
using SlotRoom = std::function<bool(const TemplateComponent& owner, const std::string& slotKey)>;

ComponentList moveInserted(const ComponentList& list, int index, TemplateComponent node)
{
    std::vector<TemplateComponent> items = list.vector();
    items.insert(items.begin() + index, std::move(node));
    return ComponentList(std::move(items));
}

ComponentList moveErased(const ComponentList& list, std::size_t index)
{
    std::vector<TemplateComponent> items = list.vector();
    items.erase(items.begin() + std::ptrdiff_t(index));
    return ComponentList(std::move(items));
}

ComponentList moveReplacedAt(const ComponentList& list, std::size_t index, TemplateComponent node)
{
    std::vector<TemplateComponent> items = list.vector();
    items[index] = std::move(node);
    return ComponentList(std::move(items));
}

bool within(int index, std::size_t size) { return index >= 0 && std::size_t(index) < size; }

const ComponentList* slotOf(const TemplateComponent& owner, const std::string& key)
{
    return owner.slotChildren ? owner.slotChildren->find(key) : nullptr;
}

TemplateComponent withSlot(const TemplateComponent& owner, const std::string& key, ComponentList list)
{
    return owner.copyWith([&](TemplateComponent& n) { n.slotChildren = (n.slotChildren ? *n.slotChildren : Slots()).with(key, std::move(list)); });
}

// A target path read in the tree the canvas showed, while the node is already
// out: a step through the source list behind the node's old index now names
// the next sibling, so it moves back by one. A path through the node itself
// (a drop into its own subtree) is refused.
template <class Step, class SameList>
bool correctPath(std::vector<Step>& path, std::size_t depth, int oldIndex, SameList sameList)
{
    if (path.size() <= depth || !sameList(path[depth]))
        return true;
    auto index = [](Step& step) -> int& {
        if constexpr (std::is_same_v<Step, int>)
            return step;
        else
            return step.index;
    };
    if (index(path[depth]) == oldIndex)
        return false;
    if (index(path[depth]) > oldIndex)
        --index(path[depth]);
    return true;
}

template <class Step>
bool hasPrefix(const std::vector<Step>& path, const std::vector<Step>& prefix)
{
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

std::optional<MovePlan> planMove(const TemplateData& data, const std::string& pageId, const MoveSource& source,
                                 MoveTarget target, const SlotRoom& slotRoom)
{
    // The source: section, root, list and node.
    const TemplatePage* page = data.pages.find(pageId);
    const TemplateSectionData* sourceSection = page ? page->sections.find(source.section) : nullptr;
    if (!sourceSection || !within(source.rootIndex, sourceSection->components.size()))
        return std::nullopt;
    const ComponentList& roots = sourceSection->components;
    const TemplateComponent& root = roots[std::size_t(source.rootIndex)];
    TemplateComponent moved;
    ComponentList sourceRoots;
    switch (source.kind) {
    case MoveSource::Kind::root:
        moved = root;
        sourceRoots = moveErased(roots, std::size_t(source.rootIndex));
        break;
    case MoveSource::Kind::layoutChild: {
        const std::optional<TemplateComponent> parent = componentAtPath(root, source.childPath);
        if (!parent || !within(source.childIndex, parent->children.size()))
            return std::nullopt;
        moved = parent->children[std::size_t(source.childIndex)];
        const std::optional<TemplateComponent> rebuilt = updateComponentAtPath(root, source.childPath, [&](const TemplateComponent& p) {
            return p.copyWith([&](TemplateComponent& n) { n.children = moveErased(n.children, std::size_t(source.childIndex)); });
        });
        sourceRoots = moveReplacedAt(roots, std::size_t(source.rootIndex), *rebuilt);
        break;
    }
    case MoveSource::Kind::slotChild: {
        const std::optional<TemplateComponent> owner = componentAtSlotPath(root, source.slotPath);
        const ComponentList* list = owner ? slotOf(*owner, source.slotKey) : nullptr;
        if (!list || !within(source.childIndex, list->size()))
            return std::nullopt;
        moved = (*list)[std::size_t(source.childIndex)];
        const TemplateComponent rebuiltOwner = withSlot(*owner, source.slotKey, moveErased(*list, std::size_t(source.childIndex)));
        sourceRoots = moveReplacedAt(roots, std::size_t(source.rootIndex),
                                 updateComponentAtSlotPath(root, source.slotPath, [&](const TemplateComponent&) { return rebuiltOwner; }));
        break;
    }
    }

    // The target, resolved in the tree without the node.
    const bool sameSection = target.section == source.section;
    ComponentList targetRoots;
    if (sameSection)
        targetRoots = sourceRoots;
    else if (const TemplateSectionData* found = page->sections.find(target.section))
        targetRoots = found->components;
    else if (target.kind != MoveTarget::Kind::section)
        return std::nullopt;

    if (target.kind != MoveTarget::Kind::section && sameSection) {
        if (source.kind == MoveSource::Kind::root) {
            if (target.rootIndex == source.rootIndex)
                return std::nullopt;  // into its own slots or children
            if (target.rootIndex > source.rootIndex)
                --target.rootIndex;
        } else if (target.rootIndex == source.rootIndex) {
            if (source.kind == MoveSource::Kind::layoutChild && target.kind == MoveTarget::Kind::layout
                && hasPrefix(target.childPath, source.childPath)
                && !correctPath(target.childPath, source.childPath.size(), source.childIndex, [](int) { return true; }))
                return std::nullopt;
            if (source.kind == MoveSource::Kind::slotChild && target.kind == MoveTarget::Kind::slot
                && hasPrefix(target.slotPath, source.slotPath)
                && !correctPath(target.slotPath, source.slotPath.size(), source.childIndex,
                                [&](const SlotPathSegment& step) { return step.key == source.slotKey; }))
                return std::nullopt;
        }
    }

    // Back into its own list: an index past the old one counts without it.
    bool sameList = false;
    if (sameSection) {
        switch (target.kind) {
        case MoveTarget::Kind::section:
            sameList = source.kind == MoveSource::Kind::root;
            break;
        case MoveTarget::Kind::layout:
            sameList = source.kind == MoveSource::Kind::layoutChild && target.rootIndex == source.rootIndex
                       && target.childPath == source.childPath;
            break;
        case MoveTarget::Kind::slot:
            sameList = source.kind == MoveSource::Kind::slotChild && target.rootIndex == source.rootIndex
                       && target.slotPath == source.slotPath && target.slotKey == source.slotKey;
            break;
        }
    }
    int insertIndex = target.insertIndex;
    if (sameList && insertIndex > source.indexInList())
        --insertIndex;

    MovePlan plan;
    if (target.kind == MoveTarget::Kind::section) {
        plan.insertedAt = std::clamp(insertIndex, 0, int(targetRoots.size()));
        plan.targetRootIndex = plan.insertedAt;
        targetRoots = moveInserted(targetRoots, plan.insertedAt, std::move(moved));
    } else {
        if (!within(target.rootIndex, targetRoots.size()))
            return std::nullopt;
        const TemplateComponent& targetRoot = targetRoots[std::size_t(target.rootIndex)];
        TemplateComponent rebuiltRoot;
        if (target.kind == MoveTarget::Kind::layout) {
            const std::optional<TemplateComponent> parent = componentAtPath(targetRoot, target.childPath);
            if (!parent || (target.requireLayout && !LayoutComponentTypes::isLayout(parent->type)))
                return std::nullopt;
            plan.insertedAt = std::clamp(insertIndex, 0, int(parent->children.size()));
            rebuiltRoot = *updateComponentAtPath(targetRoot, target.childPath, [&](const TemplateComponent& p) {
                return p.copyWith([&](TemplateComponent& n) { n.children = moveInserted(n.children, plan.insertedAt, moved); });
            });
        } else {
            const std::optional<TemplateComponent> owner = componentAtSlotPath(targetRoot, target.slotPath);
            if (!owner || (target.slotLimit && !slotRoom(*owner, target.slotKey)))
                return std::nullopt;
            const ComponentList* list = slotOf(*owner, target.slotKey);
            const ComponentList current = list ? *list : ComponentList();
            plan.insertedAt = std::clamp(insertIndex, 0, int(current.size()));
            const TemplateComponent rebuiltOwner = withSlot(*owner, target.slotKey, moveInserted(current, plan.insertedAt, moved));
            rebuiltRoot = updateComponentAtSlotPath(targetRoot, target.slotPath, [&](const TemplateComponent&) { return rebuiltOwner; });
        }
        targetRoots = moveReplacedAt(targetRoots, std::size_t(target.rootIndex), std::move(rebuiltRoot));
        plan.targetRootIndex = target.rootIndex;
        plan.targetChildPath = target.childPath;
    }

    // Write back: one section, or the two, into a new page and document.
    OrderedMap<TemplateSectionData> sections = page->sections;
    if (!sameSection)
        sections = sections.with(source.section, TemplateSectionData{sourceRoots});
    sections = sections.with(target.section, TemplateSectionData{targetRoots});
    const TemplatePage changedPage{page->props, std::move(sections)};
    plan.data = data.copyWith([&](TemplateData& d) { d.pages = d.pages.with(pageId, changedPage); });
    return plan;
}

std::optional<std::vector<SlotPathSegment>> nonEmpty(const std::optional<std::vector<SlotPathSegment>>& path)
{
    return path && !path->empty() ? path : std::nullopt;
}

std::vector<int> extended(std::vector<int> path, int last)
{
    path.push_back(last);
    return path;
}

// Takes the planned document; false when the move was refused.
bool adopt(TemplateData& data, const std::optional<MovePlan>& plan)
{
    if (!plan)
        return false;
    data = plan->data;
    return true;
}

}  // namespace

std::function<bool(const TemplateComponent&, const std::string&)> TemplateEditorController::slotRoom() const
{
    return [this](const TemplateComponent& owner, const std::string& key) {
        return slotInsert(owner, key, 0, TemplateComponent{}).has_value();
    };
}

void TemplateEditorController::moveComponent(int componentIndex, int sourceLayout, const std::string& sourceSection,
                                             int insertIndex, int targetLayout, const std::string& targetSection)
{
    const MoveSource source{.section = sourceSection, .rootIndex = componentIndex};
    const MoveTarget target{.section = targetSection, .insertIndex = insertIndex};
    const std::optional<MovePlan> plan = planMove(m_data, m_pageId, source, target, slotRoom());
    if (!adopt(m_data, plan))
        return;
    setSelection(TemplateSelection{.layout = sourceSection == targetSection ? sourceLayout : targetLayout,
                                   .section = targetSection,
                                   .component = plan->insertedAt});
}

void TemplateEditorController::moveComponentIntoSlot(int componentIndex, const std::string& sourceSection,
                                                     const std::string& targetSection, int insertIndex,
                                                     const std::string& slotKey, int targetRootIndex)
{
    moveComponentIntoSlotAtPath(componentIndex, sourceSection, {}, targetSection, insertIndex, slotKey, targetRootIndex);
}

void TemplateEditorController::moveComponentIntoSlotAtPath(int componentIndex, const std::string& sourceSection,
                                                           const std::vector<SlotPathSegment>& targetSlotPath,
                                                           const std::string& targetSection, int insertIndex,
                                                           const std::string& slotKey, int targetRootIndex)
{
    const MoveSource source{.section = sourceSection, .rootIndex = componentIndex};
    const MoveTarget target{.kind = MoveTarget::Kind::slot, .section = targetSection, .rootIndex = targetRootIndex,
                            .slotPath = targetSlotPath, .slotKey = slotKey, .insertIndex = insertIndex,
                            .slotLimit = true};
    if (adopt(m_data, planMove(m_data, m_pageId, source, target, slotRoom())))
        emit changed();
}

void TemplateEditorController::moveComponentIntoLayoutComponentAtPath(int componentIndex,
                                                                      const std::string& sourceSection,
                                                                      int insertIndex, const std::vector<int>& childPath,
                                                                      int targetRootIndex, int targetLayout,
                                                                      const std::string& targetSection)
{
    const MoveSource source{.section = sourceSection, .rootIndex = componentIndex};
    const MoveTarget target{.kind = MoveTarget::Kind::layout, .section = targetSection, .rootIndex = targetRootIndex,
                            .childPath = childPath, .insertIndex = insertIndex};
    const std::optional<MovePlan> plan = planMove(m_data, m_pageId, source, target, slotRoom());
    if (!adopt(m_data, plan))
        return;
    setSelection(TemplateSelection{.layout = targetLayout, .section = targetSection,
                                   .component = plan->targetRootIndex,
                                   .childPath = extended(plan->targetChildPath, plan->insertedAt)});
}

void TemplateEditorController::moveComponentOutOfSlot(const std::string& sourceSection, int childIndex,
                                                      const std::string& slotKey, int sourceRootIndex,
                                                      const std::optional<std::vector<SlotPathSegment>>& sourceSlotPath,
                                                      int insertIndex, const std::string& targetSection)
{
    const MoveSource source{.kind = MoveSource::Kind::slotChild, .section = sourceSection, .rootIndex = sourceRootIndex,
                            .slotPath = sourceSlotPath.value_or(std::vector<SlotPathSegment>{}), .slotKey = slotKey,
                            .childIndex = childIndex};
    const MoveTarget target{.section = targetSection, .insertIndex = insertIndex};
    if (adopt(m_data, planMove(m_data, m_pageId, source, target, slotRoom())))
        emit changed();
}

void TemplateEditorController::moveSlotChild(int sourceRootIndex, const std::string& sourceSection, int childIndex,
                                             const std::string& sourceSlotKey, const std::string& targetSection,
                                             int insertIndex, const std::string& targetSlotKey, int targetRootIndex)
{
    moveSlotChildToSlotAtPath(sourceRootIndex, sourceSection, childIndex, sourceSlotKey, std::nullopt, {}, targetSection,
                              insertIndex, targetSlotKey, targetRootIndex);
}

void TemplateEditorController::moveSlotChildToSlotAtPath(
    int sourceRootIndex, const std::string& sourceSection, int childIndex, const std::string& sourceSlotKey,
    const std::optional<std::vector<SlotPathSegment>>& sourceSlotPath, const std::vector<SlotPathSegment>& targetSlotPath,
    const std::string& targetSection, int insertIndex, const std::string& targetSlotKey, int targetRootIndex)
{
    const MoveSource source{.kind = MoveSource::Kind::slotChild, .section = sourceSection, .rootIndex = sourceRootIndex,
                            .slotPath = nonEmpty(sourceSlotPath).value_or(std::vector<SlotPathSegment>{}),
                            .slotKey = sourceSlotKey, .childIndex = childIndex};
    const MoveTarget target{.kind = MoveTarget::Kind::slot, .section = targetSection, .rootIndex = targetRootIndex,
                            .slotPath = targetSlotPath, .slotKey = targetSlotKey, .insertIndex = insertIndex};
    if (adopt(m_data, planMove(m_data, m_pageId, source, target, slotRoom())))
        emit changed();
}

void TemplateEditorController::moveGridChildIntoSlot(int childIndex, const std::string& sourceSection,
                                                     const std::vector<int>& sourceChildPath, int sourceRootIndex,
                                                     const std::string& targetSection, int insertIndex,
                                                     const std::string& slotKey, int targetRootIndex)
{
    moveGridChildIntoSlotAtPath(childIndex, sourceSection, sourceChildPath, sourceRootIndex, {}, targetSection,
                                insertIndex, slotKey, targetRootIndex);
}

void TemplateEditorController::moveGridChildIntoSlotAtPath(int childIndex, const std::string& sourceSection,
                                                           const std::vector<int>& sourceChildPath, int sourceRootIndex,
                                                           const std::vector<SlotPathSegment>& targetSlotPath,
                                                           const std::string& targetSection, int insertIndex,
                                                           const std::string& slotKey, int targetRootIndex)
{
    const MoveSource source{.kind = MoveSource::Kind::layoutChild, .section = sourceSection,
                            .rootIndex = sourceRootIndex, .childPath = sourceChildPath, .childIndex = childIndex};
    const MoveTarget target{.kind = MoveTarget::Kind::slot, .section = targetSection, .rootIndex = targetRootIndex,
                            .slotPath = targetSlotPath, .slotKey = slotKey, .insertIndex = insertIndex,
                            .slotLimit = true};
    if (adopt(m_data, planMove(m_data, m_pageId, source, target, slotRoom())))
        emit changed();
}

void TemplateEditorController::moveChildOutOfLayoutComponentAtPath(int childIndex, const std::string& sourceSection,
                                                                   const std::vector<int>& sourceChildPath,
                                                                   int sourceRootIndex, int insertIndex,
                                                                   int targetLayout, const std::string& targetSection)
{
    const MoveSource source{.kind = MoveSource::Kind::layoutChild, .section = sourceSection,
                            .rootIndex = sourceRootIndex, .childPath = sourceChildPath, .childIndex = childIndex};
    const MoveTarget target{.section = targetSection, .insertIndex = insertIndex};
    const std::optional<MovePlan> plan = planMove(m_data, m_pageId, source, target, slotRoom());
    if (!adopt(m_data, plan))
        return;
    setSelection(TemplateSelection{.layout = targetLayout, .section = targetSection,
                                   .component = plan->insertedAt});
}

void TemplateEditorController::moveChildWithinLayoutRootAtPath(int childIndex, const std::vector<int>& sourceChildPath,
                                                               int layout, int rootIndex, const std::string& section,
                                                               int insertIndex, const std::vector<int>& targetChildPath)
{
    const MoveSource source{.kind = MoveSource::Kind::layoutChild, .section = section, .rootIndex = rootIndex,
                            .childPath = sourceChildPath, .childIndex = childIndex};
    const MoveTarget target{.kind = MoveTarget::Kind::layout, .section = section, .rootIndex = rootIndex,
                            .childPath = targetChildPath, .insertIndex = insertIndex};
    const std::optional<MovePlan> plan = planMove(m_data, m_pageId, source, target, slotRoom());
    if (!adopt(m_data, plan))
        return;
    setSelection(TemplateSelection{.layout = layout, .section = section, .component = rootIndex,
                                   .childPath = extended(plan->targetChildPath, plan->insertedAt)});
}

void TemplateEditorController::reorderChildAtPath(int childIndex, int layout, const std::vector<int>& childPath,
                                                  int rootIndex, const std::string& section, int insertIndex)
{
    const MoveSource source{.kind = MoveSource::Kind::layoutChild, .section = section, .rootIndex = rootIndex,
                            .childPath = childPath, .childIndex = childIndex};
    const MoveTarget target{.kind = MoveTarget::Kind::layout, .section = section, .rootIndex = rootIndex,
                            .childPath = childPath, .insertIndex = insertIndex, .requireLayout = false};
    const std::optional<MovePlan> plan = planMove(m_data, m_pageId, source, target, slotRoom());
    if (!adopt(m_data, plan))
        return;
    setSelection(TemplateSelection{.layout = layout, .section = section, .component = rootIndex,
                                   .childPath = extended(plan->targetChildPath, plan->insertedAt)});
}

}  // namespace selvo::template_doc
