#include "selvo_deroruda/src/catalogue/image_editor/edit_render.h"

#include "selvo_deroruda/src/catalogue/image_editor/stroke_geometry.h"
#include "selvo_deroruda/src/kit/core/font_resource.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace selvo::ui::image_editor {

namespace {

using Matrix = std::array<float, 12>;

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

Matrix multiply(const Matrix& a, const Matrix& b)  // a after b
{
    Matrix m{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r * 4 + c] = a[r * 4] * b[c] + a[r * 4 + 1] * b[4 + c] + a[r * 4 + 2] * b[8 + c];
        m[r * 4 + 3] = a[r * 4] * b[3] + a[r * 4 + 1] * b[7] + a[r * 4 + 2] * b[11] + a[r * 4 + 3];
    }
    return m;
}

Matrix blend(const Matrix& m, float t)
{
    Matrix out{};
    for (int i = 0; i < 12; ++i)
        out[i] = kIdentity[i] + (m[i] - kIdentity[i]) * t;
    return out;
}

Matrix saturationMatrix(float s)
{
    const float lr = 0.2126f, lg = 0.7152f, lb = 0.0722f;
    return {lr * (1 - s) + s, lg * (1 - s),     lb * (1 - s),     0,
            lr * (1 - s),     lg * (1 - s) + s, lb * (1 - s),     0,
            lr * (1 - s),     lg * (1 - s),     lb * (1 - s) + s, 0};
}

Matrix tuneMatrix(const Adjustments& a)
{
    const float c = float(1.0 + a.contrast);
    const float offset = float(128.0 * (1.0 - c) + a.brightness * 128.0);
    const Matrix contrast{c, 0, 0, offset, 0, c, 0, offset, 0, 0, c, offset};
    return multiply(contrast, saturationMatrix(float(1.0 + a.saturation)));
}

// Lines of premultiplied pixels: the matrix works on the colour, so unpremultiply around it.
void applyMatrix(QImage& image, const Matrix& m)
{
    if (m == kIdentity)
        return;
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb px = line[x];
            const int alpha = qAlpha(px);
            if (alpha == 0)
                continue;
            float r = float(qRed(px)), g = float(qGreen(px)), b = float(qBlue(px));
            if (alpha != 255) {
                const float k = 255.0f / float(alpha);
                r *= k, g *= k, b *= k;
            }
            float nr = m[0] * r + m[1] * g + m[2] * b + m[3];
            float ng = m[4] * r + m[5] * g + m[6] * b + m[7];
            float nb = m[8] * r + m[9] * g + m[10] * b + m[11];
            const float ka = float(alpha) / 255.0f;
            nr = std::clamp(nr, 0.0f, 255.0f) * ka;
            ng = std::clamp(ng, 0.0f, 255.0f) * ka;
            nb = std::clamp(nb, 0.0f, 255.0f) * ka;
            line[x] = qRgba(int(nr + 0.5f), int(ng + 0.5f), int(nb + 0.5f), alpha);
        }
    }
}

// Reads n pixels `stride` apart, writes them side by side into `out`.
void boxPass(const QRgb* in, QRgb* out, int n, int stride, int radius)
{
    // running sums per channel along one row or column
    const int window = 2 * radius + 1;
    int sa = 0, sr = 0, sg = 0, sb = 0;
    auto at = [&](int i) { return in[std::clamp(i, 0, n - 1) * stride]; };
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        sa += qAlpha(p), sr += qRed(p), sg += qGreen(p), sb += qBlue(p);
    }
    for (int i = 0; i < n; ++i) {
        out[i] = qRgba(sr / window, sg / window, sb / window, sa / window);
        const QRgb add = at(i + radius + 1);
        const QRgb drop = at(i - radius);
        sa += qAlpha(add) - qAlpha(drop);
        sr += qRed(add) - qRed(drop);
        sg += qGreen(add) - qGreen(drop);
        sb += qBlue(add) - qBlue(drop);
    }
}

QImage pixelated(const QImage& image, double cell)
{
    const int step = std::max(2, int(cell));
    const QImage small =
        image.scaled(std::max(1, image.width() / step), std::max(1, image.height() / step), Qt::IgnoreAspectRatio,
                     Qt::FastTransformation);
    return small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void paintPicture(QPainter& p, const PictureContent& picture)
{
    const QRectF box(-picture.size.width() / 2, -picture.size.height() / 2, picture.size.width(),
                     picture.size.height());
    if (picture.image.isNull()) {
        p.fillRect(box, QColor(255, 255, 255, 40));
        return;
    }
    const QSizeF source = picture.image.size();
    QRectF target = box;
    QRectF from(QPointF(0, 0), source);
    if (picture.fit) {
        const QSizeF fitted = source.scaled(box.size(), Qt::KeepAspectRatio);
        target = QRectF(-fitted.width() / 2, -fitted.height() / 2, fitted.width(), fitted.height());
    } else {
        const QSizeF cover = box.size().scaled(source, Qt::KeepAspectRatio);
        from = QRectF((source.width() - cover.width()) / 2, (source.height() - cover.height()) / 2, cover.width(),
                      cover.height());
    }
    p.save();
    if (picture.cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, picture.cornerRadius, picture.cornerRadius);
        p.setClipPath(clip, Qt::IntersectClip);
    }
    p.drawImage(target, picture.image, from);
    p.restore();
}

