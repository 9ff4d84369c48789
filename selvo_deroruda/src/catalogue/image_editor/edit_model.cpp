#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"

#include "selvo_deroruda/src/catalogue/image_editor/stroke_geometry.h"

#include <algorithm>

namespace selvo::ui::image_editor {

const std::vector<AspectOption>& aspectOptions()
{
    static const std::vector<AspectOption> options{
        {AspectChoice::free, "Free", 0.0},        {AspectChoice::original, "Original", -1.0},
        {AspectChoice::r1x1, "1*1", 1.0},         {AspectChoice::r4x3, "4*3", 4.0 / 3.0},
        {AspectChoice::r3x4, "3*4", 3.0 / 4.0},   {AspectChoice::r16x9, "16*9", 16.0 / 9.0},
        {AspectChoice::r9x16, "9*16", 9.0 / 16.0},
    };
    return options;
}

QTransform layerMatrix(const LayerTransform& t)
{
    QTransform m;
    m.translate(t.offset.x(), t.offset.y());
    m.rotate(t.rotation);
    m.scale(t.scale * (t.flipX ? -1 : 1), t.scale * (t.flipY ? -1 : 1));
    return m;
}

QRectF centredCropRect(const QRectF& bounds, double ratio, int quarterTurns)
{
    if (ratio <= 0 || bounds.isEmpty())
        return bounds;
    const double sourceRatio = (quarterTurns % 2) ? 1.0 / ratio : ratio;
    double w = bounds.width();
    double h = w / sourceRatio;
    if (h > bounds.height()) {
        h = bounds.height();
        w = h * sourceRatio;
    }
    return QRectF(bounds.center().x() - w / 2, bounds.center().y() - h / 2, w, h);
}

CropState rotatedCrop(CropState crop)
{
    crop.quarterTurns = (crop.quarterTurns + 1) % 4;
    return crop;
}

CropState flippedCrop(CropState crop)
{
    crop.flipX = !crop.flipX;
    return crop;
}

std::optional<double> aspectRatioOf(AspectChoice choice, QSize picture, int quarterTurns)
{
    for (const AspectOption& option : aspectOptions()) {
        if (option.choice != choice)
            continue;
        if (option.ratio > 0)
            return option.ratio;
        if (option.ratio < 0 && !picture.isEmpty())
            return quarterTurns % 2 ? double(picture.height()) / picture.width()
                                    : double(picture.width()) / picture.height();
    }
    return std::nullopt;
}

CropState cropWithAspect(CropState crop, AspectChoice choice, QSize picture)
{
    crop.aspect = choice;
    const QRectF whole(QPointF(0, 0), QSizeF(picture));
    if (choice == AspectChoice::original)
        crop.rect = QRectF();
    else if (const auto ratio = aspectRatioOf(choice, picture, crop.quarterTurns))
        crop.rect = centredCropRect(whole, *ratio, crop.quarterTurns);
    return crop;
}

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

QRectF scaledRect(const QRectF& rect, QSizeF from, QSizeF to)
{
    if (rect.isEmpty() || from.isEmpty())
        return rect;
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    return QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

}  // namespace

void applyOp(EditDocument& d, const EditOp& op)
{
    std::visit(Overload{
                   [&](const AddLayerOp& o) { d.layers.insert(d.layers.begin() + o.index, o.layer); },
                   [&](const RemoveLayerOp& o) { d.layers.erase(d.layers.begin() + o.index); },
                   [&](const ChangeLayerOp& o) { d.layers[std::size_t(o.index)] = o.after; },
                   [&](const ReplaceLayersOp& o) { d.layers = o.after; },
                   [&](const CropOp& o) { d.crop = o.after; },
                   [&](const AdjustOp& o) { d.adjust = o.after; },
                   [&](const BackgroundOp& o) {
                       d.background = o.after;
                       d.crop = o.cropAfter;
                   },
               },
               op);
}

void revertOp(EditDocument& d, const EditOp& op)
{
    std::visit(Overload{
                   [&](const AddLayerOp& o) { d.layers.erase(d.layers.begin() + o.index); },
                   [&](const RemoveLayerOp& o) { d.layers.insert(d.layers.begin() + o.index, o.layer); },
                   [&](const ChangeLayerOp& o) { d.layers[std::size_t(o.index)] = o.before; },
                   [&](const ReplaceLayersOp& o) { d.layers = o.before; },
                   [&](const CropOp& o) { d.crop = o.before; },
                   [&](const AdjustOp& o) { d.adjust = o.before; },
                   [&](const BackgroundOp& o) {
                       d.background = o.before;
                       d.crop = o.cropBefore;
                   },
               },
               op);
}

void EditHistory::push(EditOp op)
{
    m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_position), m_steps.end());
    m_steps.push_back(std::move(op));
    while (m_steps.size() > m_limit)
        m_steps.pop_front();
    m_position = m_steps.size();
}

bool EditHistory::undo(EditDocument& document)
{
    if (!canUndo())
        return false;
    --m_position;
    revertOp(document, m_steps[m_position]);
    return true;
}

bool EditHistory::redo(EditDocument& document)
{
    if (!canRedo())
        return false;
    applyOp(document, m_steps[m_position]);
    ++m_position;
    return true;
}

