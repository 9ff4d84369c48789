#include "selvo_deroruda/src/catalogue/image_editor/editor_canvas.h"

#include "selvo_deroruda/src/catalogue/image_editor/edit_render.h"
#include "selvo_deroruda/src/catalogue/image_editor/stroke_geometry.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace selvo::ui::image_editor {

namespace {

const QColor kCanvasBackground(0x11, 0x11, 0x11);

QRectF layerBounds(const Layer& layer)
{
    return std::visit(
        [](const auto& c) -> QRectF {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, PictureContent>) {
                return QRectF(-c.size.width() / 2, -c.size.height() / 2, c.size.width(), c.size.height());
            } else if constexpr (std::is_same_v<T, EmojiContent>) {
                const double s = c.fontSize * 1.4;
                return QRectF(-s / 2, -s / 2, s, s);
            } else if constexpr (std::is_same_v<T, TextContent>) {
                QFont font;
                font.setPixelSize(std::max(1, int(c.fontSize)));
                const QFontMetricsF m(font);
                double w = 0;
                const QStringList lines = c.text.split(QLatin1Char('\n'));
                for (const QString& line : lines)
                    w = std::max(w, m.horizontalAdvance(line));
                const double h = m.lineSpacing() * lines.size();
                return QRectF(-w / 2, -h / 2, w, h).adjusted(-c.fontSize * 0.3, -4, c.fontSize * 0.3, 4);
            } else {
                const double pad = c.width / 2 + 4;
                return strokePath(c).boundingRect().adjusted(-pad, -pad, pad, pad);
            }
        },
        layer.content);
}

}  // namespace

EditorCanvas::EditorCanvas(EditModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("imageEditorCanvas"));
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    connect(m_model, &EditModel::changed, this, [this] {
        if (m_selected && !m_model->layer(m_selected))
            m_selected = 0;
        invalidate();
    });
}

void EditorCanvas::setMode(CanvasMode mode)
{
    m_mode = mode;
    m_drawing = false;
    m_stroke.clear();
    m_cropHandle = -1;
    invalidate();
}

void EditorCanvas::setPaintStyle(PaintMode mode, QColor color, double width)
{
    m_paintMode = mode;
    m_paintColor = color;
    m_paintWidth = width;
}

void EditorCanvas::setPreviewCrop(std::optional<CropState> crop)
{
    m_previewCrop = std::move(crop);
    invalidate();
}

void EditorCanvas::setPreviewAdjustments(std::optional<Adjustments> adjust)
{
    m_previewAdjust = std::move(adjust);
    invalidate();
}

void EditorCanvas::selectLayer(int id)
{
    m_selected = id;
    update();
}

EditDocument EditorCanvas::shownDocument() const
{
    EditDocument d = m_model->document();
    if (m_previewCrop)
        d.crop = *m_previewCrop;
    if (m_previewAdjust)
        d.adjust = *m_previewAdjust;
    if (m_mode == CanvasMode::crop)
        d.crop.rect = QRectF();
    return d;
}

