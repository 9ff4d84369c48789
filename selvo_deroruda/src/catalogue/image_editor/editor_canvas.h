#pragma once

#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace selvo::ui::image_editor {

// What a press on the canvas does.
enum class CanvasMode { layers, paint, crop, none };

// Shows the picture fitted in the widget and takes the pointer: moving,
// scaling (wheel) and rotating (Ctrl + wheel) layers, painting strokes, or
// moving the crop's corners. Draws from the model, with optional previews of
// a crop and of adjustments that a tool page has not applied yet.
class EditorCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit EditorCanvas(EditModel* model, QWidget* parent = nullptr);

    void setMode(CanvasMode mode);
    [[nodiscard]] CanvasMode mode() const { return m_mode; }
    void setPaintStyle(PaintMode mode, QColor color, double width);
    [[nodiscard]] PaintMode paintMode() const { return m_paintMode; }
    void setPreviewCrop(std::optional<CropState> crop);
    [[nodiscard]] const std::optional<CropState>& previewCrop() const { return m_previewCrop; }
    void setPreviewAdjustments(std::optional<Adjustments> adjust);

    [[nodiscard]] bool isInteracting() const { return m_dragLayer != 0 || m_drawing; }
    [[nodiscard]] bool isDrawing() const { return m_drawing; }
    [[nodiscard]] int selectedLayer() const { return m_selected; }
    void selectLayer(int id);

    // Picture pixels to widget pixels, for what is shown now.
    [[nodiscard]] QTransform pictureToWidget() const;
    [[nodiscard]] QRectF shownRect() const;
    // The last frame painted (for the glass bars' backdrop).
    [[nodiscard]] const QImage& frame() const;

signals:
    void interactionChanged(bool active);
    void cropDragged(CropState crop);
    void layerDoubleClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    [[nodiscard]] EditDocument shownDocument() const;
    [[nodiscard]] int layerAt(QPointF widgetPoint) const;
    void invalidate();
    void ensureFrame() const;
    void finishStroke();

    EditModel* m_model;
    CanvasMode m_mode = CanvasMode::layers;
    PaintMode m_paintMode = PaintMode::freehand;
    QColor m_paintColor = Qt::white;
    double m_paintWidth = 6;
    std::optional<CropState> m_previewCrop;
    std::optional<Adjustments> m_previewAdjust;

    int m_selected = 0;
    int m_dragLayer = 0;
    LayerPtr m_dragBefore;
    QPointF m_dragStart;
    bool m_drawing = false;
    QVector<QPointF> m_stroke;  // picture pixels
    int m_cropHandle = -1;      // 0..3 corners, 4 the whole rect
    QPointF m_cropStart;
    CropState m_cropBefore;

    mutable QImage m_frame;
    mutable bool m_frameValid = false;
    mutable QImage m_preview;  // the background scaled down for the screen
    mutable qint64 m_previewKey = 0;
};

}  // namespace selvo::ui::image_editor
