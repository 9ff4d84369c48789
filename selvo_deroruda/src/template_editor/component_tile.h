#pragma once

// One root component on the canvas: its card (name, picture, actions; a
// layout node's children area inside it) in the frame that drops before it,
// tinted while the root is selected, and below it the slot block, which the
// slot toggle folds away. A reference node draws the slots its library entry
// defines. The fold state lives in CanvasState, outside the widgets, keyed by
// instance id, so it survives rebuilds and moves within the section.

#include "selvo_deroruda/src/template_doc/template_component.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <unordered_set>

class QToolButton;
class QVBoxLayout;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class ComponentCard;
class ComponentDraggable;
class GridChildrenArea;
class HalfSplitDropTarget;
class ReferenceLookup;
class SlotChildrenBlock;
struct CanvasContext;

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
    ComponentTileAndSlots(const CanvasContext& context, TileAddress address, template_doc::TemplateComponent node,
                          QWidget* parent = nullptr);
    ~ComponentTileAndSlots() override;

    // The same node (by instance id) at a new address or with new content, or
    // the controller's selection changed: updates what changed in place.
    void setNode(TileAddress address, template_doc::TemplateComponent node);

    [[nodiscard]] const TileAddress& address() const { return m_address; }
    [[nodiscard]] const template_doc::TemplateComponent& node() const { return m_node; }
    // The node drawn: for a reference with its entry, the entry's slots schema and layout.
    [[nodiscard]] const template_doc::TemplateComponent& shownNode() const { return m_shown; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool hasSlots() const;
    [[nodiscard]] bool isExpanded() const;
    // The fold toggle; none when the shown node has no slots.
    [[nodiscard]] QToolButton* slotToggle() const { return m_toggle; }
    [[nodiscard]] SlotChildrenBlock* slotBlock() const { return m_slots; }
    [[nodiscard]] ComponentCard* card() const { return m_card; }
    [[nodiscard]] GridChildrenArea* childrenArea() const { return m_children; }
    // The frame that drops a component before this one.
    [[nodiscard]] HalfSplitDropTarget* dropFrame() const { return m_drop; }
    // The key the canvas finds this tile by.
    [[nodiscard]] static std::string keyOf(const TileAddress& address, const template_doc::TemplateComponent& node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void resolveShown();
    void render();
    void buildContent();
    void syncContent();
    void syncSlots();
    void retranslate();
    [[nodiscard]] bool computeSelected() const;

    std::unique_ptr<CanvasContext> m_context;
    QPointer<template_doc::TemplateEditorController> m_controller;
    CanvasState* m_state;
    TileAddress m_address;
    template_doc::TemplateComponent m_node;
    template_doc::TemplateComponent m_shown;
    std::shared_ptr<ReferenceLookup> m_lookup;
    bool m_selected = false;
    // What the content shows, to know when it must be made again.
    bool m_builtPlaceholder = false;
    bool m_builtLayout = false;
    bool m_builtToggle = false;
    bool m_synced = false;
    template_doc::TemplateComponent m_syncedNode;
    template_doc::TemplateComponent m_syncedShown;
    TileAddress m_syncedAddress;
    bool m_syncedSelected = false;
    QVBoxLayout* m_column = nullptr;
    HalfSplitDropTarget* m_drop = nullptr;
    ComponentCard* m_card = nullptr;
    ComponentDraggable* m_drag = nullptr;  // the whole card, or a layout node's handle
    GridChildrenArea* m_children = nullptr;
    QToolButton* m_toggle = nullptr;
    SlotChildrenBlock* m_slots = nullptr;
};

}  // namespace selvo::ui
