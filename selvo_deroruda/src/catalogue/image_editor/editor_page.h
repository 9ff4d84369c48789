#pragma once

#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"
#include "selvo_deroruda/src/catalogue/image_editor/glass.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace selvo::ui {
class Route;
}

namespace selvo::ui::image_editor {

class EditorCanvas;

enum class EditorTool { none, paint, text, cropRotate, tune, filter, blur };

// The editor's own configuration (the frame sets it).
struct EditorConfig {
    QSize maxOutput{2000, 2000};
    std::size_t historyLimit = 1000;
    PaintMode initialPaintMode = PaintMode::freehand;
};

// The image editor's page: the picture with its layers on the canvas, the
// tool pages and the loading dialog. Dark and left to right whatever the
// application's language; its texts are its own English. The frame adds the
// main screen's bars as `mainLayers`.
class ImageEditorPage final : public QWidget, public GlassSource {
    Q_OBJECT
public:
    explicit ImageEditorPage(EditorConfig config = {}, QWidget* parent = nullptr);
    ~ImageEditorPage() override;

    [[nodiscard]] EditModel* model() const { return m_model; }
    [[nodiscard]] EditorCanvas* canvas() const { return m_canvas; }
    [[nodiscard]] const EditorConfig& config() const { return m_config; }

    // Loading the source.
    void setSourceImage(QImage image);
    // The picture could not be read: the page says so; `message` is for the log.
    void setLoadFailed(QString message);
    // What the page shows while it has no picture: loading, or that it failed.
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool hasImage() const { return !m_model->background().isNull(); }

    [[nodiscard]] bool canUndo() const { return m_model->canUndo(); }
    [[nodiscard]] bool canRedo() const { return m_model->canRedo(); }
    void undo();
    void redo();

    [[nodiscard]] EditorTool tool() const { return m_tool; }
    [[nodiscard]] bool isToolOpen() const { return m_tool != EditorTool::none; }
    void openTool(EditorTool tool, int layerId = 0);
    void closeTool();
    // Whether a layer is being moved, scaled or rotated on the main screen.
    [[nodiscard]] bool isLayerInteracting() const;

    // The finished picture as PNG (at most the configured size); `done` follows.
    void doneEditing();
    // Closes; asks first when there are changes. `closed` follows a close.
    void closeEditor();
    // The current picture with every layer, for the AI edit (PNG).
    [[nodiscard]] QByteArray captureEditorImage() const;
    // Adds a layer at the centre of what is shown; `viewSize` is its size on screen.
    int addLayerAtCentre(Layer layer);
    // Picture pixels per logical pixel of the canvas.
    [[nodiscard]] double pictureUnitsPerPixel() const;

    // The editor's loading dialog (counted, so nested users pair up).
    void showLoadingDialog();
    void hideLoadingDialog();
    [[nodiscard]] bool isLoadingShown() const { return m_loadingCount > 0; }

    // The main screen's extra layers over the canvas; their owner shows and hides them.
    void setMainLayers(QList<QWidget*> layers);

    [[nodiscard]] QImage blurredBehind(const QRect& rect, int blur) const override;
    [[nodiscard]] QSize sizeHint() const override { return {1280, 720}; }

signals:
    void changed();         // history, tool or interaction changed
    void done(QByteArray png);
    void closed();
    void interactionChanged(bool active);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutChildren();
    void dropToolPage();

    EditorConfig m_config;
    EditModel* m_model;
    EditorCanvas* m_canvas;
    QWidget* m_toolPage = nullptr;
    QPointer<QWidget> m_toolOpener;  // had the focus as the tool opened
    EditorTool m_tool = EditorTool::none;
    QList<QPointer<QWidget>> m_mainLayers;
    QWidget* m_loading = nullptr;
    int m_loadingCount = 0;
    QString m_loadError;
    bool m_asking = false;
    bool m_finished = false;
};

}  // namespace selvo::ui::image_editor
