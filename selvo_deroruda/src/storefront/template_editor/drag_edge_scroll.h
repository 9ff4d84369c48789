#pragma once

// Scrolls the canvas while something is dragged near its top or bottom edge:
// every 50 ms (on the kit's clock) 10 px towards that edge, clamped to the
// scroll range. While a drag runs it reads the drag events bound for the
// scroll area's viewport and the widgets in it (no mouse moves arrive while
// QDrag::exec runs); it never consumes them.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class QAbstractScrollArea;

namespace selvo::ui {

class Clock;
class ClockTimer;

class DragEdgeScroll final : public QObject {
    Q_OBJECT
public:
    static constexpr int edgeBand = 56;
    static constexpr int step = 10;
    static constexpr std::chrono::milliseconds interval{50};

    // `clock`: none takes the kit's clock of the area's scope.
    explicit DragEdgeScroll(QAbstractScrollArea* area, Clock* clock = nullptr);
    ~DragEdgeScroll() override;

    // The count of drags in progress; at 0 the scrolling stops.
    void setDragsInProgress(int count);
    [[nodiscard]] int dragsInProgress() const { return m_drags; }
    // The pointer at `y` in the viewport's coordinates (a drag move).
    void pointerMoved(int y);
    // The pointer left, was released, or the drag was cancelled.
    void pointerEnded();
    [[nodiscard]] bool isScrolling() const { return m_timer != nullptr; }
    // The direction of the running scroll: −1 up, 1 down, 0 none.
    [[nodiscard]] int direction() const { return m_direction; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void stopScrolling();
    [[nodiscard]] Clock* clock() const;

    QPointer<QAbstractScrollArea> m_area;
    Clock* m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    int m_drags = 0;
    bool m_watching = false;
    int m_direction = 0;
};

}  // namespace selvo::ui
