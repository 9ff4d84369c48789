#include "selvo_deroruda/src/core/painting.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace selvo::ui {

QRectF mirrored(const QRectF& rect, const QRectF& outer, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft)
        return rect;
    QRectF r = rect;
    r.moveLeft(outer.left() + outer.right() - rect.right());
    return r;
}

bool isRtl(const QWidget* widget)
{
    return widget && widget->layoutDirection() == Qt::RightToLeft;
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double r = std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath squircle(const QRectF& rect, double radius)
{
    // Corners drawn as superellipse arcs (exponent 4), reaching about 1.25 r
    // along each edge so that they look like circular r but without the kink.
    const double r = std::max(0.0, std::min({radius * 1.25, rect.width() / 2, rect.height() / 2}));
    QPainterPath path;
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    auto corner = [&](QPointF c, double startAngle) {
        constexpr int steps = 10;
        for (int i = 0; i <= steps; ++i) {
            const double a = startAngle + (std::numbers::pi / 2) * i / steps;
            const double ca = std::cos(a), sa = std::sin(a);
            const QPointF p(c.x() + r * std::copysign(std::pow(std::abs(ca), 0.5), ca),
                            c.y() + r * std::copysign(std::pow(std::abs(sa), 0.5), sa));
            if (path.elementCount() == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    };
    corner(QPointF(rect.right() - r, rect.top() + r), -std::numbers::pi / 2);
    corner(QPointF(rect.right() - r, rect.bottom() - r), 0);
    corner(QPointF(rect.left() + r, rect.bottom() - r), std::numbers::pi / 2);
    corner(QPointF(rect.left() + r, rect.top() + r), std::numbers::pi);
    path.closeSubpath();
    return path;
}

void paintShadow(QPainter& painter, const QPainterPath& shape, double elevation, const QColor& color)
{
    if (elevation <= 0)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    const int layers = std::max(2, int(elevation));
    for (int i = layers; i >= 1; --i) {
        QColor c = color;
        c.setAlphaF(float(color.alphaF() * 0.5 / layers));
        painter.setBrush(c);
        const double grow = i * 0.9;
        QPainterPathStroker stroker;
        stroker.setWidth(grow * 2);
        stroker.setJoinStyle(Qt::RoundJoin);
        QPainterPath p = stroker.createStroke(shape).united(shape);
        painter.drawPath(p.translated(0, elevation * 0.35));
    }
    painter.restore();
}

QImage blurred(const QImage& source, double sigma)
{
    if (sigma <= 0 || source.isNull())
        return source;
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int radius = std::max(1, int(sigma));
    const int w = img.width(), h = img.height();
    QImage tmp(img.size(), img.format());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {  // horizontal
            const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(tmp.scanLine(y));
            int sa = 0, sr = 0, sg = 0, sb = 0;
            for (int x = -radius; x <= radius; ++x) {
                const QRgb p = src[std::clamp(x, 0, w - 1)];
                sa += qAlpha(p), sr += qRed(p), sg += qGreen(p), sb += qBlue(p);
            }
            const int n = 2 * radius + 1;
            for (int x = 0; x < w; ++x) {
                dst[x] = qRgba(sr / n, sg / n, sb / n, sa / n);
                const QRgb out = src[std::clamp(x - radius, 0, w - 1)];
                const QRgb in = src[std::clamp(x + radius + 1, 0, w - 1)];
                sa += qAlpha(in) - qAlpha(out), sr += qRed(in) - qRed(out);
                sg += qGreen(in) - qGreen(out), sb += qBlue(in) - qBlue(out);
            }
        }
        for (int x = 0; x < w; ++x) {  // vertical
            int sa = 0, sr = 0, sg = 0, sb = 0;
            auto at = [&](int y) { return reinterpret_cast<const QRgb*>(tmp.constScanLine(std::clamp(y, 0, h - 1)))[x]; };
            for (int y = -radius; y <= radius; ++y) {
                const QRgb p = at(y);
                sa += qAlpha(p), sr += qRed(p), sg += qGreen(p), sb += qBlue(p);
            }
            const int n = 2 * radius + 1;
            for (int y = 0; y < h; ++y) {
                reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgba(sr / n, sg / n, sb / n, sa / n);
                const QRgb out = at(y - radius), in = at(y + radius + 1);
                sa += qAlpha(in) - qAlpha(out), sr += qRed(in) - qRed(out);
                sg += qGreen(in) - qGreen(out), sb += qBlue(in) - qBlue(out);
            }
        }
    }
    return img;
}

}  // namespace selvo::ui
