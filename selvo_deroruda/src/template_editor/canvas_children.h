#pragma once

// What the canvas draws inside a root component: the children area of a
// layout node (stacked, a wrapping row or a grid, with its drop places) and
// the slot block of a node with slots (its slots laid out by the slot
// layout, each a run of gaps and child tiles), nested to any depth up to a
// bound. Both are rebuilt from the controller; fold flags live in the
// CanvasState, outside the widgets.

#include "selvo_deroruda/src/template_doc/ai_placeholder.h"
#include "selvo_deroruda/src/template_doc/template_component.h"
#include "selvo_deroruda/src/template_doc/template_selection.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

struct CanvasState;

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
};

class GridChildrenArea final : public QWidget {
    Q_OBJECT
public:
    GridChildrenArea(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                     std::vector<int> parentPath, const template_doc::TemplateComponent& node, int depth = 0,
                     QWidget* parent = nullptr);
};

class SlotChildrenBlock final : public QWidget {
    Q_OBJECT
public:
    // `prefix`: the slot path of `node`, empty for a root's own slots.
    SlotChildrenBlock(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                      std::vector<template_doc::SlotPathSegment> prefix, const template_doc::TemplateComponent& node,
                      int depth = 0, QWidget* parent = nullptr);
    [[nodiscard]] bool isTinted() const { return m_tinted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_tinted = false;
};

}  // namespace selvo::ui
