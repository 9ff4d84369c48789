#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <span>
#include <vector>

namespace selvo::ui::charts {

// A sparkline of n values in a box: 2 units of side margin, 6 on top and 4 at
// the bottom; the largest value touches the top, zero lies on the baseline.
struct SparklineGeometry final {
    std::vector<QPointF> points;  // empty: the box is too small to draw in
    double baseline = 0;
    double strokeWidth = 0;
    bool hasValues = false;  // some value above 0
};
[[nodiscard]] SparklineGeometry sparklineGeometry(std::span<const double> values, QSizeF size);

// One part of a stacked bar, in axis units.
struct StackSegment final {
    double from = 0;
    double to = 0;
    std::int64_t count = 0;
    int part = 0;  // index of the count it stands for
};

// The parts above 0 stacked from the bottom; with two or more, they share the
// total less min(gap × (n − 1), 0.35 × total), a gap after each but the last.
[[nodiscard]] std::vector<StackSegment> stackSegmentsWithGaps(std::span<const std::int64_t> counts, double gap);

// The value axis of a stacked-bar chart whose largest bar is `largest`:
// ceil(largest × 1.08), or 3 below 1.
[[nodiscard]] double stackedAxisMax(double largest);
// The gap between segments: max / 210 within [0.002, 0.12 × max]; 0.01 for max ≤ 0.
[[nodiscard]] double stackGap(double axisMax);
// Grid lines (and value labels): every 1 up to 4, else every ceil(max / 4).
[[nodiscard]] double gridInterval(double axisMax);

// Where a tooltip of `size` goes: centred above `anchor`, below it when there
// is no room above, kept inside `bounds` both ways.
[[nodiscard]] QRectF placeTooltip(QPointF anchor, QSizeF size, const QRectF& bounds);

}  // namespace selvo::ui::charts