EditModel::EditModel(QImage background, QObject* parent) : QObject(parent)
{
    m_document.background = std::move(background);
}

void EditModel::setSource(QImage background)
{
    m_document = EditDocument{};
    m_document.background = std::move(background);
    m_history = EditHistory(m_history.limit());
    emit changed();
}

LayerPtr EditModel::layer(int id) const
{
    const int index = indexOf(id);
    return index < 0 ? nullptr : m_document.layers[std::size_t(index)];
}

int EditModel::indexOf(int id) const
{
    const auto& layers = m_document.layers;
    const auto it = std::find_if(layers.begin(), layers.end(), [id](const LayerPtr& l) { return l->id == id; });
    return it == layers.end() ? -1 : int(it - layers.begin());
}

void EditModel::push(EditOp op)
{
    applyOp(m_document, op);
    m_history.push(std::move(op));
    emit changed();
}

int EditModel::addLayer(Layer layer)
{
    layer.id = m_nextId++;
    const int id = layer.id;
    push(AddLayerOp{int(m_document.layers.size()), std::make_shared<const Layer>(std::move(layer))});
    return id;
}

void EditModel::removeLayer(int id)
{
    const int index = indexOf(id);
    if (index >= 0)
        push(RemoveLayerOp{index, m_document.layers[std::size_t(index)]});
}

void EditModel::replaceLayer(int id, Layer layer)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    layer.id = id;
    const LayerPtr before = m_document.layers[std::size_t(index)];
    if (*before == layer)
        return;
    push(ChangeLayerOp{index, before, std::make_shared<const Layer>(std::move(layer))});
}

void EditModel::previewLayer(int id, Layer layer)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    layer.id = id;
    m_document.layers[std::size_t(index)] = std::make_shared<const Layer>(std::move(layer));
    emit changed();
}

void EditModel::commitPreview(int id, const LayerPtr& before)
{
    const int index = indexOf(id);
    if (index < 0 || !before)
        return;
    const LayerPtr after = m_document.layers[std::size_t(index)];
    if (*after == *before)
        return;
    m_history.push(ChangeLayerOp{index, before, after});
    emit changed();
}

void EditModel::erase(const QVector<QPointF>& path, double radius)
{
    if (path.isEmpty())
        return;
    std::vector<LayerPtr> after;
    bool touched = false;
    for (const LayerPtr& layer : m_document.layers) {
        const auto* stroke = std::get_if<Stroke>(&layer->content);
        if (!stroke || isAreaMode(stroke->mode)) {
            after.push_back(layer);
            continue;
        }
        const QTransform toLocal = layerMatrix(layer->transform).inverted();
        QVector<QPointF> local;
        local.reserve(path.size());
        for (const QPointF& p : path)
            local << toLocal.map(p);
        const double localRadius = (radius + stroke->width * layer->transform.scale / 2) / layer->transform.scale;
        const QVector<QPointF> line = strokePolyline(*stroke, std::max(1.0, localRadius / 3));
        const auto runs = eraseFromPolyline(line, local, localRadius);
        if (runs.size() == 1 && runs.front().size() == line.size() && stroke->mode == PaintMode::freehand) {
            after.push_back(layer);
            continue;
        }
        touched = true;
        for (const auto& run : runs) {
            Layer piece = *layer;
            Stroke s = *stroke;
            s.mode = PaintMode::freehand;
            s.fill = false;
            s.points = run;
            piece.content = s;
            piece.id = m_nextId++;
            after.push_back(std::make_shared<const Layer>(std::move(piece)));
        }
    }
    if (touched)
        push(ReplaceLayersOp{m_document.layers, std::move(after)});
}

QRectF EditModel::cropRect() const
{
    const QRectF whole(QPointF(0, 0), QSizeF(m_document.background.size()));
    const QRectF& rect = m_document.crop.rect;
    return rect.isEmpty() ? whole : rect.intersected(whole);
}

void EditModel::setCrop(CropState crop)
{
    if (crop == m_document.crop)
        return;
    push(CropOp{m_document.crop, std::move(crop)});
}

void EditModel::rotate()
{
    setCrop(rotatedCrop(m_document.crop));
}

void EditModel::flipHorizontal()
{
    setCrop(flippedCrop(m_document.crop));
}

void EditModel::setAspect(AspectChoice choice)
{
    setCrop(cropWithAspect(m_document.crop, choice, m_document.background.size()));
}

void EditModel::resetCrop()
{
    setCrop(CropState{});
}

void EditModel::setAdjustments(Adjustments adjust)
{
    adjust.blur = std::clamp(adjust.blur, 0.0, 5.0);
    if (adjust == m_document.adjust)
        return;
    push(AdjustOp{m_document.adjust, std::move(adjust)});
}

void EditModel::replaceBackground(QImage picture)
{
    if (picture.isNull())
        return;
    CropState crop = m_document.crop;
    crop.rect = scaledRect(crop.rect, QSizeF(m_document.background.size()), QSizeF(picture.size()));
    push(BackgroundOp{m_document.background, std::move(picture), m_document.crop, crop});
}

bool EditModel::undo()
{
    if (!m_history.undo(m_document))
        return false;
    emit changed();
    return true;
}

bool EditModel::redo()
{
    if (!m_history.redo(m_document))
        return false;
    emit changed();
    return true;
}

}  // namespace selvo::ui::image_editor
