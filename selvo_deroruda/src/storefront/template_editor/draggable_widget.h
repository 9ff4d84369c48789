#pragma once

// The drag sources of the template canvas that are widgets: a catalogue
// entry and a node shown by a widget of its own. Each wraps its content and,
// when dragged, carries one payload built at that moment. The canvas's
// painted nodes drag through runTemplateDrag.

#include "selvo_deroruda/src/storefront/template_doc/drag_payload.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDrag;

namespace selvo::ui {

class ClockTimer;

// Runs one drag of the canvas from `source`: the session count, the start
// hook, `dim(true)` and `dim(false)` around the run (the runner set with
// DraggableWidget::setDragRunner, else QDrag::exec). Answers whether it was
// dropped; `source` may be gone afterwards, `dim(false)` then is not called.
bool runTemplateDrag(QObject* source, const template_doc::DragPayload& payload, const QPixmap& picture, QPoint hotSpot,
                     const std::function<void(bool)>& dim);

class DraggableWidget : public QWidget {
    Q_OBJECT
public:
    // Runs a started drag to its end and answers whether it was dropped;
    // the default runs QDrag::exec. Tests put their own in.
    using DragRunner = std::function<bool(QDrag* drag)>;
    static void setDragRunner(DragRunner runner);

    // Windows at least this wide drag at once; narrower ones after a long press.
    static constexpr int kImmediateDragWidth = 600;
    static constexpr int kLongPressMs = 500;

    // `content` becomes a child laid out to fill the widget.
    explicit DraggableWidget(QWidget* content, QWidget* parent = nullptr);
    ~DraggableWidget() override;

    [[nodiscard]] QWidget* content() const { return m_content; }
    // The payload a drag would carry now; none refuses to drag.
    [[nodiscard]] virtual std::optional<template_doc::DragPayload> payload() const = 0;
    [[nodiscard]] bool isDragging() const { return m_dragging; }

    // Starts the drag as a press and move would: the session count, the
    // start hook, the source dimmed to 40 % and out of the pointer's way,
    // the run, then the end. Answers whether it was dropped.
    bool startDrag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    void cancelPress();
    void setDimmed(bool dimmed);

    QWidget* m_content;
    std::optional<QPoint> m_pressAt;
    std::unique_ptr<ClockTimer> m_longPress;
    bool m_longPressed = false;
    bool m_dragging = false;
};

// A catalogue entry: a new component of `componentType`, placed by the
// selection's layout row and section (0 and "" when nothing is selected).
class LibraryComponentDraggable final : public DraggableWidget {
    Q_OBJECT
public:
    LibraryComponentDraggable(std::string componentType, QWidget* content, QWidget* parent = nullptr);
    void setComponentType(std::string componentType) { m_componentType = std::move(componentType); }
    [[nodiscard]] std::optional<template_doc::DragPayload> payload() const override;

private:
    std::string m_componentType;
};

// A node of the canvas shown by a widget of its own (an AI placeholder): its
// payload is asked for when the drag starts, from the node's place then.
class NodeDraggable final : public DraggableWidget {
    Q_OBJECT
public:
    using Payload = std::function<std::optional<template_doc::DragPayload>()>;
    NodeDraggable(Payload payload, QWidget* content, QWidget* parent = nullptr);
    void setPayload(Payload payload) { m_payload = std::move(payload); }
    [[nodiscard]] std::optional<template_doc::DragPayload> payload() const override;

private:
    Payload m_payload;
};

}  // namespace selvo::ui
