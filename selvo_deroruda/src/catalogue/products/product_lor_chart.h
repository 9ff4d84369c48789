#pragma once

#include "selvo/orders/lite_orders_report.h"

#include <QRectF>

class QPainter;
class QWidget;

namespace selvo::ui {

// The small 8-day orders chart of a product row: the store card's bars on a
// tinted frame with corners of 4 (placeholder bars without a report). A seam
// until the analytics screens bring their own chart and its panel.
void paintProductLorChart(QPainter& painter, const QRectF& rect, const LiteOrdersReport* report, const QWidget* context);

// Its size in a row: 32 high, 16:9.
inline constexpr double kProductLorChartHeight = 32;
inline constexpr double kProductLorChartWidth = 32.0 * 16 / 9;

}  // namespace selvo::ui
