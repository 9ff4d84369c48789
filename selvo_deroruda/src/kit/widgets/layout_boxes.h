#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"

#include <QLabel>
#include <QWidget>

#include <random>

class QAction;
class QIcon;
class QLineEdit;

namespace selvo::ui {

// The child unchanged when enabled; otherwise at 20 % opacity, ignoring input.
class DisabledBox final : public QWidget {
    Q_OBJECT
public:
    explicit DisabledBox(QWidget* child, bool enabled = true, QWidget* parent = nullptr);
    void setBoxEnabled(bool enabled);
    [[nodiscard]] bool isBoxEnabled() const { return m_enabled; }
    [[nodiscard]] QWidget* child() const { return m_child; }

private:
    QWidget* m_child;
    Qt::FocusPolicy m_childFocus;  // the child's own, given back when enabled
    bool m_enabled = true;
};

// A thin circular progress indicator (stroke 2).
class CircularProgress final : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SeenFrames m_frames;  // turns while seen
};

// The child disabled while loading, with a progress indicator centred over it.
class LoadingBox final : public QWidget {
    Q_OBJECT
public:
    explicit LoadingBox(QWidget* child, bool loading = false, QWidget* parent = nullptr);
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const { return m_loading; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DisabledBox* m_box;
    CircularProgress* m_spinner;
    bool m_loading = false;
};

// The skeleton bar of a loading table cell: a grey bar 14 high whose width is
// drawn between 45 and 90 on every rebuild, animating over 200 ms.
class TextPlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit TextPlaceholder(QWidget* parent = nullptr);
    void rebuild();
    [[nodiscard]] double barWidth() const;
    [[nodiscard]] QSize sizeHint() const override { return {90, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_from = 0;
    double m_to = 0;
    Animation* m_animation = nullptr;
    std::mt19937 m_random{std::random_device{}()};
};

// A label whose text starts at the reading side of its layout whatever script
// it is in (Latin names and ids in a right-to-left view); it follows later
// changes of direction, such as being moved into the window.
class StartLabel final : public QLabel {
    Q_OBJECT
public:
    explicit StartLabel(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void align();
};

// Adds `icon` at the start of `edit` as the view reads: its leading edge, or
// the right edge for an input kept left to right (e-mail, password) in a
// right-to-left view. It moves when the language changes.
QAction* addLeadingIcon(QLineEdit* edit, const QIcon& icon);

}  // namespace selvo::ui
