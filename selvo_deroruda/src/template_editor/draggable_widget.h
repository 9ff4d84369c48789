#pragma once

// The drag sources of the template canvas: a catalogue entry, a root
// component tile, a layout child tile and a slot child tile. Each wraps its
// content and, when dragged, carries one payload built from the tile's
// address at that moment.

#include "selvo_deroruda/src/template_doc/drag_payload.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDrag;

namespace selvo::ui {

class ClockTimer;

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

// A root component tile (or the drag handle of a root layout component).
class ComponentDraggable final : public DraggableWidget {
    Q_OBJECT
public:
    struct Address final {
        int layoutIndex = 0;
        std::string sectionId;
        int componentIndex = 0;
        std::optional<std::string> instanceId;
    };
    ComponentDraggable(Address address, QWidget* content, QWidget* parent = nullptr);
    void setAddress(Address address) { m_address = std::move(address); }
    [[nodiscard]] std::optional<template_doc::DragPayload> payload() const override;

private:
    Address m_address;
};

// A child tile inside a layout component.
class GridChildDraggable final : public DraggableWidget {
    Q_OBJECT
public:
    struct Address final {
        int layoutIndex = 0;
        std::string sectionId;
        int rootIndex = 0;
        std::vector<int> parentPath;  // root → the layout parent
        int childIndex = 0;
        std::optional<std::string> instanceId;
    };
    GridChildDraggable(Address address, QWidget* content, QWidget* parent = nullptr);
    void setAddress(Address address) { m_address = std::move(address); }
    [[nodiscard]] std::optional<template_doc::DragPayload> payload() const override;

private:
    Address m_address;
};

// A child tile in a slot; `slotPath` runs from the root to the tile itself.
class SlotChildDraggable final : public DraggableWidget {
    Q_OBJECT
public:
    struct Address final {
        int layoutIndex = 0;
        std::string sectionId;
        int rootIndex = 0;
        std::vector<template_doc::SlotPathSegment> slotPath;
        std::optional<std::string> instanceId;
    };
    SlotChildDraggable(Address address, QWidget* content, QWidget* parent = nullptr);
    void setAddress(Address address) { m_address = std::move(address); }
    [[nodiscard]] std::optional<template_doc::DragPayload> payload() const override;

private:
    Address m_address;
};

}  // namespace selvo::ui
