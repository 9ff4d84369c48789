// The 8-day charts over 500 reports: the chart model (day totals, sparkline
// geometry, the panel's stacked bars) and one sparkline painted per report.
#include "selvo_deroruda/src/kit/charts/chart_model.h"
#include "selvo_deroruda/src/kit/charts/stacked_bar_chart.h"
#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace {

std::vector<selvo::LiteOrdersReport> makeReports()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 40);
    std::vector<selvo::LiteOrdersReport> reports(500);
    for (auto& report : reports) {
        std::vector<selvo::LiteOrdersReportRow> rows;
        for (int day = 0; day < 8; ++day)
            rows.push_back({count(random), count(random) / 4, count(random) / 2});
        report.data = selvo::List<selvo::LiteOrdersReportRow>(std::move(rows));
        report.totalOrders = 100;
        report.lastItemDate = "2026-12-15";
    }
    return reports;
}

void BM_LorChartModel(benchmark::State& state)
{
    const auto reports = makeReports();
    for (auto _ : state) {
        for (const auto& report : reports) {
            const auto values = selvo::ui::lorDayValues(&report);
            auto geometry = selvo::ui::charts::sparklineGeometry(values, QSizeF(71.11, 40));
            benchmark::DoNotOptimize(geometry);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(reports.size()));
}
BENCHMARK(BM_LorChartModel);

void BM_LorStackedBarsModel(benchmark::State& state)
{
    const auto reports = makeReports();
    std::array<QString, 8> labels;
    labels.fill(QStringLiteral("3/10"));
    for (auto _ : state) {
        for (const auto& report : reports) {
            auto data = selvo::ui::lorStackedBars(report, labels, {}, {});
            benchmark::DoNotOptimize(data);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(reports.size()));
}
BENCHMARK(BM_LorStackedBarsModel);

void BM_LorSparklinePaint(benchmark::State& state)
{
    const auto reports = makeReports();
    QImage canvas(72, 40, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        for (const auto& report : reports)
            selvo::ui::paintLorChart(painter, QRectF(0, 0, 71.11, 40), &report, Qt::black);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(reports.size()));
}
BENCHMARK(BM_LorSparklinePaint);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
