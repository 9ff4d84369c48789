#pragma once

#include <QRectF>

class QPainter;

namespace selvo::ui {

struct Theme;

// How one generic list row stands: selected, odd, under the pointer, pressed.
struct ModelTileState {
    bool selected = false;
    bool oddRow = false;
    bool hovered = false;
    bool pressed = false;
};

// The generic tappable row (products table, order cards, shipping rates):
// corners of 19, the selected or alternate-row fill, the hover and press
// tints. Returns the content rectangle, 8 in from every edge.
QRectF paintModelTile(QPainter& painter, const QRectF& rect, const ModelTileState& state, const Theme& theme);
[[nodiscard]] QRectF modelTileContentRect(const QRectF& rect);

}  // namespace selvo::ui
