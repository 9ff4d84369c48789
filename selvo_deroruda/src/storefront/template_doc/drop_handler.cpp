// Which drop places take which payloads, and the controller call each drop makes.
#include "selvo_deroruda/src/storefront/template_doc/drag_payload.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

namespace selvo::template_doc {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool sameOwnerPath(const std::optional<std::vector<SlotPathSegment>>& a,
                   const std::optional<std::vector<SlotPathSegment>>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

bool hasPath(const std::optional<std::vector<SlotPathSegment>>& path) { return path && !path->empty(); }

bool canAcceptSectionComponent(const SectionComponentPayload& payload, const DropTargetInfo& info)
{
    if (info.isSlotTarget() && info.isSlotFull)
        return false;
    if (info.sectionId != payload.sectionId)
        return true;
    if (info.sectionInsertIndex == payload.componentIndex)
        return false;  // its own position
    if (info.layoutRootIndex == payload.componentIndex)
        return false;  // its own layout children
    return !(info.isSlotTarget() && info.slotRootIndex == payload.componentIndex);  // its own slots
}

bool canAcceptGridChild(const GridChildPayload& payload, const DropTargetInfo& info)
{
    if (info.isSlotTarget())
        return !info.isSlotFull;
    if (!info.isLayoutTarget() || !info.layoutChildIndex)
        return true;
    const bool ownRoot = info.sectionId == payload.sectionId && info.layoutRootIndex == payload.layoutRootIndex;
    return !(ownRoot && *info.layoutParentPath == payload.layoutParentPath
             && *info.layoutChildIndex == payload.layoutChildIndex);
}

bool canAcceptSlotChild(const SlotChildPayload& payload, const DropTargetInfo& info)
{
    if (!info.isSlotTarget())
        return true;
    const bool ownSlot = info.sectionId == payload.sectionId && *info.slotRootIndex == payload.slotRootIndex
                         && *info.slotKey == payload.slotKey
                         && sameOwnerPath(info.slotPathPrefix, payload.slotPathPrefix);
    const bool ownPosition = info.slotInsertIndex && *info.slotInsertIndex == payload.slotChildIndex;
    if (info.isSlotFull)
        return ownSlot && !ownPosition;
    return !(ownSlot && ownPosition);
}

// The node at a child path below a root, or at a slot path (with its last step).
std::optional<TemplateComponent> slotChildAt(const TemplateComponent& root, const SlotChildPayload& payload)
{
    std::vector<SlotPathSegment> path = payload.slotPathPrefix.value_or(std::vector<SlotPathSegment>{});
    path.push_back({payload.slotKey, payload.slotChildIndex});
    return componentAtSlotPath(root, path);
}

}  // namespace

int payloadLayoutIndex(const DragPayload& payload)
{
    return std::visit([](const auto& p) { return p.layoutIndex; }, payload);
}

const std::string& payloadSectionId(const DragPayload& payload)
{
    return std::visit([](const auto& p) -> const std::string& { return p.sectionId; }, payload);
}

bool DragDropValidator::canAccept(const DragPayload& payload, const DropTargetInfo& info)
{
    return std::visit(Overloaded{
                          [&](const NewComponentPayload&) { return !(info.isSlotTarget() && info.isSlotFull); },
                          [&](const SectionComponentPayload& p) { return canAcceptSectionComponent(p, info); },
                          [&](const GridChildPayload& p) { return canAcceptGridChild(p, info); },
                          [&](const SlotChildPayload& p) { return canAcceptSlotChild(p, info); },
                      },
                      payload);
}

bool DropHandler::payloadStillResolves(const TemplateEditorController& controller, const DragPayload& payload)
{
    if (std::holds_alternative<NewComponentPayload>(payload))
        return true;
    const TemplatePage* page = controller.data().pages.find(controller.currentPageId());
    const TemplateSectionData* section = page ? page->sections.find(payloadSectionId(payload)) : nullptr;
    const auto rootAt = [&](int index) -> const TemplateComponent* {
        return section && index >= 0 && std::size_t(index) < section->components.size()
                   ? &section->components[std::size_t(index)]
                   : nullptr;
    };
    const auto carries = [](const std::optional<TemplateComponent>& node, const std::optional<std::string>& id) {
        return node && (!id || node->instanceId == id);
    };
    return std::visit(Overloaded{
                          [](const NewComponentPayload&) { return true; },
                          [&](const SectionComponentPayload& p) {
                              const TemplateComponent* root = rootAt(p.componentIndex);
                              return carries(root ? std::optional(*root) : std::nullopt, p.instanceId);
                          },
                          [&](const GridChildPayload& p) {
                              const TemplateComponent* root = rootAt(p.layoutRootIndex);
                              std::vector<int> path = p.layoutParentPath;
                              path.push_back(p.layoutChildIndex);
                              return root && carries(componentAtPath(*root, path), p.instanceId);
                          },
                          [&](const SlotChildPayload& p) {
                              const TemplateComponent* root = rootAt(p.slotRootIndex);
                              return root && carries(slotChildAt(*root, p), p.instanceId);
                          },
                      },
                      payload);
}

void DropHandler::handleDrop(const DragPayload& payload, const DropTargetInfo& info)
{
    if (!payloadStillResolves(m_controller, payload))
        return;
    std::visit(Overloaded{
                   [&](const NewComponentPayload& p) { handleNewComponent(p, info); },
                   [&](const SectionComponentPayload& p) { handleSectionComponent(p, info); },
                   [&](const GridChildPayload& p) { handleGridChild(p, info); },
                   [&](const SlotChildPayload& p) { handleSlotChild(p, info); },
               },
               payload);
}

void DropHandler::handleNewComponent(const NewComponentPayload& payload, const DropTargetInfo& info)
{
    if (info.isSlotTarget())
        return dispatchSlotTarget(payload, info);
    if (info.isLayoutTarget())
        return m_controller.addChildToLayoutComponentAtPath(payload.componentType, info.layoutChildIndex,
                                                            info.layoutIndex, *info.layoutParentPath,
                                                            *info.layoutRootIndex, info.sectionId);
    m_controller.insertComponentIntoSection(payload.componentType, info.sectionInsertIndex.value_or(0),
                                            info.layoutIndex, info.sectionId);
}

void DropHandler::handleSectionComponent(const SectionComponentPayload& payload, const DropTargetInfo& info)
{
    if (info.isSlotTarget())
        return dispatchSlotTarget(payload, info);
    if (info.isLayoutTarget())
        return m_controller.moveComponentIntoLayoutComponentAtPath(
            payload.componentIndex, payload.sectionId, info.layoutChildIndex.value_or(0), *info.layoutParentPath,
            *info.layoutRootIndex, info.layoutIndex, info.sectionId);
    m_controller.moveComponent(payload.componentIndex, payload.layoutIndex, payload.sectionId,
                               info.sectionInsertIndex.value_or(0), info.layoutIndex, info.sectionId);
}

void DropHandler::handleGridChild(const GridChildPayload& payload, const DropTargetInfo& info)
{
    if (info.isSlotTarget())
        return dispatchSlotTarget(payload, info);
    if (info.isLayoutTarget() && *info.layoutRootIndex == payload.layoutRootIndex
        && info.sectionId == payload.sectionId) {
        const int insertIndex = info.layoutChildIndex.value_or(0);
        if (*info.layoutParentPath == payload.layoutParentPath)
            return m_controller.reorderChildAtPath(payload.layoutChildIndex, info.layoutIndex,
                                                   payload.layoutParentPath, payload.layoutRootIndex,
                                                   payload.sectionId, insertIndex);
        return m_controller.moveChildWithinLayoutRootAtPath(payload.layoutChildIndex, payload.layoutParentPath,
                                                            info.layoutIndex, payload.layoutRootIndex,
                                                            payload.sectionId, insertIndex, *info.layoutParentPath);
    }
    m_controller.moveChildOutOfLayoutComponentAtPath(payload.layoutChildIndex, payload.sectionId,
                                                     payload.layoutParentPath, payload.layoutRootIndex,
                                                     info.sectionInsertIndex.value_or(0), info.layoutIndex,
                                                     info.sectionId);
}

void DropHandler::handleSlotChild(const SlotChildPayload& payload, const DropTargetInfo& info)
{
    if (info.isSlotTarget())
        return dispatchSlotTarget(payload, info);
    m_controller.moveComponentOutOfSlot(payload.sectionId, payload.slotChildIndex, payload.slotKey,
                                        payload.slotRootIndex, payload.slotPathPrefix,
                                        info.sectionInsertIndex.value_or(0), info.sectionId);
}

void DropHandler::dispatchSlotTarget(const DragPayload& payload, const DropTargetInfo& info)
{
    const std::string& slotKey = *info.slotKey;
    const int rootIndex = *info.slotRootIndex;
    const int insertIndex = info.slotInsertIndex.value_or(0);
    const std::vector<SlotPathSegment> targetPath = info.slotPathPrefix.value_or(std::vector<SlotPathSegment>{});
    const bool atPath = !targetPath.empty();
    std::visit(Overloaded{
                   [&](const NewComponentPayload& p) {
                       TemplateEditorController::NewNode node{.componentType = p.componentType};
                       if (atPath)
                           m_controller.addComponentToSlotAtPath(targetPath, info.sectionId, insertIndex, slotKey,
                                                                 rootIndex, std::move(node));
                       else
                           m_controller.addComponentToSlot(info.sectionId, insertIndex, slotKey, rootIndex,
                                                           std::move(node));
                   },
                   [&](const SectionComponentPayload& p) {
                       if (atPath)
                           m_controller.moveComponentIntoSlotAtPath(p.componentIndex, p.sectionId, targetPath,
                                                                    info.sectionId, insertIndex, slotKey, rootIndex);
                       else
                           m_controller.moveComponentIntoSlot(p.componentIndex, p.sectionId, info.sectionId,
                                                              insertIndex, slotKey, rootIndex);
                   },
                   [&](const GridChildPayload& p) {
                       if (atPath)
                           m_controller.moveGridChildIntoSlotAtPath(p.layoutChildIndex, p.sectionId,
                                                                    p.layoutParentPath, p.layoutRootIndex, targetPath,
                                                                    info.sectionId, insertIndex, slotKey, rootIndex);
                       else
                           m_controller.moveGridChildIntoSlot(p.layoutChildIndex, p.sectionId, p.layoutParentPath,
                                                              p.layoutRootIndex, info.sectionId, insertIndex, slotKey,
                                                              rootIndex);
                   },
                   [&](const SlotChildPayload& p) {
                       if (!atPath && !hasPath(p.slotPathPrefix))
                           m_controller.moveSlotChild(p.slotRootIndex, p.sectionId, p.slotChildIndex, p.slotKey,
                                                      info.sectionId, insertIndex, slotKey, rootIndex);
                       else
                           m_controller.moveSlotChildToSlotAtPath(p.slotRootIndex, p.sectionId, p.slotChildIndex,
                                                                  p.slotKey, p.slotPathPrefix, targetPath,
                                                                  info.sectionId, insertIndex, slotKey, rootIndex);
                   },
               },
               payload);
}

}  // namespace selvo::template_doc
