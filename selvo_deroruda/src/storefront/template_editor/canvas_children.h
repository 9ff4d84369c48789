#pragma once

// What every piece of the canvas shares: where an add button puts a new
// component, the selection step before the add panel opens, the context the
// canvas's parts are given, and the fold flags kept outside the items.

#include "selvo_deroruda/src/storefront/template_doc/ai_placeholder.h"
#include "selvo_deroruda/src/storefront/template_doc/template_component.h"
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo_deroruda/src/storefront/template_doc/template_selection.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class QWidget;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

// What the canvas remembers across rebuilds.
struct CanvasState final {
    std::unordered_set<std::string> foldedSlots;  // instance ids whose slots are folded
    [[nodiscard]] bool isExpanded(const std::string& instanceId) const { return !foldedSlots.contains(instanceId); }
    void setExpanded(const std::string& instanceId, bool expanded);
};

// Where an add button puts a new component: a section position, a layout
// child position or a slot position.
struct AddComponentTarget final {
    int layoutIndex = 0;
    std::string sectionId;
    std::optional<int> sectionInsertIndex;
    std::optional<int> layoutRootIndex;
    std::optional<std::vector<int>> layoutParentPath;
    std::optional<int> layoutChildIndex;
    std::optional<int> slotRootIndex;
    std::optional<std::string> slotKey;
    std::optional<int> slotInsertIndex;
    std::optional<std::vector<template_doc::SlotPathSegment>> slotPathPrefix;
    bool operator==(const AddComponentTarget&) const = default;
};

// Selects the place (a slot's root, the section, the layout node or the
// root), then hands it to `openPanel` (the add-component panel) when set.
void openAddComponentPanel(template_doc::TemplateEditorController& controller, const AddComponentTarget& target,
                           const std::function<void(const AddComponentTarget&)>& openPanel);

// What every piece of the canvas needs.
struct CanvasContext final {
    template_doc::TemplateEditorController* controller = nullptr;
    CanvasState* state = nullptr;
    // The add-component panel; none: the add buttons only select.
    std::function<void(const AddComponentTarget&)> openPanel;
    // AI edit of the selected custom node; none: no AI edit buttons.
    std::function<void()> aiEditSelection;
    // What a placeholder's run needs of the view that starts it (the screen's store and snack bars).
    std::function<template_doc::AiRunContext(QWidget* view)> aiRunContext;
    // The AI dialog on a placeholder's stored request; none: no AI edit on placeholder cards.
    std::function<void(const std::string& instanceId)> aiPlaceholderSettings;
    // After a card's delete changed the document (`before`: as it was): offers its undo.
    std::function<void(const template_doc::TemplateData& before)> removed;
};

}  // namespace selvo::ui
