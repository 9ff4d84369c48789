#pragma once

// A widget's own painting kept as a picture: painted again only when its
// box, the pixel ratio or its look changed, else copied. The look is one
// number the widget makes of everything it paints from (colours, radii,
// states); what floats over a canvas is repainted with it often, and a copy
// costs little next to filling and stroking rounded paths.

#include <QPainter>
#include <QPaintDevice>
#include <QPixmap>
#include <QWidget>

#include <cstddef>
#include <utility>

namespace selvo::ui {

class CachedPainting final {
public:
    // Draws the kept picture of `area` with `painter`, made again by `draw`
    // (given a painter in the same coordinates, clipped to nothing) when it
    // is out of date.
    template <typename Draw>
    void paint(QPainter& painter, const QRect& area, std::size_t look, Draw&& draw)
    {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        if (m_picture.isNull() || m_area != area || m_ratio != ratio || m_look != look) {
            m_picture = QPixmap(area.size() * ratio);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::transparent);
            QPainter p(&m_picture);
            p.translate(-area.topLeft());
            std::forward<Draw>(draw)(p);
            m_area = area;
            m_ratio = ratio;
            m_look = look;
        }
        painter.drawPixmap(area.topLeft(), m_picture);
    }

    // The whole of `widget`, from its paint event.
    template <typename Draw>
    void paint(QWidget& widget, std::size_t look, Draw&& draw)
    {
        QPainter painter(&widget);
        paint(painter, widget.rect(), look, std::forward<Draw>(draw));
    }

private:
    QPixmap m_picture;
    QRect m_area;
    qreal m_ratio = 0;
    std::size_t m_look = 0;
};

}  // namespace selvo::ui
