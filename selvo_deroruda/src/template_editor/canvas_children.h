#pragma once

// What the canvas draws inside a root component: the children area of a
// layout node (stacked, a wrapping row or a grid, with its drop places) and
// the slot block of a node with slots (its slots laid out by the slot
// layout, each a run of gaps and child tiles), nested to any depth up to a
// bound. Both follow the controller in place (sync); fold flags live in the
// CanvasState, outside the widgets.

#include "selvo_deroruda/src/template_doc/ai_placeholder.h"
#include "selvo_deroruda/src/template_doc/template_component.h"
#include "selvo_deroruda/src/template_doc/template_selection.h"
#include "selvo_deroruda/src/template_editor/canvas_rules.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSpacerItem;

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

class GridChildDropTarget;
class GridEmptyDropTarget;

// The children of a layout node: stacked, a wrapping row or grid lines, the
// end zone after them, or the one box of a node without children. Tiles are
// kept by instance id (else root, path, index and type joined) and updated
// in place by sync(); only new nodes get new tiles.
class GridChildrenArea final : public QWidget {
    Q_OBJECT
public:
    GridChildrenArea(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                     std::vector<int> parentPath, const template_doc::TemplateComponent& node, int depth = 0,
                     QWidget* parent = nullptr);
    ~GridChildrenArea() override;
    // The node as it is now, at its (maybe new) place.
    void sync(int layoutIndex, std::string sectionId, int rootIndex, std::vector<int> parentPath,
              const template_doc::TemplateComponent& node);

private:
    struct Tile;
    void syncTiles(const template_doc::TemplateComponent& node);
    void layOut(const template_doc::TemplateComponent& node);

    CanvasContext m_context;
    int m_layoutIndex;
    std::string m_sectionId;
    int m_rootIndex;
    std::vector<int> m_parentPath;
    int m_depth;
    std::vector<std::unique_ptr<Tile>> m_tiles;  // in child order
    std::string m_shape;  // the arrangement and key order laid out
    QWidget* m_children = nullptr;
    std::vector<QWidget*> m_fillers;
    QSpacerItem* m_spacer = nullptr;  // 3 px before the end zone
    GridChildDropTarget* m_end = nullptr;
    GridEmptyDropTarget* m_empty = nullptr;
};

// The slots of a node, laid out by its slot layout at the breakpoint (else
// every slot stacked), each a run of gaps and child tiles kept by key.
class SlotChildrenBlock final : public QWidget {
    Q_OBJECT
public:
    // `prefix`: the slot path of `node`, empty for a root's own slots.
    SlotChildrenBlock(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                      std::vector<template_doc::SlotPathSegment> prefix, const template_doc::TemplateComponent& node,
                      int depth = 0, QWidget* parent = nullptr);
    ~SlotChildrenBlock() override;
    void sync(int layoutIndex, std::string sectionId, int rootIndex, std::vector<template_doc::SlotPathSegment> prefix,
              const template_doc::TemplateComponent& node);
    [[nodiscard]] bool isTinted() const { return m_tinted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Run;
    struct Tile;
    void layOut(const canvas::SlotArrangement& arrangement, bool laidOut);
    void syncRun(Run& run, const template_doc::TemplateComponent& node);
    void syncTile(Tile& tile, const std::string& key, int index, const template_doc::TemplateComponent& child);
    [[nodiscard]] std::unique_ptr<Tile> makeTile(const std::string& key, int index,
                                                 const template_doc::TemplateComponent& child, QWidget* owner);

    CanvasContext m_context;
    int m_layoutIndex;
    std::string m_sectionId;
    int m_rootIndex;
    std::vector<template_doc::SlotPathSegment> m_prefix;
    int m_depth;
    bool m_tinted = false;
    std::optional<canvas::SlotArrangement> m_arrangement;
    bool m_laidOut = false;
    QWidget* m_box = nullptr;
    std::map<std::string, std::unique_ptr<Run>> m_runs;
};

}  // namespace selvo::ui
