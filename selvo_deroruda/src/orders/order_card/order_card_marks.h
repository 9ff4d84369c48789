#pragma once

#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace selvo::ui {

struct Glyph;

// Paints the order's mark at the start of the status button: a courier's
// picture as a silhouette in `color` (source-in over the picture) or its text,
// or the glyph of the custom status or of the order's status.
void paintOrderCardMark(QPainter& painter, const QRectF& rect, const OrderCardMark& mark, OrderStatus status,
                        const QColor& color);
// The glyph of a standard status (status button, status menu).
[[nodiscard]] Glyph orderStatusGlyph(OrderStatus status);
// A picture of the resources (SVG or bitmap) as a silhouette in `color`.
void paintSilhouette(QPainter& painter, const QRectF& rect, const QString& resource, const QColor& color);
// The mark of a built-in tag ("#meta", "#instagram", "#tiktok", "#direct"), or
// empty for tags shown as a dot and their name.
[[nodiscard]] QString builtInTagMark(const std::string& name);

}  // namespace selvo::ui
