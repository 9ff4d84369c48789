#include "selvo_deroruda/src/catalogue/products/model_tile.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace selvo::ui {

QRectF modelTileContentRect(const QRectF& rect)
{
    return rect.adjusted(8, 8, -8, -8);
}

QRectF paintModelTile(QPainter& painter, const QRectF& rect, const ModelTileState& state, const Theme& theme)
{
    const QPainterPath shape = roundedRect(rect, 19);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (state.selected)
        painter.fillPath(shape, withOpacity(theme.colors.surface, state.oddRow ? 0.2 : 0.1));
    else if (state.oddRow)
        painter.fillPath(shape, withOpacity(QColor(Qt::gray), 0.1));
    if (state.selected) {
        // The surface tint alone hardly shows on the page: a primary edge marks the row.
        painter.setPen(QPen(withOpacity(theme.colors.primary, 0.35), 1));
        painter.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 19));
    }
    if (state.hovered)
        painter.fillPath(shape, withOpacity(theme.colors.primary, 0.1));
    if (state.pressed && !state.oddRow)
        painter.fillPath(shape, withOpacity(theme.colors.primary, 0.08));
    painter.restore();
    return modelTileContentRect(rect);
}

}  // namespace selvo::ui
