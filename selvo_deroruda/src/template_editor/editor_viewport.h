#pragma once

// The canvas of the template editor: the current page's layout rows for the
// current breakpoint, each row's sections as section cards (side by side for
// a "row", stacked otherwise) holding their root components' tiles. It
// follows the controller by instance id (tiles are kept, moved and updated
// in place, never made again for an edit), and only once no drag runs.

#include "selvo_deroruda/src/template_editor/canvas_children.h"
#include "selvo_deroruda/src/template_editor/component_tile.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

class QLabel;
class QVBoxLayout;

namespace selvo::template_doc {
class DragSafeRefresh;
class TemplateEditorController;
}

namespace selvo::ui {

class SectionCardWidget;

class EditorViewport final : public QWidget {
    Q_OBJECT
public:
    explicit EditorViewport(template_doc::TemplateEditorController* controller, QWidget* parent = nullptr);
    ~EditorViewport() override;

    // Brings the canvas up to the controller now.
    void refresh();
    // The tile of a root component by its instance id; none when not shown.
    [[nodiscard]] ComponentTileAndSlots* tile(const std::string& instanceId) const;
    [[nodiscard]] int tileCount() const { return static_cast<int>(m_tiles.size()); }
    [[nodiscard]] CanvasState& state() { return m_state; }
    // The section card of a row's section; none when not shown.
    [[nodiscard]] SectionCardWidget* sectionCard(int layoutIndex, const std::string& sectionKey) const;
    // What the add buttons, the AI buttons and "AI Edit" run; the screen sets them.
    struct Actions final {
        std::function<void(QWidget* from, const AddComponentTarget&)> openPanel;  // after the selection step
        std::function<void(QWidget* from)> aiEditSelection;
        std::function<template_doc::AiRunContext(QWidget* view)> aiRunContext;
        std::function<void(QWidget* from, const std::string& instanceId)> aiPlaceholderSettings;
        std::function<void(QWidget* card, int layoutIndex, const std::string& sectionKey)> sectionAi;
    };
    void setActions(Actions actions) { m_actions = std::move(actions); }
    [[nodiscard]] const CanvasContext& context() const { return m_context; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section;
    void rebuildRows();
    void syncSection(Section& card);
    void applyWidth();

    QPointer<template_doc::TemplateEditorController> m_controller;
    CanvasState m_state;
    CanvasContext m_context;
    Actions m_actions;
    template_doc::DragSafeRefresh* m_refresh = nullptr;
    QVBoxLayout* m_column;
    QLabel* m_empty = nullptr;
    QPointer<QWidget> m_watchedWindow;
    // The rows shown, named by page, breakpoint and their sections.
    std::string m_rowsKey;
    std::vector<std::unique_ptr<Section>> m_cards;
    std::map<std::string, ComponentTileAndSlots*> m_tiles;
};

}  // namespace selvo::ui
