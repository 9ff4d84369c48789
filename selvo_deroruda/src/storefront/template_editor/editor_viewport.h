#pragma once

// The canvas of the template editor: one painted widget over the current
// page's layout rows for the current breakpoint, each row's sections (side by
// side for a "row", stacked otherwise) holding their root tiles, children
// areas, slot blocks and drop places as painted items (canvas_items.h). It
// follows the controller by key (items kept, moved and updated in place;
// only new nodes make items; a selection makes none), and only once no drag
// runs. Real widgets are made only for what needs one, and dropped when
// done: the duplicate menu while it is open, and an AI placeholder's card.

#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_painting.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QMimeData;

namespace selvo::template_doc {
class DragSafeRefresh;
class TemplateEditorController;
}

namespace selvo::ui {

class Animation;
class ClockTimer;
class DuplicateMenuAnchor;

class EditorViewport final : public QWidget {
    Q_OBJECT
public:
    explicit EditorViewport(template_doc::TemplateEditorController* controller, QWidget* parent = nullptr);
    ~EditorViewport() override;

    // Brings the canvas up to the controller now.
    void refresh();
    [[nodiscard]] int tileCount() const { return m_model.rootCount(); }
    [[nodiscard]] CanvasState& state() { return m_state; }
    // What the add buttons, the AI buttons and "AI Edit" run; the screen sets them.
    struct Actions final {
        std::function<void(QWidget* from, const AddComponentTarget&)> openPanel;  // after the selection step
        std::function<void(QWidget* from)> aiEditSelection;
        std::function<template_doc::AiRunContext(QWidget* view)> aiRunContext;
        std::function<void(QWidget* from, const std::string& instanceId)> aiPlaceholderSettings;
        std::function<void(QWidget* from, int layoutIndex, const std::string& sectionKey)> sectionAi;
    };
    void setActions(Actions actions) { m_actions = std::move(actions); }
    [[nodiscard]] const CanvasContext& context() const { return m_context; }

