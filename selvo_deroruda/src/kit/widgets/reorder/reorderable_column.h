#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace selvo::ui {

class ClockTimer;

// A column of item widgets that the user reorders by dragging. It takes the
// height of all its items (no scrolling of its own) and reports a finished
// drag as (old index, drop position), the drop position counted in the list
// as it was before the item was lifted (0 .. count). Items start a drag only
// through reorderableDragHandle.
class ReorderableColumn final : public QWidget {
    Q_OBJECT
public:
    explicit ReorderableColumn(QWidget* parent = nullptr);
    ~ReorderableColumn() override;

    // Replaces the items (the column owns them); separators are drawn between
    // items when `dividerIndent` is set (start, end).
    void setItems(const QList<QWidget*>& items);
    [[nodiscard]] const QList<QWidget*>& items() const { return m_items; }
    void setSpacing(int spacing);
    std::function<void(int oldIndex, int dropPosition)> onReorder;

    [[nodiscard]] bool isDragging() const { return m_dragIndex >= 0; }
    [[nodiscard]] int dragIndex() const { return m_dragIndex; }
    // The drop position for a point in this column's coordinates.
    [[nodiscard]] int dropPositionAt(int y) const;

    // Used by the drag handles.
    void beginDrag(int index, QPoint globalPos);
    void dragTo(QPoint globalPos);
    void endDrag(bool drop);

    // The height of its items at the width it has (rows that wrap ask more at a narrow width).
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QList<QWidget*> m_items;
    int m_dragIndex = -1;
    int m_dropPosition = -1;
};

// The nearest column above `widget`, or none.
[[nodiscard]] ReorderableColumn* enclosingReorderableColumn(const QWidget* widget);

// True when the window of `context` is at least 500 logical pixels wide: there
// a drag starts with the first movement, below only after a long press.
[[nodiscard]] bool isDesktopForReorder(const QWidget* context);
inline constexpr int kLongPressMs = 500;

// Makes `item` the drag handle of item `index` of the nearest enclosing
// ReorderableColumn; returns `item`.
QWidget* reorderableDragHandle(QWidget* item, int index);

}  // namespace selvo::ui
