#include "selvo_deroruda/src/catalogue/image_editor/stroke_geometry.h"

#include <QLineF>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace selvo::ui::image_editor {

namespace {

QPainterPath regularPolygon(const QRectF& box, int sides)
{
    QPolygonF polygon;
    const QPointF c = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    for (int i = 0; i < sides; ++i) {
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / sides;
        polygon << QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
    }
    polygon << polygon.front();
    QPainterPath path;
    path.addPolygon(polygon);
    return path;
}

double pointToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + ab * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

}  // namespace

bool isAreaMode(PaintMode mode)
{
    return mode == PaintMode::pixelate || mode == PaintMode::blur;
}

bool isShapeMode(PaintMode mode)
{
    switch (mode) {
    case PaintMode::arrow:
    case PaintMode::line:
    case PaintMode::rectangle:
    case PaintMode::circle:
    case PaintMode::dashLine:
    case PaintMode::dashDotLine:
    case PaintMode::hexagon:
    case PaintMode::pixelate:
    case PaintMode::blur:
        return true;
    default:
        return false;
    }
}

QPainterPath strokePath(const Stroke& stroke)
{
    QPainterPath path;
    const auto& pts = stroke.points;
    if (pts.isEmpty())
        return path;
    const QPointF first = pts.front();
    const QPointF last = pts.back();
    const QRectF box = QRectF(first, last).normalized();
    switch (stroke.mode) {
    case PaintMode::rectangle:
    case PaintMode::pixelate:
    case PaintMode::blur:
        path.addRect(box);
        break;
    case PaintMode::circle:
        path.addEllipse(box);
        break;
    case PaintMode::hexagon:
        path = regularPolygon(box, 6);
        break;
    case PaintMode::polygon:
        path.addPolygon(QPolygonF(pts));
        path.closeSubpath();
        break;
    case PaintMode::line:
    case PaintMode::dashLine:
    case PaintMode::dashDotLine:
        path.moveTo(first);
        path.lineTo(last);
        break;
    case PaintMode::arrow: {
        path.moveTo(first);
        path.lineTo(last);
        const QLineF shaft(last, first);
        const double head = std::max(12.0, stroke.width * 3);
        for (double turn : {25.0, -25.0}) {
            QLineF side = shaft;
            side.setLength(head);
            side.setAngle(shaft.angle() + turn);
            path.moveTo(last);
            path.lineTo(side.p2());
        }
        break;
    }
    default:
        path.moveTo(first);
        for (int i = 1; i < pts.size(); ++i)
            path.lineTo(pts[i]);
        if (pts.size() == 1)
            path.lineTo(first + QPointF(0.01, 0));
        break;
    }
    return path;
}

QVector<QPointF> strokePolyline(const Stroke& stroke, double step)
{
    QVector<QPointF> out;
    const QPainterPath path = strokePath(stroke);
    for (const QPolygonF& part : path.toSubpathPolygons()) {
        for (int i = 0; i < part.size(); ++i) {
            if (i > 0) {
                const QPointF a = part[i - 1];
                const QPointF b = part[i];
                const int n = int(std::ceil(QLineF(a, b).length() / std::max(step, 0.5)));
                for (int k = 1; k < n; ++k)
                    out << a + (b - a) * (double(k) / n);
            }
            out << part[i];
        }
    }
    return out;
}

std::vector<QVector<QPointF>> eraseFromPolyline(const QVector<QPointF>& polyline, const QVector<QPointF>& eraser,
                                                double radius)
{
    auto erased = [&](QPointF p) {
        if (eraser.size() == 1)
            return std::hypot(p.x() - eraser[0].x(), p.y() - eraser[0].y()) <= radius;
        for (int i = 1; i < eraser.size(); ++i)
            if (pointToSegment(p, eraser[i - 1], eraser[i]) <= radius)
                return true;
        return false;
    };
    std::vector<QVector<QPointF>> runs;
    QVector<QPointF> current;
    for (const QPointF& p : polyline) {
        if (erased(p)) {
            if (current.size() >= 2)
                runs.push_back(current);
            current.clear();
        } else {
            current << p;
        }
    }
    if (current.size() >= 2)
        runs.push_back(current);
    return runs;
}

}  // namespace selvo::ui::image_editor
