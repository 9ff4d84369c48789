#pragma once

#include <QColor>
#include <QRectF>

#include <span>

class QPainter;

namespace selvo::ui::charts {

// How a sparkline looks besides its values.
enum class SparklineLook {
    values,       // the values (a flat, fainter line when none is above 0)
    unavailable,  // no figures could be read: a dashed mid line, no fill
};

// A small area chart: the line through the values over a gradient fill fading
// to the bottom, oldest value at the left in both directions. Two paths, no text.
void paintSparkline(QPainter& painter, const QRectF& box, std::span<const double> values, const QColor& line,
                    SparklineLook look = SparklineLook::values);

}  // namespace selvo::ui::charts
