#include "selvo_deroruda/src/kit/charts/chart_model.h"

#include <gtest/gtest.h>

#include <array>

namespace selvo::ui::charts {
namespace {

TEST(SparklineGeometry, PlacesPointsBetweenTopAndBaseline)
{
    const std::array<double, 8> values{0, 0, 0, 0, 0, 0, 0, 5};
    const SparklineGeometry g = sparklineGeometry(values, QSizeF(71.11, 40));
    ASSERT_EQ(g.points.size(), 8u);
    EXPECT_TRUE(g.hasValues);
    EXPECT_DOUBLE_EQ(g.points[7].y(), 6.0);  // the largest day touches the top
    EXPECT_DOUBLE_EQ(g.points[7].x(), 71.11 - 2);
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(g.points[std::size_t(i)].y(), 36.0) << i;  // baseline H - 4
    EXPECT_DOUBLE_EQ(g.points[0].x(), 2.0);
    EXPECT_DOUBLE_EQ(g.strokeWidth, 1.25);  // 0.028 × 40 is below the floor
}

TEST(SparklineGeometry, FlatAndTooSmall)
{
    const std::array<double, 8> zeros{};
    const SparklineGeometry flat = sparklineGeometry(zeros, QSizeF(100, 50));
    EXPECT_FALSE(flat.hasValues);
    for (const QPointF& point : flat.points)
        EXPECT_DOUBLE_EQ(point.y(), 46.0);
    EXPECT_DOUBLE_EQ(sparklineGeometry(zeros, QSizeF(200, 100)).strokeWidth, 2.8);
    struct Case { QSizeF size; bool drawn; };
    for (const Case& c : {Case{{4, 40}, false}, Case{{40, 10}, false}, Case{{4.5, 10.5}, true}, Case{{0, 0}, false}})
        EXPECT_EQ(!sparklineGeometry(zeros, c.size).points.empty(), c.drawn) << c.size.width() << "x" << c.size.height();
}

TEST(StackedAxis, MaximumGapAndGrid)
{
    struct Case { double largest, max, grid; };
    for (const Case& c : {Case{10, 11, 3}, Case{1, 2, 1}, Case{0, 3, 1}, Case{0.5, 3, 1}, Case{4, 5, 2}, Case{100, 108, 27}}) {
        EXPECT_DOUBLE_EQ(stackedAxisMax(c.largest), c.max) << c.largest;
        EXPECT_DOUBLE_EQ(gridInterval(stackedAxisMax(c.largest)), c.grid) << c.largest;
    }
    EXPECT_NEAR(stackGap(11), 11.0 / 210, 1e-12);
    EXPECT_DOUBLE_EQ(stackGap(0.1), 0.002);       // floor
    EXPECT_DOUBLE_EQ(stackGap(0), 0.01);
}

TEST(StackSegments, SharesTheTotalLessTheGaps)
{
    const std::array<std::int64_t, 3> doneAndOther{3, 0, 1};
    const auto two = stackSegmentsWithGaps(doneAndOther, stackGap(11));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].part, 0);
    EXPECT_DOUBLE_EQ(two[0].from, 0);
    EXPECT_NEAR(two[0].to, 2.961, 1e-3);
    EXPECT_EQ(two[1].part, 2);
    EXPECT_NEAR(two[1].from, 3.013, 1e-3);
    EXPECT_DOUBLE_EQ(two[1].to, 4);

    const std::array<std::int64_t, 3> onlyCancelled{0, 6, 0};
    const auto one = stackSegmentsWithGaps(onlyCancelled, 0.5);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].part, 1);
    EXPECT_DOUBLE_EQ(one[0].to, 6);

    // A gap larger than 35 % of the bar is cut to it.
    const std::array<std::int64_t, 3> small{1, 1, 0};
    const auto capped = stackSegmentsWithGaps(small, 5);
    EXPECT_NEAR(capped[1].from - capped[0].to, 0.7, 1e-12);
    EXPECT_DOUBLE_EQ(capped[1].to, 2);

    const std::array<std::int64_t, 3> none{0, 0, 0};
    EXPECT_TRUE(stackSegmentsWithGaps(none, 0.1).empty());
}

TEST(Tooltip, StaysInsideTheChart)
{
    const QRectF bounds(0, 0, 300, 200);
    EXPECT_EQ(placeTooltip({150, 100}, {100, 40}, bounds), QRectF(100, 54, 100, 40));
    EXPECT_EQ(placeTooltip({10, 100}, {100, 40}, bounds).left(), 0);
    EXPECT_EQ(placeTooltip({295, 100}, {100, 40}, bounds).right(), 300);
    EXPECT_EQ(placeTooltip({150, 20}, {100, 40}, bounds).top(), 26);  // no room above: below
}

}  // namespace
}  // namespace selvo::ui::charts
