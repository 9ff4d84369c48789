#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollArea;
class QToolButton;

namespace selvo::ui {
class Animation;
}

namespace selvo::ui::image_editor {

class ImageEditorPage;

// The top bar (close, undo and redo, done) and the bottom tool strip of the
// editor's main screen, drawn as dark glass over the picture. Only the bars
// take the pointer; the rest of the page stays reachable underneath.
class CustomFrostedGlassActionBar final : public QWidget {
    Q_OBJECT
public:
    CustomFrostedGlassActionBar(ImageEditorPage* editor, std::function<void()> onOpenStickers,
                                std::function<void()> onAddImage, QWidget* parent = nullptr);

    // The width the tool strip has; labels show from 64 per action.
    [[nodiscard]] int stripWidth() const;
    [[nodiscard]] bool labelsShown() const { return m_labels; }
    [[nodiscard]] QWidget* topBar() const { return m_top; }
    [[nodiscard]] QWidget* bottomBar() const { return m_bottom; }
    [[nodiscard]] QList<QToolButton*> actions() const { return m_actions; }

    static constexpr int kActionCount = 8;
    [[nodiscard]] static bool showsLabels(int stripWidth) { return stripWidth >= 64 * kActionCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void relayout();

    ImageEditorPage* m_editor;
    QWidget* m_top;
    QToolButton* m_close;
    QToolButton* m_undo;
    QToolButton* m_redo;
    QToolButton* m_done;
    QWidget* m_bottom;
    QScrollArea* m_strip;
    QList<QToolButton*> m_actions;
    bool m_labels = true;
};

// The AI prompt's state, kept by the editor's frame for one opening.
class AiToolbarModel final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] bool isGenerating() const { return m_generating; }
    [[nodiscard]] bool atTop() const { return m_atTop; }
    void setGenerating(bool on);
    void setAtTop(bool on);

signals:
    void changed();

private:
    bool m_generating = false;
    bool m_atTop = false;
};

// The floating prompt: a position toggle, the prompt field and the send
// button on a glass bar; below 520 of width a second toggle under it.
class AiImageToolbarWidget final : public QWidget {
    Q_OBJECT
public:
    AiImageToolbarWidget(AiToolbarModel* model, std::function<void()> onSubmit, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* promptField() const { return m_field; }
    [[nodiscard]] QToolButton* sendButton() const { return m_send; }
    [[nodiscard]] QList<QToolButton*> positionToggles() const;
    [[nodiscard]] bool isCompact() const { return m_compact; }
    // Places the toolbar in `area` (its parent's rectangle), clear of `keyboardInset` at the bottom.
    void placeIn(const QRect& area, int keyboardInset = 0);

    [[nodiscard]] static bool compactAt(int width) { return width < 520; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void submit();
    [[nodiscard]] QRect targetGeometry(const QRect& area, double top) const;

    AiToolbarModel* m_model;
    std::function<void()> m_onSubmit;
    QWidget* m_bar;
    QToolButton* m_toggle;
    QToolButton* m_secondToggle;
    QLineEdit* m_field;
    QToolButton* m_send;
    Animation* m_position = nullptr;
    Animation* m_fade = nullptr;
    QRect m_area;
    bool m_compact = false;
};

}  // namespace selvo::ui::image_editor