void paintText(QPainter& p, const TextContent& text)
{
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(text.fontSize))));
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const QStringList lines = text.text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double height = metrics.lineSpacing() * lines.size();
    const QRectF box(-width / 2, -height / 2, width, height);
    if (text.background != TextBackground::none) {
        QColor fill = text.background == TextBackground::filled ? text.color : QColor(0, 0, 0, 130);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const double pad = text.fontSize * 0.3;
        p.drawRoundedRect(box.adjusted(-pad, -pad / 2, pad, pad / 2), pad, pad);
    }
    const QColor ink = text.background == TextBackground::filled
                           ? (qGray(text.color.rgb()) > 140 ? QColor(Qt::black) : QColor(Qt::white))
                           : text.color;
    p.setPen(ink);
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF row(box.left(), box.top() + i * metrics.lineSpacing(), width, metrics.lineSpacing());
        p.drawText(row, Qt::AlignCenter, lines[i]);
    }
}

void paintStroke(QPainter& p, const Stroke& stroke)
{
    const QPainterPath path = strokePath(stroke);
    QPen pen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (stroke.mode == PaintMode::dashLine)
        pen.setStyle(Qt::DashLine);
    else if (stroke.mode == PaintMode::dashDotLine)
        pen.setStyle(Qt::DashDotLine);
    p.setPen(pen);
    p.setBrush(stroke.fill ? QBrush(stroke.color) : Qt::NoBrush);
    p.drawPath(path);
}

}  // namespace

const std::vector<FilterPreset>& filterPresets()
{
    static const std::vector<FilterPreset> presets{
        {QStringLiteral("None"), kIdentity},
        {QStringLiteral("Mono"), saturationMatrix(0)},
        {QStringLiteral("Sepia"),
         {0.393f, 0.769f, 0.189f, 0, 0.349f, 0.686f, 0.168f, 0, 0.272f, 0.534f, 0.131f, 0}},
        {QStringLiteral("Vivid"), saturationMatrix(1.6f)},
        {QStringLiteral("Warm"), {1.1f, 0, 0, 10, 0, 1.0f, 0, 0, 0, 0, 0.85f, -10}},
        {QStringLiteral("Cool"), {0.9f, 0, 0, -10, 0, 1.0f, 0, 0, 0, 0, 1.15f, 12}},
        {QStringLiteral("Fade"), {0.8f, 0, 0, 40, 0, 0.8f, 0, 40, 0, 0, 0.8f, 40}},
        {QStringLiteral("Invert"), {-1, 0, 0, 255, 0, -1, 0, 255, 0, 0, -1, 255}},
    };
    return presets;
}

QSize displayedSize(const EditDocument& d)
{
    const QRectF whole(QPointF(0, 0), QSizeF(d.background.size()));
    const QRectF crop = d.crop.rect.isEmpty() ? whole : d.crop.rect.intersected(whole);
    const QSize size(std::max(1, int(std::lround(crop.width()))), std::max(1, int(std::lround(crop.height()))));
    return d.crop.quarterTurns % 2 ? size.transposed() : size;
}

QSize fitWithin(QSize size, QSize max)
{
    if (size.isEmpty())
        return size;
    if (size.width() <= max.width() && size.height() <= max.height())
        return size;
    const double k = std::min(double(max.width()) / size.width(), double(max.height()) / size.height());
    return QSize(std::max(1, int(size.width() * k + 1e-9)), std::max(1, int(size.height() * k + 1e-9)));
}

