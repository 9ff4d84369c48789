#include "selvo_deroruda/src/shell/dashboard/app_content_mask.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"

#include <QEvent>
#include <QPainter>

namespace selvo::ui {

namespace {

constexpr double kMaskRadius = 18;

}  // namespace

QPainterPath topStartBorderPath(const QSizeF& size, double radius, Qt::LayoutDirection direction)
{
    // Drawn left to right, then mirrored: the arc's sweep turns with it.
    QPainterPath path;
    path.moveTo(size.width(), 0);
    path.lineTo(radius, 0);
    path.arcTo(QRectF(0, 0, 2 * radius, 2 * radius), 90, 90);
    path.lineTo(0, size.height());
    if (direction == Qt::RightToLeft) {
        QTransform flip;
        flip.translate(size.width(), 0);
        flip.scale(-1, 1);
        path = flip.map(path);
    }
    return path;
}

AppContentMask::AppContentMask(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appContentMask"));
}

void AppContentMask::setChild(QWidget* child, bool keepPrevious)
{
    if (child == m_child)
        return;
    if (keepPrevious && m_child) {
        handFocusOnFromInside(m_child);
        m_child->hide();
    } else {
        retireWidget(m_child);
    }
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->show();
    }
    place();
}

QRectF AppContentMask::boxRect() const
{
    // 1 in from the start and top for the mask, 1 more for the clipped box.
    const QRectF inner = QRectF(rect()).adjusted(2, 2, 0, 0);
    return mirrored(inner, QRectF(rect()), layoutDirection());
}

QPainterPath AppContentMask::boxPath() const
{
    const QRectF box = boxRect();
    QPainterPath path;
    if (!isWideShape()) {
        path.addRoundedRect(box.adjusted(0, 0, 0, kMaskRadius), kMaskRadius, kMaskRadius);
        return path.intersected([&] {
            QPainterPath clip;
            clip.addRect(box);
            return clip;
        }());
    }
    // Only the top-start corner rounded.
    const QPainterPath border = topStartBorderPath(box.size(), kMaskRadius, layoutDirection());
    QPainterPath shape = border;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    shape.lineTo(rtl ? 0 : box.width(), box.height());
    shape.closeSubpath();
    shape.translate(box.topLeft());
    return shape;
}

void AppContentMask::place()
{
    if (!m_child)
        return;
    const QRectF box = boxRect();
    m_child->setGeometry(box.toAlignedRect());
    const QPainterPath shape = boxPath().translated(-box.topLeft());
    m_child->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void AppContentMask::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void AppContentMask::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        place();
        update();
    }
}

void AppContentMask::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(boxPath(), theme.scaffoldBackground);
    if (!isWideShape())
        return;
    // The border over the mask's full area (1 in from the start and top).
    const QRectF area = mirrored(QRectF(rect()).adjusted(1, 1, 0, 0), QRectF(rect()), layoutDirection());
    QPen pen(theme.colors.outline, 1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(topStartBorderPath(area.size(), kMaskRadius, layoutDirection()).translated(area.topLeft()));
}

}  // namespace selvo::ui
