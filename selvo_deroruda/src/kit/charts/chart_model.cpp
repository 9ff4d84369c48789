#include "selvo_deroruda/src/kit/charts/chart_model.h"

#include <algorithm>
#include <cmath>

namespace selvo::ui::charts {

SparklineGeometry sparklineGeometry(std::span<const double> values, QSizeF size)
{
    SparklineGeometry geometry;
    const double w = size.width() - 4;
    const double h = size.height() - 6 - 4;
    geometry.baseline = size.height() - 4;
    geometry.strokeWidth = std::max(1.25, 0.028 * std::min(size.width(), size.height()));
    double largest = 0;
    for (const double value : values)
        largest = std::max(largest, value);
    geometry.hasValues = largest > 0;
    if (w <= 0 || h <= 0 || values.empty())
        return geometry;
    const double scale = std::max(largest, 1.0);
    const double steps = values.size() > 1 ? double(values.size() - 1) : 1.0;
    geometry.points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        geometry.points.emplace_back(double(i) * w / steps + 2, 6 + h - values[i] / scale * h);
    return geometry;
}

std::vector<StackSegment> stackSegmentsWithGaps(std::span<const std::int64_t> counts, double gap)
{
    std::vector<StackSegment> segments;
    double total = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0) {
            segments.push_back({.count = counts[i], .part = int(i)});
            total += double(counts[i]);
        }
    }
    const std::size_t n = segments.size();
    if (n == 0)
        return segments;
    if (n == 1) {
        segments.front().to = total;
        return segments;
    }
    const double totalGap = std::min(gap * double(n - 1), 0.35 * total);
    const double each = totalGap / double(n - 1);
    const double share = total - totalGap;
    double y = 0;
    for (std::size_t i = 0; i < n; ++i) {
        segments[i].from = y;
        y += share * double(segments[i].count) / total;
        segments[i].to = i + 1 == n ? total : y;
        y += each;
    }
    return segments;
}

double stackedAxisMax(double largest)
{
    return largest >= 1 ? std::ceil(largest * 1.08) : 3.0;
}

double stackGap(double axisMax)
{
    if (axisMax <= 0)
        return 0.01;
    return std::clamp(axisMax / 210.0, 0.002, std::max(0.002, 0.12 * axisMax));
}

double gridInterval(double axisMax)
{
    return axisMax <= 4 ? 1.0 : std::ceil(axisMax / 4.0);
}

QRectF placeTooltip(QPointF anchor, QSizeF size, const QRectF& bounds)
{
    QRectF box(anchor.x() - size.width() / 2, anchor.y() - size.height() - 6, size.width(), size.height());
    if (box.top() < bounds.top())
        box.moveTop(anchor.y() + 6);
    box.moveLeft(std::clamp(box.left(), bounds.left(), std::max(bounds.left(), bounds.right() - box.width())));
    box.moveTop(std::clamp(box.top(), bounds.top(), std::max(bounds.top(), bounds.bottom() - box.height())));
    return box;
}

}  // namespace selvo::ui::charts
