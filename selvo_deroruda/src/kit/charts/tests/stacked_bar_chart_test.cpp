#include "selvo_deroruda/src/kit/charts/stacked_bar_chart.h"

#include <QTest>

#include <gtest/gtest.h>

namespace selvo::ui::charts {
namespace {

StackedBarChartData threeBars()
{
    StackedBarChartData data;
    data.maxY = 11;
    data.gridInterval = 3;
    for (int i = 0; i < 3; ++i) {
        StackedBar bar;
        bar.total = i == 1 ? 0 : 4 + i;
        bar.segments.push_back({.from = 0, .to = bar.total, .color = Qt::green, .label = QString::number(bar.total)});
        bar.tooltip = QStringLiteral("Total: %1").arg(bar.total);
        bar.axisLabel = QString::number(i + 1);
        data.bars.push_back(bar);
    }
    return data;
}

TEST(StackedBarChart, HitsBarsWithinTheirTouchAreaOnly)
{
    StackedBarChart chart;
    chart.resize(322, 250);
    chart.setData(threeBars());
    const QRectF first = chart.barRect(0);
    EXPECT_DOUBLE_EQ(first.width(), 37);
    EXPECT_EQ(chart.barAt(first.center()), 0u);
    EXPECT_EQ(chart.barAt(first.topLeft() + QPointF(-3.5, -3.5)), 0u);
    EXPECT_FALSE(chart.barAt(first.topLeft() + QPointF(-5, 10)).has_value());
    EXPECT_FALSE(chart.barAt(QPointF(chart.barRect(1).center().x(), chart.plotRect().bottom() - 1)).has_value());

    QTest::mousePress(&chart, Qt::LeftButton, {}, chart.barRect(2).center().toPoint());
    EXPECT_EQ(chart.tooltipBar(), 2u);
    chart.showTooltipFor(std::nullopt);
    EXPECT_FALSE(chart.tooltipBar().has_value());
    // A bar without a tooltip shows none.
    StackedBarChartData data = threeBars();
    data.bars[0].tooltip.reset();
    chart.setData(data);
    chart.showTooltipFor(0);
    EXPECT_FALSE(chart.tooltipBar().has_value());
}

}  // namespace
}  // namespace selvo::ui::charts
