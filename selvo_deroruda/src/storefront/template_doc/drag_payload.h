#pragma once

// What a drag on the template canvas carries, where a drop lands, whether a
// drop place takes a payload, and the one controller call a drop becomes.

#include "selvo_deroruda/src/storefront/template_doc/template_selection.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace selvo::template_doc {

class TemplateEditorController;

// Every payload names the layout row and the section of its source; a new
// component takes them from the selection and never uses them.
// `instanceId`: the node the drag carries, remembered when it starts; a drop
// whose address holds another node by then changes nothing. None: not checked.

// A catalogue entry: a component to create.
struct NewComponentPayload final {
    int layoutIndex = 0;
    std::string sectionId;
    std::string componentType;
    bool operator==(const NewComponentPayload&) const = default;
};

// A root component of a section.
struct SectionComponentPayload final {
    int layoutIndex = 0;
    std::string sectionId;
    int componentIndex = 0;
    std::optional<std::string> instanceId;
    bool operator==(const SectionComponentPayload&) const = default;
};

// A child of a layout component (grid, flex, container).
struct GridChildPayload final {
    int layoutIndex = 0;
    std::string sectionId;
    int layoutRootIndex = 0;
    std::vector<int> layoutParentPath;  // root → layout parent; empty: the root
    int layoutChildIndex = 0;
    std::optional<std::string> instanceId;
    bool operator==(const GridChildPayload&) const = default;
};

// A child in a named slot, at any depth.
struct SlotChildPayload final {
    int layoutIndex = 0;
    std::string sectionId;
    int slotRootIndex = 0;
    std::string slotKey;
    int slotChildIndex = 0;
    std::optional<std::vector<SlotPathSegment>> slotPathPrefix;  // root → slot owner; none: the root
    std::optional<std::string> instanceId;
    bool operator==(const SlotChildPayload&) const = default;
};

using DragPayload = std::variant<NewComponentPayload, SectionComponentPayload, GridChildPayload, SlotChildPayload>;

[[nodiscard]] int payloadLayoutIndex(const DragPayload& payload);
[[nodiscard]] const std::string& payloadSectionId(const DragPayload& payload);

// One drop place. A slot target has slotKey and slotRootIndex (read first), a
// layout target layoutRootIndex and layoutParentPath; anything else is a
// section target.
struct DropTargetInfo final {
    int layoutIndex = 0;
    std::string sectionId;
    std::optional<int> sectionInsertIndex;
    std::optional<int> layoutRootIndex;
    std::optional<std::vector<int>> layoutParentPath;
    std::optional<int> layoutChildIndex;
    std::optional<int> slotRootIndex;
    std::optional<std::string> slotKey;
    std::optional<int> slotInsertIndex;
    std::optional<std::vector<SlotPathSegment>> slotPathPrefix;
    bool isSlotFull = false;

    [[nodiscard]] bool isSlotTarget() const { return slotKey && slotRootIndex; }
    [[nodiscard]] bool isLayoutTarget() const { return !isSlotTarget() && layoutRootIndex && layoutParentPath; }
    bool operator==(const DropTargetInfo&) const = default;
};

struct DragDropValidator final {
    // Whether the place takes the payload: a full slot takes nothing from
    // outside it, and no node drops onto its own position, its own slots or its
    // own layout children.
    [[nodiscard]] static bool canAccept(const DragPayload& payload, const DropTargetInfo& info);
};

// Turns an accepted drop into exactly one call of the controller.
class DropHandler final {
public:
    explicit DropHandler(TemplateEditorController& controller) : m_controller(controller) {}

    // Nothing happens when the payload's node no longer stands at its address.
    void handleDrop(const DragPayload& payload, const DropTargetInfo& info);

    // The node at the payload's address is still the one the drag carries
    // (always true for a new component).
    [[nodiscard]] static bool payloadStillResolves(const TemplateEditorController& controller,
                                                   const DragPayload& payload);

private:
    void handleNewComponent(const NewComponentPayload& payload, const DropTargetInfo& info);
    void handleSectionComponent(const SectionComponentPayload& payload, const DropTargetInfo& info);
    void handleGridChild(const GridChildPayload& payload, const DropTargetInfo& info);
    void handleSlotChild(const SlotChildPayload& payload, const DropTargetInfo& info);
    void dispatchSlotTarget(const DragPayload& payload, const DropTargetInfo& info);

    TemplateEditorController& m_controller;
};

}  // namespace selvo::template_doc
