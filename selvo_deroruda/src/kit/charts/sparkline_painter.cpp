#include "selvo_deroruda/src/kit/charts/sparkline_painter.h"

#include "selvo_deroruda/src/kit/charts/chart_model.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace selvo::ui::charts {

namespace {

QColor sparklineAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

void paintUnavailableLine(QPainter& painter, const QRectF& box, const QColor& line)
{
    const double w = box.width() - 4;
    const double h = box.height() - 10;
    if (w <= 0 || h <= 0)
        return;
    QPen pen(sparklineAlpha(line, 0.35), std::max(1.0, 0.02 * std::min(box.width(), box.height())));
    pen.setStyle(Qt::DashLine);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double y = box.top() + 6 + h / 2;
    painter.drawLine(QPointF(box.left() + 2, y), QPointF(box.left() + 2 + w, y));
}

}  // namespace

void paintSparkline(QPainter& painter, const QRectF& box, std::span<const double> values, const QColor& line,
                    SparklineLook look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look == SparklineLook::unavailable) {
        paintUnavailableLine(painter, box, line);
        painter.restore();
        return;
    }
    const SparklineGeometry geometry = sparklineGeometry(values, box.size());
    if (geometry.points.empty()) {
        painter.restore();
        return;
    }
    painter.translate(box.topLeft());
    QPainterPath stroke;
    stroke.moveTo(geometry.points.front());
    for (std::size_t i = 1; i < geometry.points.size(); ++i)
        stroke.lineTo(geometry.points[i]);
    QPainterPath fill;
    fill.moveTo(geometry.points.front().x(), geometry.baseline);
    for (const QPointF& point : geometry.points)
        fill.lineTo(point);
    fill.lineTo(geometry.points.back().x(), geometry.baseline);
    fill.closeSubpath();

    const bool any = geometry.hasValues;
    QLinearGradient gradient(0, 0, 0, box.height());
    gradient.setColorAt(0, sparklineAlpha(line, any ? 0.28 : 0.14));
    gradient.setColorAt(0.55, sparklineAlpha(line, any ? 0.10 : 0.05));
    gradient.setColorAt(1, sparklineAlpha(line, 0));
    painter.fillPath(fill, gradient);

    QPen pen(sparklineAlpha(line, any ? 0.72 : 0.45), geometry.strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(stroke, pen);
    painter.restore();
}

}  // namespace selvo::ui::charts
