// The gapped pie's geometry and touches, and the line chart's value axis and
// tooltips.
#include "selvo_deroruda/src/kit/charts/line_chart.h"
#include "selvo_deroruda/src/kit/charts/pie_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST(PieChart, BadgesOfSmallNeighboursDoNotOverlap)
{
    PieChart chart;
    chart.resize(420, 250);
    chart.setCentreSpace(70);
    const std::pair<double, const char*> shares[] = {
        {4, "(4) 4% cancelled"}, {5, "(5) 5% draft"}, {6, "(6) 6% returned"}, {85, "(85) 85% delivered"}};
    std::vector<PieSection> sections;
    for (const auto& [share, text] : shares)
        sections.push_back({.value = share, .color = Qt::blue, .radius = 40, .badge = QString::fromLatin1(text)});
    chart.setSections(sections);
    const auto boxes = chart.badgeRects();
    ASSERT_EQ(boxes.size(), 4u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(boxes[i].isEmpty());
        EXPECT_TRUE(QRectF(chart.rect()).contains(boxes[i])) << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " meets " << j;
    }
    // The wide slice's badge keeps its place.
    const auto slices = pieSlices(chart.sections(), QRectF(chart.rect()).center(), 70, 3);
    EXPECT_EQ(boxes[3].center(), slices[3].badgeCentre);

    // Badges with room stay centred; sections without one get no box.
    const auto apart = pieBadgeRects(slices, {QSizeF(20, 10), QSizeF(), QSizeF(20, 10), QSizeF(20, 10)},
                                     QRectF(chart.rect()));
    EXPECT_TRUE(apart[1].isEmpty());
    for (const std::size_t i : {0u, 2u, 3u})
        EXPECT_EQ(apart[i].center(), slices[i].badgeCentre) << i;
}

// The store overview's seven statuses: the small slices at the top crowd one
// another, and none may be pushed over the centre's label.
TEST(PieChart, BadgesKeepOutOfTheCentre)
{
    PieChart chart;
    chart.resize(460, 250);
    chart.setCentreSpace(70);
    const std::pair<double, const char*> shares[] = {
        {4, "(4) 4% draft"},          {11, "(11) 13% pending"},       {7, "(7) 8% review"},
        {23, "(23) 28% accepted"},    {19, "(19) 23% processing"},    {13, "(13) 15% completed"},
        {5, "(5) 6% cancelled"}};
    std::vector<PieSection> sections;
    for (const auto& [share, text] : shares)
        sections.push_back({.value = share, .color = Qt::blue, .radius = share == 4 ? 50.0 : 40.0,
                            .badge = QString::fromLatin1(text)});
    chart.setSections(sections);
    const auto boxes = chart.badgeRects();
    const QPointF centre = QRectF(chart.rect()).center();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QPointF nearest(std::clamp(centre.x(), boxes[i].left(), boxes[i].right()),
                              std::clamp(centre.y(), boxes[i].top(), boxes[i].bottom()));
        EXPECT_GE(std::hypot(nearest.x() - centre.x(), nearest.y() - centre.y()), 70.0) << shares[i].second;
        EXPECT_TRUE(QRectF(chart.rect()).contains(boxes[i])) << shares[i].second;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << shares[i].second << " meets " << shares[j].second;
    }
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

TEST(LineChart, DayLabelsThinOutRatherThanOverlap)
{
    // A month of days, as the analytics' charts label them.
    LineChartData data;
    for (int d = 0; d < 31; ++d)
        data.series.resize(1), data.series[0].points.emplace_back(d, d % 7);
    data.bottomInterval = 1;
    data.bottomLabels = [] {
        return [](double v) -> std::optional<QString> { return QStringLiteral("%1/12").arg(int(v) + 1, 2, 10, QLatin1Char('0')); };
    };
    struct Case {
        int width;
        std::size_t fewest, most;
    } cases[] = {{1400, 31, 31}, {600, 8, 16}, {300, 4, 8}, {120, 1, 3}};
    for (const auto& c : cases) {
        LineChart chart;
        chart.resize(c.width, 250);
        chart.setData(data);
        const auto rects = chart.bottomLabelRects();
        EXPECT_GE(rects.size(), c.fewest) << c.width;
        EXPECT_LE(rects.size(), c.most) << c.width;
        for (std::size_t i = 1; i < rects.size(); ++i)
            EXPECT_LT(rects[i - 1].right(), rects[i].left()) << c.width << " at " << i;
        for (const QRectF& r : rects)
            EXPECT_TRUE(QRectF(chart.rect()).contains(r)) << c.width;
        ASSERT_FALSE(rects.empty());
        EXPECT_LT(rects.front().left(), 40) << c.width;  // the first day always shows
    }
}

}  // namespace
}  // namespace selvo::ui::charts
