#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace selvo::ui::image_editor {

// Where a layer sits: its centre in picture pixels, its scale and its
// rotation in degrees. Content is drawn centred on the layer's origin.
struct LayerTransform {
    QPointF offset;
    double scale = 1.0;
    double rotation = 0.0;
    bool flipX = false;
    bool flipY = false;
    bool operator==(const LayerTransform&) const = default;
};

enum class PaintMode {
    moveAndZoom,
    freehand,
    arrow,
    line,
    rectangle,
    circle,
    dashLine,
    dashDotLine,
    hexagon,
    polygon,
    pixelate,
    blur,
    eraser,
};

// A drawn stroke; its points are relative to the layer's origin.
struct Stroke {
    PaintMode mode = PaintMode::freehand;
    QVector<QPointF> points;
    QColor color = Qt::white;
    double width = 6.0;
    bool fill = false;
    bool operator==(const Stroke&) const = default;
};

enum class TextBackground { none, translucent, filled };

struct TextContent {
    QString text;
    QColor color = Qt::white;
    double fontSize = 32.0;
    TextBackground background = TextBackground::none;
    bool operator==(const TextContent&) const = default;
};

struct EmojiContent {
    QString emoji;
    double fontSize = 32.0;
    bool operator==(const EmojiContent&) const = default;
};

// A picture layer (stickers, added images): drawn into `size`, cropped to fill
// (or fitted inside it), with rounded corners.
struct PictureContent {
    QImage image;
    QString url;
    QSizeF size;
    double cornerRadius = 0.0;
    bool fit = false;
    bool operator==(const PictureContent&) const = default;
};

using LayerContent = std::variant<EmojiContent, TextContent, Stroke, PictureContent>;

struct Layer {
    int id = 0;
    LayerTransform transform;
    LayerContent content;
    bool operator==(const Layer&) const = default;

    [[nodiscard]] bool isPicture() const { return std::holds_alternative<PictureContent>(content); }
    [[nodiscard]] bool isEmoji() const { return std::holds_alternative<EmojiContent>(content); }
};

// Layers are shared and never changed in place, so a history step holds only
// the pointers it swaps.
using LayerPtr = std::shared_ptr<const Layer>;

enum class AspectChoice { free, original, r1x1, r4x3, r3x4, r16x9, r9x16 };
struct AspectOption {
    AspectChoice choice;
    const char* label;
    double ratio;  // width / height; 0: free, -1: the picture's own
};
// The crop page's choices, in the order shown.
[[nodiscard]] const std::vector<AspectOption>& aspectOptions();

// The crop in picture pixels (unrotated), then quarter turns clockwise and
// flips of the turned picture.
struct CropState {
    QRectF rect;  // empty: the whole picture
    int quarterTurns = 0;
    bool flipX = false;
    bool flipY = false;
    AspectChoice aspect = AspectChoice::free;
    bool operator==(const CropState&) const = default;
};

struct Adjustments {
    double brightness = 0.0;  // -1..1
    double contrast = 0.0;    // -1..1
    double saturation = 0.0;  // -1..1
    QString filter;           // a name of filterPresets(); empty: none
    double filterStrength = 1.0;
    double blur = 0.0;        // 0..5
    bool operator==(const Adjustments&) const = default;
};

struct EditDocument {
    QImage background;
    std::vector<LayerPtr> layers;
    CropState crop;
    Adjustments adjust;
};

// One undoable step: what it changed, before and after. A background
// replacement is the only step that holds pictures.
struct AddLayerOp { int index; LayerPtr layer; };
struct RemoveLayerOp { int index; LayerPtr layer; };
struct ChangeLayerOp { int index; LayerPtr before; LayerPtr after; };
struct ReplaceLayersOp { std::vector<LayerPtr> before; std::vector<LayerPtr> after; };
struct CropOp { CropState before; CropState after; };
struct AdjustOp { Adjustments before; Adjustments after; };
struct BackgroundOp { QImage before; QImage after; CropState cropBefore; CropState cropAfter; };
using EditOp = std::variant<AddLayerOp, RemoveLayerOp, ChangeLayerOp, ReplaceLayersOp, CropOp, AdjustOp, BackgroundOp>;