QTransform pictureToOutput(const EditDocument& d, QSize out)
{
    const QRectF whole(QPointF(0, 0), QSizeF(d.background.size()));
    const QRectF crop = d.crop.rect.isEmpty() ? whole : d.crop.rect.intersected(whole);
    const int turns = ((d.crop.quarterTurns % 4) + 4) % 4;
    const double cw = crop.width();
    const double ch = crop.height();
    QTransform t = QTransform::fromTranslate(-crop.x(), -crop.y());
    // quarter turns clockwise within the crop
    switch (turns) {
    case 1: t *= QTransform(0, 1, -1, 0, ch, 0); break;
    case 2: t *= QTransform(-1, 0, 0, -1, cw, ch); break;
    case 3: t *= QTransform(0, -1, 1, 0, 0, cw); break;
    default: break;
    }
    const double dw = turns % 2 ? ch : cw;
    const double dh = turns % 2 ? cw : ch;
    if (d.crop.flipX)
        t *= QTransform(-1, 0, 0, 1, dw, 0);
    if (d.crop.flipY)
        t *= QTransform(1, 0, 0, -1, 0, dh);
    t *= QTransform::fromScale(out.width() / dw, out.height() / dh);
    return t;
}

void blurImage(QImage& image, double sigma)
{
    if (sigma < 0.5 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // three box passes of this radius approximate a gaussian of sigma
    const int radius = std::max(1, int(std::lround(std::sqrt(4.0 * sigma * sigma + 1.0) / 2.0)));
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> scratch(std::size_t(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            boxPass(line, scratch.data(), w, 1, radius);
            std::copy_n(scratch.data(), w, line);
        }
        auto* bits = reinterpret_cast<QRgb*>(image.bits());
        const int stride = int(image.bytesPerLine() / 4);
        for (int x = 0; x < w; ++x) {
            boxPass(bits + x, scratch.data(), h, stride, radius);
            for (int y = 0; y < h; ++y)
                bits[x + y * stride] = scratch[std::size_t(y)];
        }
    }
}

void applyAdjustments(QImage& image, const Adjustments& adjust, double blurScale)
{
    Matrix m = tuneMatrix(adjust);
    for (const FilterPreset& preset : filterPresets())
        if (!adjust.filter.isEmpty() && preset.name == adjust.filter)
            m = multiply(blend(preset.matrix, float(std::clamp(adjust.filterStrength, 0.0, 1.0))), m);
    applyMatrix(image, m);
    blurImage(image, adjust.blur * blurScale);
}

void paintLayers(QImage& target, const QTransform& toTarget, const std::vector<LayerPtr>& layers)
{
    if (layers.empty())
        return;
    QPainter p(&target);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    for (const LayerPtr& layer : layers) {
        const QTransform m = layerMatrix(layer->transform) * toTarget;
        if (const auto* stroke = std::get_if<Stroke>(&layer->content); stroke && isAreaMode(stroke->mode)) {
            // pixelate and blur act on what is painted so far, inside the shape
            const QPainterPath area = m.map(strokePath(*stroke));
            const QRect box = area.boundingRect().toAlignedRect().intersected(target.rect());
            if (box.isEmpty())
                continue;
            p.end();
            QImage part = target.copy(box);
            const double cell = std::max(6.0, std::min(target.width(), target.height()) / 60.0);
            if (stroke->mode == PaintMode::pixelate)
                part = pixelated(part, cell);
            else
                blurImage(part, cell);
            p.begin(&target);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.setClipPath(area);
            p.drawImage(box.topLeft(), part);
            p.setClipping(false);
            continue;
        }
        p.setTransform(m);
        std::visit(
            [&](const auto& content) {
                using T = std::decay_t<decltype(content)>;
                if constexpr (std::is_same_v<T, PictureContent>) {
                    paintPicture(p, content);
                } else if constexpr (std::is_same_v<T, TextContent>) {
                    paintText(p, content);
                } else if constexpr (std::is_same_v<T, EmojiContent>) {
                    QFont font(emojiFamily());
                    font.setPixelSize(std::max(1, int(content.fontSize)));
                    p.setFont(font);
                    p.setPen(Qt::white);
                    const double s = content.fontSize * 1.4;
                    p.drawText(QRectF(-s / 2, -s / 2, s, s), Qt::AlignCenter, content.emoji);
                } else {
                    paintStroke(p, content);
                }
            },
            layer->content);
    }
}

QImage renderDocument(const EditDocument& d, QSize out, const QImage* preview)
{
    QImage image(out, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (d.background.isNull() || out.isEmpty())
        return image;
    const QTransform toOut = pictureToOutput(d, out);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(toOut);
        const QImage& source = preview && !preview->isNull() ? *preview : d.background;
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(d.background.size())), source);
    }
    const double blurScale = std::max(out.width(), out.height()) / 500.0;
    applyAdjustments(image, d.adjust, blurScale);
    paintLayers(image, toOut, d.layers);
    return image;
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);  // a lighter zlib level: the export stays quick on large pictures
    writer.write(image);
    return bytes;
}

QByteArray exportPng(const EditDocument& d, QSize max)
{
    if (d.background.isNull())
        return {};
    return encodePng(renderDocument(d, fitWithin(displayedSize(d), max)));
}

}  // namespace selvo::ui::image_editor
