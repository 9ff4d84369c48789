// The gapped pie's geometry and touches, and the line chart's value axis and
// tooltips.
#include "selvo_deroruda/src/charts/line_chart.h"
#include "selvo_deroruda/src/charts/pie_chart.h"

#include <gtest/gtest.h>

namespace selvo::ui::charts {
namespace {

TEST(PieChart, SlicesAndTheSectionUnderAPoint)
{
    const QPointF c(100, 100);
    const std::vector<PieSection> sections{{.value = 25, .radius = 50}, {.value = 0}, {.value = 75, .radius = 40}};
    const auto slices = pieSlices(sections, c, 70, 3);
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_DOUBLE_EQ(slices[0].spanDegrees, 90);
    EXPECT_DOUBLE_EQ(slices[1].spanDegrees, 0);  // nothing: no angle
    EXPECT_DOUBLE_EQ(slices[2].startDegrees, 90);
    EXPECT_DOUBLE_EQ(slices[0].outer, 120);
    // The badge stands three quarters out from the hole, mid-angle.
    EXPECT_NEAR(slices[0].badgeCentre.x() - c.x(), 107.5 * std::sqrt(0.5), 1e-9);
    struct Case {
        QPointF point;
        int section;
    } cases[] = {
        {{100 + 80, 100 - 10}, 0},  // just right of the top, in the ring: first quarter
        {{100 - 90, 100}, 2},       // left: the rest
        {{100, 100}, -1},           // the hole
        {{100 + 115, 100 + 5}, -1},  // beyond the narrow section's 110
    };
    for (const auto& k : cases)
        EXPECT_EQ(pieSectionAt(slices, c, k.point), k.section)
            << k.point.x() << "," << k.point.y();
}

TEST(LineChart, ValueAxisAndTooltips)
{
    struct Case {
        double range, step;
    } steps[] = {{0, 1}, {5, 1}, {10, 2}, {12, 2.5}, {100, 20}, {1200, 250}};
    for (const auto& k : steps)
        EXPECT_DOUBLE_EQ(niceInterval(k.range), k.step) << k.range;
    EXPECT_EQ(valueBounds({{.points = {{0, 3}, {1, 11}}}}), (std::pair<double, double>{0, 12.5}));

    LineChart chart;
    chart.resize(400, 250);
    LineChartData data;
    data.series = {{.points = {{0, 1}, {1, 2}, {2, 3}}}, {.points = {{0, 5}, {1, 6}, {2, 7}}}};
    data.tooltip = [](int s, int p) { return LineTooltipLine{QString::number(s * 10 + p), Qt::black}; };
    chart.setData(data);
    chart.touchAt(QPointF(390, 100));  // nearest the last position
    ASSERT_EQ(chart.touchedPoint(), 2);
    const auto lines = chart.tooltipLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "12");
    chart.touchAt(QPointF(-5, -5));  // off the plot
    EXPECT_FALSE(chart.touchedPoint());
}

}  // namespace
}  // namespace selvo::ui::charts