void applyOp(EditDocument& document, const EditOp& op);
void revertOp(EditDocument& document, const EditOp& op);

// The undo history: at most `limit` steps; a new step drops the redo tail and,
// past the limit, the oldest step.
class EditHistory final {
public:
    explicit EditHistory(std::size_t limit = 1000) : m_limit(limit) {}
    void push(EditOp op);
    bool undo(EditDocument& document);
    bool redo(EditDocument& document);
    [[nodiscard]] bool canUndo() const { return m_position > 0; }
    [[nodiscard]] bool canRedo() const { return m_position < m_steps.size(); }
    [[nodiscard]] std::size_t size() const { return m_steps.size(); }
    [[nodiscard]] std::size_t position() const { return m_position; }
    [[nodiscard]] std::size_t limit() const { return m_limit; }

private:
    std::size_t m_limit;
    std::deque<EditOp> m_steps;
    std::size_t m_position = 0;
};

// The picture being edited with its layers, crop, adjustments and history.
// Free of widgets; the editor's views read it and call its operations.
class EditModel final : public QObject {
    Q_OBJECT
public:
    explicit EditModel(QImage background = {}, QObject* parent = nullptr);

    [[nodiscard]] const EditDocument& document() const { return m_document; }
    [[nodiscard]] const QImage& background() const { return m_document.background; }
    [[nodiscard]] const std::vector<LayerPtr>& layers() const { return m_document.layers; }
    [[nodiscard]] const CropState& crop() const { return m_document.crop; }
    [[nodiscard]] const Adjustments& adjustments() const { return m_document.adjust; }
    [[nodiscard]] const EditHistory& history() const { return m_history; }
    [[nodiscard]] bool canUndo() const { return m_history.canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_history.canRedo(); }
    [[nodiscard]] bool hasChanges() const { return m_history.canUndo(); }
    [[nodiscard]] LayerPtr layer(int id) const;
    [[nodiscard]] int indexOf(int id) const;

    // Sets the picture before any editing (not a step; the history is cleared).
    void setSource(QImage background);

    // Layers. Each call is one step; the id given to a new layer is returned.
    int addLayer(Layer layer);
    void removeLayer(int id);
    void replaceLayer(int id, Layer layer);
    // Shows a layer while it is dragged, without a step; commitPreview() makes
    // the drag one step from `before`.
    void previewLayer(int id, Layer layer);
    void commitPreview(int id, const LayerPtr& before);
    // Partial eraser: removes the parts of strokes within `radius` of the path.
    void erase(const QVector<QPointF>& path, double radius);

    // Crop and rotate.
    void setCrop(CropState crop);
    void rotate();
    void flipHorizontal();
    void setAspect(AspectChoice choice);
    void resetCrop();
    [[nodiscard]] QRectF cropRect() const;  // the whole picture when none is set

    void setAdjustments(Adjustments adjust);
    // Puts another picture in place of the background, as one step; layers stay.
    void replaceBackground(QImage picture);

    bool undo();
    bool redo();

signals:
    void changed();

private:
    void push(EditOp op);

    EditDocument m_document;
    EditHistory m_history;
    int m_nextId = 1;
};

// The crop page's operations on a crop of a picture of `picture` pixels.
[[nodiscard]] CropState rotatedCrop(CropState crop);
[[nodiscard]] CropState flippedCrop(CropState crop);
[[nodiscard]] CropState cropWithAspect(CropState crop, AspectChoice choice, QSize picture);
// The ratio (width / height of the turned picture) a choice holds the crop to; none for "Free".
[[nodiscard]] std::optional<double> aspectRatioOf(AspectChoice choice, QSize picture, int quarterTurns);

// Maps layer coordinates to picture pixels.
[[nodiscard]] QTransform layerMatrix(const LayerTransform& transform);

// The largest rectangle of `ratio` (width / height of the turned picture)
// centred in `bounds`, for a picture turned by `quarterTurns`.
[[nodiscard]] QRectF centredCropRect(const QRectF& bounds, double ratio, int quarterTurns);

}  // namespace selvo::ui::image_editor
