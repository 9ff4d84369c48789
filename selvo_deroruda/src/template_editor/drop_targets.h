#pragma once

// The drop places of the template canvas: gaps between and around nodes,
// the end and empty boxes, and the insert-before strips over tiles. Each
// takes only drags this process started whose payload the validator lets
// in, and turns a drop into one controller call. Taps run the canvas's
// action for that place.

#include "selvo_deroruda/src/template_doc/drag_payload.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

namespace selvo::ui {

class Animation;
class DashedBorder;

// The flat zig-zag of a full slot's end: from (0, h/2) teeth `step` wide,
// alternately `amplitude` above and below the middle, x cut at the width.
// Empty for an empty size.
[[nodiscard]] QPainterPath zigZagPath(const QSizeF& size, double amplitude = 2, double step = 5);

// The bar that shows where a drop lands: primary, radius 2, a soft shadow.
void paintDropIndicator(QPainter& painter, const QRectF& rect, const QColor& primary);

class DropIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit DropIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class DropTargetWidget : public QWidget {
    Q_OBJECT
public:
    using TapAction = std::function<void()>;

    [[nodiscard]] const template_doc::DropTargetInfo& targetInfo() const { return m_info; }
    // The canvas keeps the widget and updates its place.
    void setTargetInfo(template_doc::DropTargetInfo info);
    void setTapAction(TapAction action);
    [[nodiscard]] bool hasTapAction() const { return bool(m_tap); }
    [[nodiscard]] bool isHovering() const { return m_hovering; }
    // The payload of a drag over it that it would take: started in this
    // process, still held by the session, and let in by the validator.
    [[nodiscard]] std::optional<template_doc::DragPayload> acceptedPayload(const QMimeData* data) const;

protected:
    DropTargetWidget(template_doc::DropTargetInfo info, QWidget* parent);
    // Whether it is a drop target and a tap target at all (a full slot's gap is neither).
    [[nodiscard]] virtual bool isActive() const { return true; }
    virtual void refreshLook();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovering(bool hovering);

    template_doc::DropTargetInfo m_info;
    TapAction m_tap;
    bool m_hovering = false;
    bool m_pressed = false;
};

// The gap above a section's first component: a 4 px strip, the indicator while hovered.
class SectionDropTarget final : public DropTargetWidget {
    Q_OBJECT
public:
    SectionDropTarget(int layoutIndex, std::string sectionId, int insertIndex = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// After a section's last component: the 44 px "Drop here" box.
class SectionEndDropTarget final : public DropTargetWidget {
    Q_OBJECT
public:
    SectionEndDropTarget(int layoutIndex, std::string sectionId, int insertIndex, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A section without components: the 60 px "Drag components here" box.
class EmptySectionDropTarget final : public DropTargetWidget {
    Q_OBJECT
public:
    EmptySectionDropTarget(int layoutIndex, std::string sectionId, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A gap of a slot: before a child a 4 px strip, at the end the 44 px box. A
// full slot's gap is no target: nothing before a child, the zig-zag line at
// the end.
class SlotDropTarget final : public DropTargetWidget {
    Q_OBJECT
public:
    struct Place final {
        int layoutIndex = 0;
        std::string sectionId;
        int rootIndex = 0;
        std::string slotKey;
        int insertIndex = 0;
        bool isSlotFull = false;
        std::optional<std::vector<template_doc::SlotPathSegment>> ownerPath;  // none: the root
        bool childFollows = false;
    };
    explicit SlotDropTarget(Place place, QWidget* parent = nullptr);
    void setPlace(Place place);
    [[nodiscard]] bool childFollows() const { return m_childFollows; }

protected:
    [[nodiscard]] bool isActive() const override;
    void refreshLook() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_childFollows;
};

// Around a layout child (a drop goes before it) or the end zone after the
// last one: while hovered, the indicator above it and a dashed frame.
class GridChildDropTarget final : public DropTargetWidget {
    Q_OBJECT
public:
    GridChildDropTarget(int layoutIndex, std::string sectionId, int rootIndex, std::vector<int> parentPath,
                        int insertIndex, QWidget* child, QWidget* parent = nullptr);
    [[nodiscard]] QWidget* child() const { return m_child; }

protected:
    void refreshLook() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child;
    DropIndicator* m_indicator = nullptr;
    DashedBorder* m_frame = nullptr;
};

// A layout component without children: the 40 px box.
class GridEmptyDropTarget final : public DropTargetWidget {
    Q_OBJECT
public:
    GridEmptyDropTarget(int layoutIndex, std::string sectionId, int rootIndex, std::vector<int> path,
                        QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The strip over a tile that puts a drop before it. It lights up while any
// drag of this process moves over it, takes what the validator lets in, and
// lets the pointer through to the tile while no drag runs.
class InsertBeforeDropTarget final : public QWidget {
    Q_OBJECT
public:
    InsertBeforeDropTarget(template_doc::DropTargetInfo info, QWidget* parent);
    void setTargetInfo(template_doc::DropTargetInfo info) { m_info = std::move(info); }
    [[nodiscard]] const template_doc::DropTargetInfo& targetInfo() const { return m_info; }
    [[nodiscard]] bool isHovering() const { return m_hovering; }
    [[nodiscard]] bool isHighlighted() const { return m_hovering || m_accepting; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHover(bool hovering, bool accepting);
    void followDragCount(int count);

    template_doc::DropTargetInfo m_info;
    bool m_hovering = false;
    bool m_accepting = false;
    Animation* m_highlight = nullptr;
};

// A root component tile with the strip that drops before it: over the whole
// tile, or over its top `overlayHeight` pixels (a layout component, whose
// children keep their own targets).
class HalfSplitDropTarget final : public QWidget {
    Q_OBJECT
public:
    HalfSplitDropTarget(int layoutIndex, std::string sectionId, int insertIndex, QWidget* child,
                        std::optional<int> overlayHeight = std::nullopt, QWidget* parent = nullptr);
    void setPlace(int layoutIndex, std::string sectionId, int insertIndex);
    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] InsertBeforeDropTarget* strip() const { return m_strip; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child;
    InsertBeforeDropTarget* m_strip;
    std::optional<int> m_overlayHeight;
};

// A slot child tile with the 48 px strip across its top that drops before it.
class HalfSplitSlotDropTarget final : public QWidget {
    Q_OBJECT
public:
    struct Place final {
        int layoutIndex = 0;
        std::string sectionId;
        int rootIndex = 0;
        std::string slotKey;
        int insertIndex = 0;
        std::optional<std::vector<template_doc::SlotPathSegment>> ownerPath;
        bool isSlotFull = false;
    };
    HalfSplitSlotDropTarget(Place place, QWidget* child, QWidget* parent = nullptr);
    void setPlace(Place place);
    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] InsertBeforeDropTarget* strip() const { return m_strip; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child;
    InsertBeforeDropTarget* m_strip;
};

}  // namespace selvo::ui
