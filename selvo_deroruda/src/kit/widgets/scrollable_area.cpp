#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QEvent>
#include <QApplication>
#include <QScrollBar>
#include <QToolButton>

namespace selvo::ui {

namespace {
constexpr int kArrowSize = 38;
constexpr int kArrowInset = 10;
}  // namespace

void scrollIntoView(QWidget* widget, int margin)
{
    if (!widget)
        return;
    // How far the content moves (forward: positive) to bring [lo, hi] inside [seenLo, seenHi].
    const auto shift = [](int lo, int hi, int seenLo, int seenHi) {
        if (hi - lo > seenHi - seenLo || lo < seenLo)
            return seenLo - lo;
        return hi > seenHi ? seenHi - hi : 0;
    };
    for (QWidget* a = widget->parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(a);
        QWidget* content = area ? area->widget() : nullptr;
        if (!content || !content->isAncestorOf(widget))
            continue;
        const QRect whole(widget->mapTo(content, QPoint(0, 0)), widget->size());
        const QRect seen(-content->pos(), area->viewport()->size());
        if (seen.contains(whole))
            continue;
        const QRect at = whole.adjusted(-margin, -margin, margin, margin);
        // The content stands at -value left to right, at value - maximum right to left.
        if (const int dx = shift(at.left(), at.right(), seen.left(), seen.right()); dx != 0) {
            QScrollBar* bar = area->horizontalScrollBar();
            bar->setValue(bar->value() + (area->layoutDirection() == Qt::RightToLeft ? dx : -dx));
        }
        if (const int dy = shift(at.top(), at.bottom(), seen.top(), seen.bottom()); dy != 0)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - dy);
    }
}

void ensureVisibleAround(QWidget* widget, QPoint centre, int xMargin, int yMargin)
{
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget() && area->widget()->isAncestorOf(widget)) {
            const QPoint at = widget->mapTo(area->widget(), centre);
            area->ensureVisible(at.x(), at.y(), xMargin, yMargin);
            return;
        }
}

int arrowStep(ArrowDirection direction, Qt::LayoutDirection layout)
{
    const bool rtl = layout == Qt::RightToLeft;
    switch (direction) {
    case ArrowDirection::top:
        return -1;
    case ArrowDirection::bottom:
        return 1;
    case ArrowDirection::left:
        return rtl ? 1 : -1;
    case ArrowDirection::right:
        return rtl ? -1 : 1;
    }
    return 1;
}

ScrollableArea::ScrollableArea(Qt::Orientation axis, QWidget* child, QWidget* parent)
    : QScrollArea(parent), m_axis(axis)
{
    setFrameShape(QFrame::NoFrame);
    setWidget(child);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(axis == Qt::Horizontal ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignTop | Qt::AlignHCenter);
    auto makeArrow = [this](const char* name, const char* glyph) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        Glyph arrow = icons::rounded(glyph);
        arrow.mirrorInRtl = false;  // placed at the physical left and right edges
        b->setIcon(glyphIcon(arrow, RootScope::themeOf(nullptr).colors.onSurface, 20));
        b->setStyleSheet(QStringLiteral("QToolButton { background: palette(base); }"));
        return b;
    };
    const bool horizontal = axis == Qt::Horizontal;
    m_backward = makeArrow(horizontal ? "arrowLeft" : "arrowTop", horizontal ? "chevron_left" : "expand_less");
    m_forward = makeArrow(horizontal ? "arrowRight" : "arrowBottom", horizontal ? "chevron_right" : "expand_more");
    m_scroll = new Animation(RootScope::clockOf(this), milliseconds(200), Curve::easeInOut, this);
    connect(m_scroll, &Animation::changed, this,
            [this] { bar()->setValue(int(m_scrollFrom + (m_scrollTo - m_scrollFrom) * m_scroll->value())); });
    connect(bar(), &QScrollBar::valueChanged, this, &ScrollableArea::refresh);
    connect(bar(), &QScrollBar::rangeChanged, this, &ScrollableArea::refresh);
    connect(m_backward, &QToolButton::clicked, this,
            [this, horizontal] { press(horizontal ? ArrowDirection::left : ArrowDirection::top); });
    connect(m_forward, &QToolButton::clicked, this,
            [this, horizontal] { press(horizontal ? ArrowDirection::right : ArrowDirection::bottom); });
    refresh();
}

QScrollBar* ScrollableArea::bar() const
{
    return m_axis == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
}

QToolButton* ScrollableArea::arrow(ArrowDirection direction) const
{
    return direction == ArrowDirection::left || direction == ArrowDirection::top ? m_backward : m_forward;
}

bool ScrollableArea::arrowVisible(ArrowDirection direction) const
{
    QScrollBar* b = bar();
    if (b->maximum() <= 0)
        return false;
    const int step = arrowStep(direction, layoutDirection());
    if (step < 0 && b->value() <= b->minimum())
        return false;
    if (step > 0 && b->value() >= b->maximum())
        return false;
    return true;
}

void ScrollableArea::press(ArrowDirection direction)
{
    QScrollBar* b = bar();
    m_scrollFrom = b->value();
    m_scrollTo = std::clamp(b->value() + arrowStep(direction, layoutDirection()) * b->pageStep() / 2, b->minimum(),
                            b->maximum());
    m_scroll->setRaw(0);
    m_scroll->forward();
}

void ScrollableArea::refresh()
{
    const bool horizontal = m_axis == Qt::Horizontal;
    m_backward->setVisible(arrowVisible(horizontal ? ArrowDirection::left : ArrowDirection::top));
    m_forward->setVisible(arrowVisible(horizontal ? ArrowDirection::right : ArrowDirection::bottom));
}

// As QScrollArea's, with a scroll that holds right to left.
bool ScrollableArea::focusNextPrevChild(bool next)
{
    if (!QWidget::focusNextPrevChild(next))
        return false;
    // The focus now, not this area's focusWidget(), which still names the
    // control left when Tab went out of the area.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        scrollIntoView(focus);
    return true;
}

void ScrollableArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeArrows();
}

// The scroll area watches its content already; a resize of it also moves the arrows.
bool ScrollableArea::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::Resize)
        placeArrows();
    return handled;
}

void ScrollableArea::placeArrows()
{
    const QSize s(kArrowSize, kArrowSize);
    const bool horizontal = m_axis == Qt::Horizontal;
    if (horizontal) {
        m_backward->setGeometry(QRect(QPoint(kArrowInset, (height() - s.height()) / 2), s));
        m_forward->setGeometry(QRect(QPoint(width() - kArrowInset - s.width(), (height() - s.height()) / 2), s));
    } else {
        m_backward->setGeometry(QRect(QPoint((width() - s.width()) / 2, kArrowInset), s));
        m_forward->setGeometry(QRect(QPoint((width() - s.width()) / 2, height() - kArrowInset - s.height()), s));
    }
    // Content that does not fit scrolls between the arrows, never under them.
    const QWidget* content = widget();
    const bool overflows = content && (horizontal ? content->width() > width() : content->height() > height());
    const int reserve = overflows ? arrowReserve() : 0;
    setViewportMargins(horizontal ? QMargins(reserve, 0, reserve, 0) : QMargins(0, reserve, 0, reserve));
    refresh();
}

int ScrollableArea::arrowReserve()
{
    return kArrowInset + kArrowSize + 4;
}

}  // namespace selvo::ui