QRectF EditorCanvas::shownRect() const
{
    const EditDocument d = shownDocument();
    if (d.background.isNull())
        return {};
    const int margin = m_mode == CanvasMode::crop ? 72 : 16;
    const QSizeF room(std::max(1, width() - 2 * margin), std::max(1, height() - 2 * margin));
    const QSizeF shown = QSizeF(displayedSize(d)).scaled(room, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QTransform EditorCanvas::pictureToWidget() const
{
    const QRectF shown = shownRect();
    if (shown.isEmpty())
        return {};
    const EditDocument d = shownDocument();
    const QSizeF out = shown.size();
    // pictureToOutput works in whole pixels: map to a unit square, then to the fractional size
    QTransform t = pictureToOutput(d, QSize(1000, 1000));
    t *= QTransform::fromScale(out.width() / 1000.0, out.height() / 1000.0);
    t *= QTransform::fromTranslate(shown.x(), shown.y());
    return t;
}

void EditorCanvas::invalidate()
{
    m_frameValid = false;
    update();
}

void EditorCanvas::ensureFrame() const
{
    if (m_frameValid && m_frame.size() == size())
        return;
    m_frame = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_frame.fill(kCanvasBackground);
    const EditDocument d = shownDocument();
    const QRect shown = shownRect().toAlignedRect();
    if (!d.background.isNull() && !shown.isEmpty()) {
        const QSize bg = d.background.size();
        const QSize previewSize = fitWithin(bg, QSize(2048, 2048));
        if (m_previewKey != d.background.cacheKey() || m_preview.size() != previewSize) {
            m_preview = previewSize == bg ? d.background
                                          : d.background.scaled(previewSize, Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation);
            m_previewKey = d.background.cacheKey();
        }
        const QImage picture = renderDocument(d, shown.size(), &m_preview);
        QPainter p(&m_frame);
        p.drawImage(shown.topLeft(), picture);
    }
    m_frameValid = true;
}

const QImage& EditorCanvas::frame() const
{
    ensureFrame();
    return m_frame;
}

void EditorCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    invalidate();
}

void EditorCanvas::paintEvent(QPaintEvent*)
{
    ensureFrame();
    QPainter p(this);
    p.drawImage(0, 0, m_frame);
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform t = pictureToWidget();
    if (m_mode == CanvasMode::crop) {
        const CropState crop = m_previewCrop.value_or(m_model->crop());
        const QRectF whole(QPointF(0, 0), QSizeF(m_model->background().size()));
        const QRectF rect = t.mapRect(crop.rect.isEmpty() ? whole : crop.rect);
        QPainterPath outside;
        outside.addRect(shownRect());
        outside.addRect(rect);
        p.fillPath(outside, QColor(0, 0, 0, 150));
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        for (int i = 1; i < 3; ++i) {
            p.drawLine(QPointF(rect.left() + rect.width() * i / 3, rect.top()),
                       QPointF(rect.left() + rect.width() * i / 3, rect.bottom()));
            p.drawLine(QPointF(rect.left(), rect.top() + rect.height() * i / 3),
                       QPointF(rect.right(), rect.top() + rect.height() * i / 3));
        }
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(rect);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap));
        for (const QPointF& c : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
            const double dx = c.x() == rect.left() ? 18 : -18;
            const double dy = c.y() == rect.top() ? 18 : -18;
            p.drawLine(c, c + QPointF(dx, 0));
            p.drawLine(c, c + QPointF(0, dy));
        }
        return;
    }
    if (m_drawing && !m_stroke.isEmpty()) {
        const double scale = std::sqrt(std::abs(t.determinant()));
        Stroke s{.mode = m_paintMode, .color = m_paintColor, .width = m_paintWidth / std::max(scale, 1e-6)};
        s.points = m_stroke;
        if (m_paintMode == PaintMode::eraser) {
            s.mode = PaintMode::freehand;
            s.color = QColor(255, 255, 255, 90);
        }
        p.setTransform(t);
        QPen pen(s.color, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (isAreaMode(s.mode))
            pen = QPen(QColor(255, 255, 255, 160), 1.5 / scale, Qt::DashLine);
        p.setPen(pen);
        p.drawPath(strokePath(s));
        p.resetTransform();
    }
    if (m_mode == CanvasMode::layers && m_selected) {
        if (const LayerPtr layer = m_model->layer(m_selected)) {
            p.setTransform(layerMatrix(layer->transform) * t);
            QPen pen(QColor(255, 255, 255, 200), 0, Qt::DashLine);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(layerBounds(*layer));
        }
    }
}

int EditorCanvas::layerAt(QPointF point) const
{
    const QTransform t = pictureToWidget();
    const auto& layers = m_model->layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        bool ok = false;
        const QTransform inverse = (layerMatrix((*it)->transform) * t).inverted(&ok);
        if (ok && layerBounds(**it).contains(inverse.map(point)))
            return (*it)->id;
    }
    return 0;
}

void EditorCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_model->background().isNull())
        return;
    const QPointF at = event->position();
    const QTransform toPicture = pictureToWidget().inverted();
    if (m_mode == CanvasMode::layers || (m_mode == CanvasMode::paint && m_paintMode == PaintMode::moveAndZoom)) {
        m_selected = layerAt(at);
        if (m_selected) {
            m_dragLayer = m_selected;
            m_dragBefore = m_model->layer(m_selected);
            m_dragStart = toPicture.map(at);
            emit interactionChanged(true);
        }
        update();
        return;
    }
    if (m_mode == CanvasMode::paint) {
        m_drawing = true;
        m_stroke = {toPicture.map(at)};
        emit interactionChanged(true);
        update();
        return;
    }
    if (m_mode == CanvasMode::crop) {
        const QTransform t = pictureToWidget();
        const CropState crop = m_previewCrop.value_or(m_model->crop());
        const QRectF whole(QPointF(0, 0), QSizeF(m_model->background().size()));
        const QRectF rect = t.mapRect(crop.rect.isEmpty() ? whole : crop.rect);
        const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
        m_cropHandle = -1;
        for (int i = 0; i < 4; ++i)
            if (QLineF(corners[i], at).length() <= 24)
                m_cropHandle = i;
        if (m_cropHandle < 0 && rect.contains(at))
            m_cropHandle = 4;
        m_cropStart = at;
        m_cropBefore = crop;
    }
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const QTransform toPicture = pictureToWidget().inverted();
    if (m_dragLayer && m_dragBefore) {
        Layer moved = *m_dragBefore;
        moved.transform.offset += toPicture.map(at) - m_dragStart;
        m_model->previewLayer(m_dragLayer, moved);
        return;
    }
    if (m_drawing) {
        const QPointF p = toPicture.map(at);
        if (isShapeMode(m_paintMode)) {
            m_stroke.resize(1);
            m_stroke << p;
        } else {
            m_stroke << p;
        }
        update();
        return;
    }
    if (m_mode == CanvasMode::crop && m_cropHandle >= 0) {
        const QTransform t = pictureToWidget();
        const QRectF whole(QPointF(0, 0), QSizeF(m_model->background().size()));
        QRectF rect = t.mapRect(m_cropBefore.rect.isEmpty() ? whole : m_cropBefore.rect);
        const QPointF delta = at - m_cropStart;
        const QRectF bounds = t.mapRect(whole);
        if (m_cropHandle == 4) {
            rect.translate(delta);
            rect.moveLeft(std::clamp(rect.left(), bounds.left(), bounds.right() - rect.width()));
            rect.moveTop(std::clamp(rect.top(), bounds.top(), bounds.bottom() - rect.height()));
        } else {
            QPointF corner[4] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
            const QPointF fixed = corner[3 - m_cropHandle];
            QPointF moving = corner[m_cropHandle] + delta;
            moving.setX(std::clamp(moving.x(), bounds.left(), bounds.right()));
            moving.setY(std::clamp(moving.y(), bounds.top(), bounds.bottom()));
            QRectF next = QRectF(fixed, moving).normalized();
            const auto ratio =
                aspectRatioOf(m_cropBefore.aspect, m_model->background().size(), m_cropBefore.quarterTurns);
            if (ratio && m_cropBefore.aspect != AspectChoice::free) {
                double w = next.width();
                double h = w / *ratio;
                if (h > next.height()) {
                    h = next.height();
                    w = h * *ratio;
                }
                const double sx = moving.x() < fixed.x() ? -1 : 1;
                const double sy = moving.y() < fixed.y() ? -1 : 1;
                next = QRectF(fixed, fixed + QPointF(sx * w, sy * h)).normalized();
            }
            if (next.width() < 24 || next.height() < 24)
                return;
            rect = next;
        }
        CropState crop = m_cropBefore;
        crop.rect = t.inverted().mapRect(rect).intersected(whole);
        emit cropDragged(crop);
    }
}

void EditorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragLayer) {
        const int id = m_dragLayer;
        m_dragLayer = 0;
        m_model->commitPreview(id, m_dragBefore);
        m_dragBefore.reset();
        emit interactionChanged(false);
        return;
    }
    if (m_drawing) {
        finishStroke();
        emit interactionChanged(false);
        return;
    }
    m_cropHandle = -1;
}

void EditorCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_mode == CanvasMode::layers)
        if (const int id = layerAt(event->position()))
            emit layerDoubleClicked(id);
}

void EditorCanvas::finishStroke()
{
    m_drawing = false;
    const QVector<QPointF> points = std::exchange(m_stroke, {});
    update();
    if (points.isEmpty())
        return;
    const QTransform t = pictureToWidget();
    const double unitsPerPixel = 1.0 / std::max(std::sqrt(std::abs(t.determinant())), 1e-6);
    const double width = m_paintWidth * unitsPerPixel;
    if (m_paintMode == PaintMode::eraser) {
        m_model->erase(points, width / 2);
        return;
    }
    if (isShapeMode(m_paintMode) && points.size() < 2)
        return;
    Stroke stroke{.mode = m_paintMode, .points = points, .color = m_paintColor, .width = width};
    const QPointF centre = strokePath(stroke).boundingRect().center();
    for (QPointF& p : stroke.points)
        p -= centre;
    m_model->addLayer(Layer{.transform = {.offset = centre}, .content = stroke});
}

void EditorCanvas::wheelEvent(QWheelEvent* event)
{
    if (m_mode != CanvasMode::layers)
        return;
    const int id = layerAt(event->position()) ? layerAt(event->position()) : m_selected;
    const LayerPtr layer = m_model->layer(id);
    if (!layer)
        return;
    const double steps = event->angleDelta().y() / 120.0;
    Layer next = *layer;
    if (event->modifiers() & Qt::ControlModifier)
        next.transform.rotation += 5 * steps;
    else
        next.transform.scale = std::clamp(next.transform.scale * std::pow(1.1, steps), 0.05, 50.0);
    m_selected = id;
    m_model->replaceLayer(id, next);
    event->accept();
}

}  // namespace selvo::ui::image_editor
