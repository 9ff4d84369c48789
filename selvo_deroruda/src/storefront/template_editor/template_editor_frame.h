#pragma once

// The frame of the template editor once its document is ready: the app bar
// (back, breakpoint switcher, action card), the canvas scroll area with its
// edge scroll, the floating bar (Preview, page menu) and the panes — a 320 px
// right panel from a 600 px wide window, a bottom sheet below that.
//
// The frame places what others make: the canvas (setViewport) and the panes
// of the three tabs (setPaneFactory). It finds the controller through the
// TemplateEditorScope above it.

#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class BusyButton;
class DragEdgeScroll;
class EditorFloatingBar;
class EditorRightPanel;
class EditorTabController;
class MobileEditorSheet;
class ScrollGradientOverlay;
class TemplateEditorNav;

// What is running beside the editing: Save is off while saving or
// publishing, Reset while resetting.
struct EditorBusy final {
    bool saving = false;
    bool publishing = false;
    bool resetting = false;
    bool operator==(const EditorBusy&) const = default;
};

class TemplateEditorFrame final : public QWidget {
    Q_OBJECT
public:
    // Windows at least this wide get the right panel, narrower ones the sheet.
    static constexpr int wideLayoutMinWidth = 600;
    static constexpr int rightPanelWidth = 320;
    static constexpr int appBarHeight = 56;

    // Makes the pane of a tab (EditorTabController indices) under `parent`;
    // called each time the right panel or the sheet shows that tab.
    using PaneFactory = std::function<QWidget*(int tab, QWidget* parent)>;

    // Where extra app bar buttons go on the action card.
    enum class ActionPlace { beforeReset, beforeSave };

    TemplateEditorFrame(template_doc::TemplateEditorController* controller, EditorTabController* tabs,
                        bool showReset, std::optional<QUrl> previewUrl, QWidget* parent = nullptr);
    ~TemplateEditorFrame() override;

    // The canvas content, placed in the canvas scroll area (the frame adds the
    // app bar's and the floating bar's room around it). Replaces the previous one.
    void setViewport(QWidget* viewport);
    [[nodiscard]] QWidget* viewport() const { return m_viewport; }
    [[nodiscard]] QScrollArea* canvasArea() const { return m_canvas; }
    [[nodiscard]] DragEdgeScroll* edgeScroll() const { return m_edgeScroll; }

    void setPaneFactory(PaneFactory factory);
    [[nodiscard]] const PaneFactory& paneFactory() const { return m_paneFactory; }

    // Adds a button to the action card; the frame does not own its action.
    void insertAction(ActionPlace place, QWidget* button);

    void setBusy(EditorBusy busy);
    [[nodiscard]] const EditorBusy& busy() const { return m_busy; }

    // The layout in use: true from wideLayoutMinWidth on.
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] EditorRightPanel* rightPanel() const { return m_rightPanel; }
    [[nodiscard]] MobileEditorSheet* sheet() const { return m_sheet; }
    [[nodiscard]] EditorFloatingBar* floatingBar() const { return m_floatingBar; }
    [[nodiscard]] EditorTabController* tabs() const { return m_tabs; }

signals:
    void saveRequested();
    void resetRequested();
    void backRequested();
    // setBusy ran (buttons the frame does not own follow it).
    void busyChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildAppBar(bool showReset);
    void chooseLayout();
    void placeOverlays();
    void retranslate();
    void renderBusy();

    QPointer<template_doc::TemplateEditorController> m_controller;
    EditorTabController* m_tabs;
    PaneFactory m_paneFactory;
    EditorBusy m_busy;
    bool m_wide = true;
    bool m_layoutChosen = false;

    QHBoxLayout* m_row = nullptr;
    QWidget* m_canvasHost = nullptr;
    VerticalScrollArea* m_canvas = nullptr;
    QWidget* m_canvasPadding = nullptr;
    QWidget* m_viewport = nullptr;
    ScrollGradientOverlay* m_gradient = nullptr;
    DragEdgeScroll* m_edgeScroll = nullptr;
    QWidget* m_appBar = nullptr;
    QWidget* m_actionCard = nullptr;
    QHBoxLayout* m_actions = nullptr;
    QWidget* m_back = nullptr;
    TemplateEditorNav* m_nav = nullptr;
    BusyButton* m_reset = nullptr;
    BusyButton* m_save = nullptr;
    EditorFloatingBar* m_floatingBar = nullptr;
    QWidget* m_divider = nullptr;
    EditorRightPanel* m_rightPanel = nullptr;
    MobileEditorSheet* m_sheet = nullptr;
};

}  // namespace selvo::ui
