#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QToolButton>
#include <QWidget>

#include "selvo_deroruda/src/kit/core/icons.h"

class QPainter;

namespace selvo::ui::image_editor {

// What lies behind the editor's glass bars: the page that shows the picture
// gives a blurred copy of any part of it.
class GlassSource {
public:
    virtual ~GlassSource() = default;
    // The part of the page under `rect` (page coordinates), blurred by about `blur`.
    [[nodiscard]] virtual QImage blurredBehind(const QRect& rect, int blur) const = 0;
};

struct GlassStyle {
    double radius = 16;
    QColor tint = QColor(0, 0, 0, 64);
    QColor outline = QColor(255, 255, 255, 30);
    int blur = 16;
    bool shadow = false;
};

// Paints a frosted surface: the blurred backdrop of the nearest GlassSource
// above `widget`, the tint and the outline.
void paintGlass(QPainter& painter, const QWidget* widget, const QRectF& rect, const GlassStyle& style);

// A round glass button (close, done), highlighted for the main action.
class GlassCircleButton final : public QToolButton {
public:
    GlassCircleButton(Glyph glyph, bool highlighted, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
    bool m_highlighted;
};

// An icon button of a glass bar: white, faded when disabled.
class TopBarIconButton final : public QToolButton {
public:
    TopBarIconButton(Glyph glyph, const QString& tooltip, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
};

// A rounded glass bar holding a row of controls.
class GlassPill final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A large glass panel (bottom bars and tool panels).
class GlassPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A checkable text chip, as wide as its text (measured once it is styled).
class GlassChip final : public QToolButton {
public:
    GlassChip(const QString& text, QWidget* parent);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
};

// The editor's white-on-glass look for stock controls (sliders, fields, chips).
[[nodiscard]] QString glassStyleSheet();

}  // namespace selvo::ui::image_editor
