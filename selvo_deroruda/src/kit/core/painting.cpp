#include "selvo_deroruda/src/kit/core/painting.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/text_fit.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include "selvo/core/threads.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace selvo::ui {

// Qt places a wrapped line from its advance less its trailing space, assuming
// the space is drawn at the line's left in right to left; a line that breaks
// inside a Latin run draws it elsewhere, so here each line is placed by where
// its words are.
bool drawMixedRightToLeftWrapped(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    if (!(flags & Qt::TextWordWrap) || (flags & (Qt::AlignJustify | Qt::TextSingleLine)) || painter.layoutDirection() != Qt::RightToLeft ||
        text.contains(QLatin1Char('\t')) ||
        (text.contains(QLatin1Char('&')) && (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic))))
        return false;
    const bool mixed = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirL || c.direction() == QChar::DirLRE || c.direction() == QChar::DirLRO;
    });
    if (!mixed)
        return false;
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(Qt::RightToLeft, Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    // Lines as Qt lays them for the same rectangle, so the label's height fits.
    const qreal leading = QFontMetricsF(painter.font(), painter.device()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(0, rect.width()));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    qreal y = rect.y();
    if (flags & Qt::AlignBottom)
        y += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    const bool clip = !(flags & Qt::TextDontClip) && (height > rect.height() || layout.maximumWidth() > rect.width());
    painter.save();
    if (clip)
        painter.setClipRect(rect, Qt::IntersectClip);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        int length = line.textLength();
        while (length > 0 && laid.at(line.textStart() + length - 1).isSpace())
            --length;
        // Where the trailing spaces are drawn decides where the words are.
        const qreal advance = line.horizontalAdvance();
        qreal left = 0;
        qreal right = advance;
        if (length < line.textLength()) {
            qreal spacesAt = std::numeric_limits<qreal>::max();
            qreal spaces = 0;
            for (const QGlyphRun& run : line.glyphRuns(line.textStart() + length, line.textLength() - length)) {
                for (const QPointF& at : run.positions())
                    spacesAt = std::min(spacesAt, at.x());
                for (const QPointF& step : run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()))
                    spaces += step.x();
            }
            if (spacesAt < spaces / 2) {
                left = spaces;  // at the left, as Qt assumes
                right = advance + spaces;
            } else if (spacesAt < advance - spaces / 2) {
                right = advance + spaces;  // between the words
            }
        }
        qreal x = rect.x() - left;
        if (horizontal & Qt::AlignRight)
            x = rect.x() + rect.width() - right;
        else if (horizontal & Qt::AlignHCenter)
            x = rect.x() + (rect.width() - (right - left)) / 2 - left;
        line.draw(&painter, QPointF(x, y));
    }
    painter.restore();
    return true;
}

void reportIfCut(QPainter& painter, const QRectF& rect, int flags, const QString& shown, const QString& text)
{
    if (!textCutsHeard() || shown.isEmpty())
        return;
    const QRectF needed = painter.boundingRect(QRectF(rect.topLeft(), QSizeF(rect.width(), 1e6)), flags, shown);
    // A single line may overhang its box by its leading; more lines lose one
    // only when over half of it is out.
    const bool lines = (flags & Qt::TextWordWrap) || shown.contains(QLatin1Char('\n'));
    const double slack = lines ? painter.fontMetrics().lineSpacing() / 2.0 : 1e6;
    if (needed.width() <= rect.width() + 1 && needed.height() <= rect.height() + slack)
        return;
    const QPaintDevice* device = painter.device();
    reportTextCut(text, rect.width(),
                  device && device->devType() == QInternal::Widget ? static_cast<const QWidget*>(device) : nullptr);
}

void drawWrappedText(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    const QString shown = shownInParagraph(text, painter.layoutDirection());
    reportIfCut(painter, rect, flags, shown, text);
    if (!drawMixedRightToLeftWrapped(painter, rect, flags, shown))
        painter.drawText(rect, flags, shown);
}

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

