#pragma once

#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"

#include <QWidget>

class QToolButton;

namespace selvo::ui::image_editor {

class ImageEditorPage;
enum class EditorTool;

// A tool page over the editor: a glass top bar with close and done, its own
// controls, and the canvas left reachable where the page draws nothing.
// Done applies the tool's work as one step (paint keeps its strokes); close
// leaves the picture as it was when the page opened.
class ToolPage : public QWidget {
    Q_OBJECT
public:
    ToolPage(ImageEditorPage* editor, const QString& title, bool undoRedo, QWidget* parent);

    virtual void apply() = 0;
    virtual void cancel() = 0;
    [[nodiscard]] QWidget* topBar() const { return m_top; }
    [[nodiscard]] QWidget* bottomPanel() const { return m_bottom; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void relayout();
    // Whether the page darkens the whole editor (text) and so takes every press.
    bool m_backdrop = false;
    int m_bottomHeight = 120;
    ImageEditorPage* m_editor;
    QWidget* m_top;
    QWidget* m_bottom;
    QToolButton* m_undo = nullptr;
    QToolButton* m_redo = nullptr;
};

// The page of `tool`; the editor owns it while the tool is open.
[[nodiscard]] ToolPage* createToolPage(EditorTool tool, ImageEditorPage* editor, int editLayerId = 0);

// The colours offered by the paint and text pages.
[[nodiscard]] const QList<QColor>& editorColors();
// The paint modes offered, in order, with their names.
struct PaintModeOption {
    PaintMode mode;
    const char* name;
    const char* icon;
};
[[nodiscard]] const std::vector<PaintModeOption>& paintModeOptions();

}  // namespace selvo::ui::image_editor
