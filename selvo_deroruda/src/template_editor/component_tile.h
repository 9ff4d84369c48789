#pragma once

// One root component on the canvas: its tile (name, picture, selection tint,
// the slot toggle) and below it the children of its slots, which the toggle
// folds away. A reference node draws the slots its library entry defines.
// The fold state lives in CanvasState, outside the widgets, keyed by
// instance id, so it survives rebuilds and moves within the section.

#include "selvo_deroruda/src/template_doc/template_component.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <unordered_set>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class HalfSplitDropTarget;
class ReferenceLookup;

// What the canvas remembers across rebuilds.
struct CanvasState final {
    std::unordered_set<std::string> foldedSlots;  // instance ids whose slots are folded
    [[nodiscard]] bool isExpanded(const std::string& instanceId) const { return !foldedSlots.contains(instanceId); }
    void setExpanded(const std::string& instanceId, bool expanded);
};

// Where a root component sits in the current page.
struct TileAddress final {
    int layout = 0;
    std::string section;
    int component = 0;
    bool operator==(const TileAddress&) const = default;
};

class ComponentTileAndSlots final : public QWidget {
    Q_OBJECT
public:
    ComponentTileAndSlots(template_doc::TemplateEditorController* controller, CanvasState* state,
                          TileAddress address, template_doc::TemplateComponent node, QWidget* parent = nullptr);
    ~ComponentTileAndSlots() override;

    // The same node (by instance id) at a new address or with new content;
    // redraws only what changed.
    void setNode(TileAddress address, template_doc::TemplateComponent node);
    // The controller's selection changed.
    void refreshSelection();

    [[nodiscard]] const TileAddress& address() const { return m_address; }
    [[nodiscard]] const template_doc::TemplateComponent& node() const { return m_node; }
    // The node drawn: for a reference with its entry, the entry's slots schema and layout.
    [[nodiscard]] const template_doc::TemplateComponent& shownNode() const { return m_shown; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool hasSlots() const;
    [[nodiscard]] bool isExpanded() const;
    // The fold toggle; none when the shown node has no slots.
    [[nodiscard]] QToolButton* slotToggle() const { return m_toggle; }
    [[nodiscard]] QWidget* slotBlock() const { return m_slots; }
    // The frame that drops a component before this one.
    [[nodiscard]] HalfSplitDropTarget* dropFrame() const { return m_drop; }
    // The key the canvas finds this tile by.
    [[nodiscard]] static std::string keyOf(const TileAddress& address, const template_doc::TemplateComponent& node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void resolveShown();
    void render();
    void rebuildSlots();
    void retranslate();

    QPointer<template_doc::TemplateEditorController> m_controller;
    CanvasState* m_state;
    TileAddress m_address;
    template_doc::TemplateComponent m_node;
    template_doc::TemplateComponent m_shown;
    std::shared_ptr<ReferenceLookup> m_lookup;
    bool m_selected = false;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_head = nullptr;
    HalfSplitDropTarget* m_drop = nullptr;
    QLabel* m_name = nullptr;
    QToolButton* m_toggle = nullptr;
    QWidget* m_slots = nullptr;
};

}  // namespace selvo::ui
