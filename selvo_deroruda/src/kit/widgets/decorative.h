#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <random>

class QAbstractScrollArea;

namespace selvo::ui {

// The four sweep palettes, each closing on its first colour.
[[nodiscard]] QList<QList<QColor>> glowPalettes();

// The glow under a container's `box`: the box's shape filled with `fill`,
// moved 8 down and blurred, fading to nothing at the edges of `size`.
[[nodiscard]] QImage containerGlow(const QSize& size, const QRectF& box, const QBrush& fill);

// A surface-coloured panel whose edge glows with a slowly rotating gradient
// (a few rounds each time it shows).
class NiceContainer final : public QWidget {
    Q_OBJECT
public:
    explicit NiceContainer(QWidget* child, int borderWidth = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_borderWidth;
    Animation* m_rotation;
};

// Paints its content's shape with a rotating gradient whose palette changes
// every 3 s (never to the one showing), a few rounds each time it shows.
class NiceMask final : public QWidget {
    Q_OBJECT
public:
    explicit NiceMask(QWidget* child, QWidget* parent = nullptr);
    [[nodiscard]] const QList<QColor>& currentColors() const { return m_current; }
    // Picks the next palette and starts the 800 ms transition.
    void changePalette();
    // The child's: in a layout the mask takes the room the child asks for.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void captureShape();
    // Captures again on a later turn, once the child has re-read its texts.
    void captureLater();
    QWidget* m_child;
    QImage m_shape;
    bool m_capturing = false;
    bool m_capturePending = false;
    QList<QColor> m_current;
    QList<QColor> m_next;
    Animation* m_rotation;
    Animation* m_colors;
    std::unique_ptr<SeenFrames> m_palettes;
};

// Fades of the page background over the top (100 high) and bottom (200 high)
// of a scrolling area, each shown while there is more content that way.
class ScrollGradientOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit ScrollGradientOverlay(QAbstractScrollArea* area, double intensity = 0.8);
    void setArea(QAbstractScrollArea* area);
    [[nodiscard]] double topOpacity() const { return m_top; }
    [[nodiscard]] double bottomOpacity() const { return m_bottom; }
    // Alphas of the fades: intensity × 100 and × 255, whole parts.
    [[nodiscard]] static std::pair<int, int> alphas(double intensity);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QPointer<QAbstractScrollArea> m_area;
    double m_intensity;
    double m_top = 1;
    double m_bottom = 1;
};

// The outline of the dashed border: inset by half the stroke, superellipse
// corners of exponent 2.5, and its corner radius after clamping.
[[nodiscard]] double dashedBorderCornerRadius(const QSizeF& size, double radius, double strokeWidth);
[[nodiscard]] QPainterPath dashedBorderPath(const QSizeF& size, double radius, double strokeWidth);

// A dashed outline (dash 8, gap 4) with superellipse corners around a child.
class DashedBorder final : public QWidget {
    Q_OBJECT
public:
    DashedBorder(QWidget* child, double radius, QColor color, double strokeWidth, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QColor m_color;
    double m_stroke;
};

}  // namespace selvo::ui
