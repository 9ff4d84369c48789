#pragma once

#include "selvo/attachments/attachment.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace selvo::ui {
class ClockTimer;
class CircularProgress;
}

namespace selvo::ui::landing_wizard {

// The tiles of the curated images and the add tile, in rows of 3 to 7 square
// cells by its width. A tile's round button removes it (not while it
// uploads), a double click relabels it, a drag moves it; the add tile picks
// from the library on a tap and pastes on a long press. From the keys it is one
// Tab stop: the arrows walk its cells in reading order, Enter or Space picks on
// the add tile and relabels a tile, Delete removes it, Ctrl with an arrow moves
// it. A key acts only on a cell shown as current: focused by a click or the
// code, or the cell scrolled away, the first key shows the current cell.
class CuratedImageGrid final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(int)> remove;
        std::function<void(int, int)> reorder;  // (from, position before the lift)
        std::function<void(int)> relabel;
        std::function<void()> pick;
        std::function<void()> paste;
        std::function<void(int)> currentChanged;  // the keys' cell, kept by the step across rebuilds
    };

    CuratedImageGrid(std::vector<Attachment> images, Callbacks callbacks, QWidget* parent);
    ~CuratedImageGrid() override;

    [[nodiscard]] int count() const { return int(m_images.size()); }
    [[nodiscard]] int columns() const;
    // Cell `index` (the add tile is at count()), mirrored right to left.
    [[nodiscard]] QRectF cellRect(int index) const;
    [[nodiscard]] QRectF removeButtonRect(int index) const;
    // The cell the keys act on (0 to count()).
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int index);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] int indexAt(const QPointF& point) const;
    [[nodiscard]] bool isPending(int index) const;
    void paintTile(QPainter& p, const QRectF& cell, int index) const;

    std::vector<Attachment> m_images;
    Callbacks m_callbacks;
    std::vector<CircularProgress*> m_spinners;
    std::unique_ptr<ClockTimer> m_longPress;
    int m_current = 0;
    int m_pressed = -1;
    QPointF m_pressAt;
    QPointF m_dragAt;
    bool m_dragging = false;
    bool m_longPressed = false;
};

}  // namespace selvo::ui::landing_wizard