    // The items shown (boxes in this widget's coordinates, laid out for its width).
    [[nodiscard]] const canvas::CanvasModel& model() const;
    // A node (root, layout child or slot child) by its instance id; none when not shown.
    [[nodiscard]] const canvas::Item* node(const std::string& instanceId) const;
    // The section card of a row's section; none when not shown.
    [[nodiscard]] const canvas::Item* section(int layoutIndex, const std::string& sectionKey) const;
    // Runs a card's action as a click on its button does (the duplicate button opens or closes its menu).
    void trigger(const canvas::Item& node, ComponentCard::Action action);
    // Folds or unfolds a node's slots as its toggle does.
    void toggleSlots(const canvas::Item& node);
    [[nodiscard]] QString toggleToolTip(const canvas::Item& node) const;
    // The duplicate menu while it is made (open or closing), and the node it belongs to.
    [[nodiscard]] DuplicateMenuAnchor* duplicateMenu() const { return m_duplicate; }
    // The keyboard: the node it is on and the action of its card; none: the card itself.
    void focusNode(const canvas::Item* node);
    [[nodiscard]] const canvas::Item* focusedNode() const;
    // The card the keys are on, and the part of it they are on (a toggle, an action); none.
    [[nodiscard]] const canvas::Item* focusedCard() const;
    [[nodiscard]] canvas::Part focusedPart() const { return m_focused.part; }
    // The node whose card shows the keyboard's mark now, if any: only while
    // the keyboard brought the focus here or moved it (a click or a focus
    // handed back by a closing panel shows none).
    [[nodiscard]] const canvas::Item* keyboardMarkedNode() const;
    [[nodiscard]] std::optional<ComponentCard::Action> focusedAction() const;
    // The node being dragged from this canvas (painted dimmed, no drop place for itself); none.
    [[nodiscard]] const canvas::Item* draggedNode() const;
    // The drop place a running drag would land in now; none.
    [[nodiscard]] const canvas::Item* dropPlace() const;
    // The drop place a drag of `data` at `point` would land in (the first one, from the
    // topmost item down its owners, that takes it); none.
    [[nodiscard]] const canvas::Item* dropPlaceAt(QPoint point, const QMimeData* data) const;
    // Runs what a click on `part` of `item` runs (a card's action, its toggle, a section's buttons,
    // a zone's add tap; the body of a card selects its node).
    void press(const canvas::Item& item, canvas::Part part);
    // Starts the drag of a node as a press and move would (tests: with DraggableWidget's runner).
    bool startDrag(const canvas::Item& node);
    // Items made in this process so far (the canvas benchmark checks that an edit or a selection makes none).
    [[nodiscard]] static long long itemsMade() { return canvas::CanvasModel::madeCount(); }
    // A placeholder's widget (its AiPlaceholderCard inside the draggable); none.
    [[nodiscard]] QWidget* placeholderWidget(const canvas::Item& node) const;
    // The accessible item of `item` (cards, zones, header buttons): what screen readers are told.
    [[nodiscard]] QString accessibleName(const canvas::Item& item, canvas::Part part = canvas::Part::body) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void offerUndoOfRemoval(const template_doc::TemplateData& before);
    friend class CanvasAccessible;
    struct Hit final {
        canvas::Item* item = nullptr;
        canvas::Part part = canvas::Part::none;
    };
    [[nodiscard]] Hit hitAt(QPoint point) const;
    [[nodiscard]] canvas::Item* dragSourceAt(QPoint point) const;
    [[nodiscard]] canvas::PaintState paintState() const;
    void openAdd(const AddComponentTarget& target);
    void setHovered(canvas::Mark mark);
    void setDropHover(const canvas::Item* place, bool highlight);
    void syncWidgets();
    void placeWidgets();
    void relayout();
    void applyWidth();
    void updateFonts();
    void openOrCloseDuplicateMenu(const canvas::Item& node);
    void placeDuplicateMenu();
    void ensureVisible(const QRect& box);
    [[nodiscard]] std::vector<canvas::Item*> focusOrder() const;
    [[nodiscard]] std::vector<canvas::Item*> keyStops() const;
    [[nodiscard]] std::vector<canvas::Part> partsOf(const canvas::Item& card) const;
    void openSectionMenu(const canvas::Item& card);
    [[nodiscard]] canvas::Item* placeholderHolding(const QWidget* widget) const;
    bool enterStop(canvas::Item* stop, bool next);
    void takeFocusAt(const canvas::NodePlace& place, bool keys);
    void keysOnFrom(const canvas::NodePlace& place);
    bool leaveCanvas(bool next);
    [[nodiscard]] canvas::Item* selectedStop() const;
    [[nodiscard]] std::string selectedKey() const;
    [[nodiscard]] canvas::Item* itemOf(const canvas::Mark& mark) const;
    [[nodiscard]] QWidget* makePlaceholder(canvas::Item& item);

    QPointer<template_doc::TemplateEditorController> m_controller;
    CanvasState m_state;
    CanvasContext m_context;
    Actions m_actions;
    canvas::CanvasModel m_model;
    canvas::PaintCache m_paintCache;
    mutable ImageCacheLink m_images;  // card pictures; a picture's arrival repaints every strip
    template_doc::DragSafeRefresh* m_refresh = nullptr;
    QLabel* m_empty = nullptr;
    QPointer<QWidget> m_watchedWindow;
    mutable std::pair<int, int> m_heightFor{-1, 0};
    canvas::Mark m_hovered;
    canvas::Mark m_pressed;
    std::optional<QPoint> m_pressAt;
    std::uint64_t m_dragCandidate = 0;
    std::unique_ptr<ClockTimer> m_longPress;
    bool m_longPressed = false;
    std::uint64_t m_dragging = 0;
    std::uint64_t m_dropHover = 0;
    bool m_dropHighlight = false;
    canvas::Mark m_focused;
    bool m_keyboardMark = false;
    std::string m_selectionSeen;  // the selected node's key when the focus or the keys' mark last came
    bool m_stepping = false;  // the canvas moves the focus among its stops itself
    DuplicateMenuAnchor* m_duplicate = nullptr;
    std::string m_duplicateKey;
    struct Placeholder final {
        QPointer<QWidget> widget;
        template_doc::TemplateComponent node;
        canvas::NodePlace place;
        bool selected = false;
    };
    std::map<std::string, Placeholder> m_placeholders;  // by node key
};

}  // namespace selvo::ui
