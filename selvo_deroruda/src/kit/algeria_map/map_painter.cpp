#include "selvo_deroruda/src/kit/algeria_map/map_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace selvo::ui {

namespace {

// A blurred shadow drawn as a few widening, fading outlines around the fill.
void paintStateShadow(QPainter& painter, const QPolygonF& ring, const StateShadow& shadow, double scale)
{
    painter.save();
    painter.translate(shadow.offset);
    const double sigma = shadow.blurRadius / scale;
    QColor color = shadow.color;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(ring);
    if (sigma > 0) {
        painter.setBrush(Qt::NoBrush);
        for (int step = 1; step <= 3; ++step) {
            color.setAlphaF(shadow.color.alphaF() * (4 - step) / 8.0);
            painter.setPen(QPen(color, 2 * sigma * step / 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolygon(ring);
        }
    }
    painter.restore();
}

}  // namespace

void paintMapStates(QPainter& painter, const MapScene& scene, const StyleLookup& style)
{
    if (!scene.states || !scene.projected)
        return;
    const double scale = scene.transform.scale();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(scene.transform.m, true);
    for (std::size_t i = 0; i < scene.states->size(); ++i) {
        const AlgeriaStateModel& state = (*scene.states)[i];
        const bool hovered = scene.hovered && *scene.hovered == state;
        const bool selected = scene.selected && *scene.selected == state;
        const StateStyle look = style(state, hovered, selected);
        const QPen pen(look.borderColor, look.borderWidth / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        for (const QPolygonF& ring : (*scene.projected)[i].rings) {
            if (ring.isEmpty())
                continue;
            if (look.shadow)
                paintStateShadow(painter, ring, *look.shadow, scale);
            painter.setPen(Qt::NoPen);
            painter.setBrush(look.fillColor);
            painter.drawPolygon(ring);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(ring);
        }
    }
    painter.restore();
}

int paintMapLabels(QPainter& painter, const MapScene& scene, double labelMinScale)
{
    if (!scene.states || !scene.projected || scene.transform.scale() < labelMinScale)
        return 0;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    QTextOption option(Qt::AlignRight | Qt::AlignVCenter);
    option.setTextDirection(Qt::RightToLeft);
    int drawn = 0;
    for (std::size_t i = 0; i < scene.states->size(); ++i) {
        const AlgeriaStateModel& state = (*scene.states)[i];
        const QString text = labelTextOf(state.properties);
        if (text.isEmpty())
            continue;
        const QRectF viewBounds = scene.transform.m.mapRect((*scene.projected)[i].bounds);
        if (!(*scene.projected)[i].hasPoints || !labelFitsIn(viewBounds, text))
            continue;
        const QPointF anchor = scene.transform.map(stateCentroid(state, scene.mapSize, scene.bounds));
        const double estimatedWidth = text.size() * kLabelCharWidth;
        const QRectF textBox(anchor.x() - estimatedWidth / 2 + 4, anchor.y() - 6 + 2,
                             metrics.horizontalAdvance(text) + 1, metrics.height());
        // The two soft black shadows, at (0, 0) and (0, 1).
        painter.setPen(QColor(0, 0, 0, 220));
        for (const QPointF shift : {QPointF(0, 0), QPointF(0, 1)})
            painter.drawText(textBox.translated(shift), text, option);
        painter.setPen(Qt::white);
        painter.drawText(textBox, text, option);
        ++drawn;
    }
    painter.restore();
    return drawn;
}

}  // namespace selvo::ui
