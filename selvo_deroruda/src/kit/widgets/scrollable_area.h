#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"

#include <QScrollArea>

class QToolButton;

namespace selvo::ui {

enum class ArrowDirection { top, bottom, left, right };

// The step of an arrow: backward −1, forward +1; left and right swap right to left.
[[nodiscard]] int arrowStep(ArrowDirection direction, Qt::LayoutDirection layout);

// Scrolls every scroll area holding `widget` until it shows it whole (its
// start when it is wider or taller than the view), right to left too: Qt's
// own ensureWidgetVisible takes a mirrored bar for a left-to-right one. An
// area that has to scroll leaves `margin` around it where it can.
void scrollIntoView(QWidget* widget, int margin = 0);

// Scrolls the nearest scroll area whose content holds `widget` until the point
// `centre` of `widget` shows with `xMargin` and `yMargin` around it, as
// QScrollArea::ensureVisible takes them: a painted list's item in view.
void ensureVisibleAround(QWidget* widget, QPoint centre, int xMargin, int yMargin);

// A scroll area along one axis with two arrow buttons that appear when there
// is more to see in their direction and scroll by half the viewport. Content
// that overflows scrolls in the space between the arrows.
class ScrollableArea final : public QScrollArea {
    Q_OBJECT
public:
    ScrollableArea(Qt::Orientation axis, QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QToolButton* arrow(ArrowDirection direction) const;
    [[nodiscard]] bool arrowVisible(ArrowDirection direction) const;
    void press(ArrowDirection direction);
    // The space kept clear at each end for an arrow while the content overflows.
    [[nodiscard]] static int arrowReserve();

protected:
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void placeArrows();
    [[nodiscard]] QScrollBar* bar() const;

    Qt::Orientation m_axis;
    QToolButton* m_backward;
    QToolButton* m_forward;
    Animation* m_scroll;
    int m_scrollFrom = 0;
    int m_scrollTo = 0;
};

}  // namespace selvo::ui