Qt::Alignment startSide(Qt::LayoutDirection direction)
{
    return (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

Qt::Alignment endSide(Qt::LayoutDirection direction)
{
    return (direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
}

void paintSwitch(QPainter& painter, const QRectF& track, bool on, bool enabled, Qt::LayoutDirection direction,
                 const ColorScheme& colors)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = track.height() / 2;
    const double border = std::max(1.0, track.height() / 16);
    QColor fill = on ? colors.primary : colors.surfaceContainerHighest;
    QColor knobColour = on ? colors.onPrimary : colors.onSurfaceVariant;
    if (!enabled) {
        fill = on ? withOpacity(colors.onSurface, 0.12) : withOpacity(colors.surfaceContainerHighest, 0.12);
        knobColour = on ? colors.surface : withOpacity(colors.onSurface, 0.38);
    }
    const QRectF inner = on ? track : track.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(on ? Qt::NoPen : QPen(enabled ? colors.onSurfaceVariant : withOpacity(colors.onSurface, 0.12), border));
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, radius, radius);
    // Knob: 3/4 of the track high when on, 1/2 when off, centred in its end.
    const double knob = track.height() * (on ? 0.75 : 0.5);
    const double end = track.height();
    QRectF dot(0, 0, knob, knob);
    dot.moveCenter(QPointF(on ? track.right() - end / 2 : track.left() + end / 2, track.center().y()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(knobColour);
    painter.drawEllipse(mirrored(dot, track, direction));
    painter.restore();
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
    // Corners that do not fit (a pill) stay circular: squeezed, the arcs would
    // square the ends beyond the circular outline drawn around them.
    if (radius * 1.25 > std::min(rect.width(), rect.height()) / 2)
        return roundedRect(rect, radius);
    const double r = std::max(0.0, radius * 1.25);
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

void paintItemFocusMark(QPainter& painter, const QRectF& item, double radius, const QColor& mark, const QColor& window,
                        QPainterPath (*shape)(const QRectF&, double))
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mark, 3));
    painter.drawPath(shape(item.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5));
    painter.setPen(QPen(window, 1.5));
    painter.drawPath(shape(item.adjusted(3.75, 3.75, -3.75, -3.75), radius - 3.75));
    painter.restore();
}

void paintItemFocusMark(QPainter& painter, const QRectF& item, double radius, const QWidget* control,
                        QPainterPath (*shape)(const QRectF&, double))
{
    paintItemFocusMark(painter, item, radius, focusRingColor(control), control->palette().window().color(), shape);
}

namespace {

// A shadow as one picture: the grown outlines of the shape, widest first, each
// with a share of the colour. Path strokes, unions and antialiased fills are the
// costly part, and painted lists draw the same card shape on every row, so the
// picture is kept per shape (moved to the origin), elevation, colour and pixel
// ratio. Drawn over, the layers give what drawing them one by one gives.
struct ShadowPicture {
    QImage image;
    QPointF offset;  // whole pixels from the shape's origin to the image's top left
};

// The shape grown by 0.9 px per layer, widest first.
std::vector<QPainterPath> shadowLayers(const QPainterPath& shape, double elevation)
{
    std::vector<QPainterPath> layers;
    for (int i = std::max(2, int(elevation)); i >= 1; --i) {
        QPainterPathStroker stroker;
        stroker.setWidth(i * 0.9 * 2);
        stroker.setJoinStyle(Qt::RoundJoin);
        layers.push_back(stroker.createStroke(shape).united(shape));
    }
    return layers;
}

QColor shadowLayerColor(QColor color, std::size_t layers)
{
    color.setAlphaF(float(color.alphaF() * 0.5 / double(layers)));
    return color;
}

QPointF shadowOrigin(const QPainterPath& shape)
{
    const QPointF corner = shape.boundingRect().topLeft();
    return {std::floor(corner.x()), std::floor(corner.y())};
}

const ShadowPicture& shadowPicture(const QPainterPath& shape, double elevation, const QColor& color, double ratio)
{
    // Moved by whole pixels only, so the picture lands on the same pixel grid.
    const QPointF origin = shadowOrigin(shape);
    std::size_t key = std::hash<double>{}(elevation);
    auto mix = [&key](double v) { key ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2); };
    mix(double(color.rgba()));
    mix(ratio);
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        mix(e.x - origin.x());
        mix(e.y - origin.y());
        mix(double(e.type));
    }
    struct Entry {
        QPainterPath shape;
        double elevation;
        QRgb color;
        double ratio;
        ShadowPicture picture;
    };
    // Painting happens on the UI thread, but a picture drawn elsewhere gets its own.
    static PerThread<std::unordered_map<std::size_t, Entry>> caches;
    std::unordered_map<std::size_t, Entry>& cache = caches.local();
    const QPainterPath local = shape.translated(-origin);
    if (auto it = cache.find(key); it != cache.end() && it->second.elevation == elevation
                                   && it->second.color == color.rgba() && it->second.ratio == ratio
                                   && it->second.shape == local)
        return it->second.picture;
    if (cache.size() >= 64)
        cache.clear();

    const std::vector<QPainterPath> layers = shadowLayers(local, elevation);
    const QPointF shift(0, elevation * 0.35);
    const QRectF bounds = layers.front().boundingRect().translated(shift).adjusted(-1, -1, 1, 1);
    ShadowPicture picture;
    picture.offset = QPointF(std::floor(bounds.left()), std::floor(bounds.top()));
    const QSize size(int(std::ceil((bounds.right() - picture.offset.x()) * ratio)),
                     int(std::ceil((bounds.bottom() - picture.offset.y()) * ratio)));
    picture.image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.image.setDevicePixelRatio(ratio);
    picture.image.fill(Qt::transparent);
    {
        QPainter p(&picture.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(shadowLayerColor(color, layers.size()));
        p.translate(shift - picture.offset);
        for (const QPainterPath& layer : layers)
            p.drawPath(layer);
    }
    Entry& entry = cache[key];
    entry = Entry{local, elevation, color.rgba(), ratio, std::move(picture)};
    return entry.picture;
}

}  // namespace

void paintShadow(QPainter& painter, const QPainterPath& shape, double elevation, const QColor& color)
{
    if (elevation <= 0 || shape.isEmpty())
        return;
    const QTransform& t = painter.deviceTransform();
    const bool onGrid = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    if (!onGrid) {
        // Scaled, rotated or off the pixel grid: drawn as paths, which follow any transform.
        const std::vector<QPainterPath> layers = shadowLayers(shape, elevation);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadowLayerColor(color, layers.size()));
        painter.translate(0, elevation * 0.35);
        for (const QPainterPath& layer : layers)
            painter.drawPath(layer);
        painter.restore();
        return;
    }
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const ShadowPicture& picture = shadowPicture(shape, elevation, color, ratio);
    painter.drawImage(shadowOrigin(shape) + picture.offset, picture.image);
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
