#pragma once

// The canvas of the template editor: the current page's layout rows for the
// current breakpoint, each section a card of component tiles. It follows the
// controller by instance id (tiles are kept, moved and updated, never made
// again for an edit), and rebuilds only once no drag runs.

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

protected:
    void changeEvent(QEvent* event) override;

private:
    struct SectionCard;
    void rebuildRows();
    void syncSection(SectionCard& card);

    QPointer<template_doc::TemplateEditorController> m_controller;
    CanvasState m_state;
    template_doc::DragSafeRefresh* m_refresh = nullptr;
    QVBoxLayout* m_column;
    QLabel* m_empty = nullptr;
    // The rows shown, named by page, breakpoint and their sections.
    std::string m_rowsKey;
    std::vector<std::unique_ptr<SectionCard>> m_cards;
    std::map<std::string, ComponentTileAndSlots*> m_tiles;
};

}  // namespace selvo::ui
