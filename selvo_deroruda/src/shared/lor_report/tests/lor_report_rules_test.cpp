#include "selvo_deroruda/src/kit/charts/stacked_bar_chart.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

LiteOrdersReport reportOf(std::vector<LiteOrdersReportRow> rows, std::int64_t total = 0, std::string lastItemDate = {})
{
    LiteOrdersReport report;
    report.totalOrders = total;
    report.lastItemDate = std::move(lastItemDate);
    report.data = List<LiteOrdersReportRow>(std::move(rows));
    return report;
}

TEST(LorFigures, FirstEightRowsForDaysEveryRowForSums)
{
    std::vector<LiteOrdersReportRow> rows(10, LiteOrdersReportRow{1, 1, 1});
    rows[9] = {50, 0, 0};
    const LiteOrdersReport ten = reportOf(rows);
    const auto totals = lorDayTotals(&ten);
    EXPECT_EQ(totals[7], 3);
    EXPECT_EQ(lorPeakText(ten), QStringLiteral("3"));
    EXPECT_EQ(lorColumnSums(ten), (std::array<std::int64_t, 3>{59, 9, 9}));

    const LiteOrdersReport three = reportOf({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
    EXPECT_EQ(lorDayTotals(&three), (std::array<std::int64_t, 8>{1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lorDayTotals(nullptr), (std::array<std::int64_t, 8>{}));

    // Counts at the 64-bit edge are held there, not wrapped below zero.
    const LiteOrdersReport edge = reportOf({{INT64_MAX, 1, 1}, {1, INT64_MAX, 0}});
    EXPECT_EQ(lorDayTotals(&edge)[0], INT64_MAX);
    EXPECT_EQ(lorColumnSums(edge), (std::array<std::int64_t, 3>{INT64_MAX, INT64_MAX, 1}));
    EXPECT_TRUE(lorHasAnyOrders(edge));

    struct Case { LiteOrdersReport report; bool hasOrders; const char* peak; };
    const Case cases[] = {
        {reportOf(std::vector<LiteOrdersReportRow>(8)), false, "—"},
        {reportOf(std::vector<LiteOrdersReportRow>(8), 12), true, "—"},
        {reportOf({}), false, "—"},
        {three, true, "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lorHasAnyOrders(c.report), c.hasOrders);
        EXPECT_EQ(lorPeakText(c.report), QString::fromUtf8(c.peak));
    }
}

TEST(LorDayLabels, WindowFromTheLastItemDate)
{
    struct Case { const char* lastItemDate; const char* day0; const char* day6; };
    const Case cases[] = {
        {"2025-03-10", "3/3", "3/9"},
        {"2025-03-10T00:00:00.000", "3/3", "3/9"},
        {"2025-03-10T23:30:00.000-02:00", "3/4", "3/10"},  // its UTC date is the 11th
        {"2025-03-10T01:00:00Z", "3/3", "3/9"},
        {"yesterday", "1", "7"},
        {"", "1", "7"},
    };
    for (const Case& c : cases) {
        const auto labels = lorDayLabels(reportOf({}, 0, c.lastItemDate), QStringLiteral("Today"));
        EXPECT_EQ(labels[0], QString::fromUtf8(c.day0)) << c.lastItemDate;
        EXPECT_EQ(labels[6], QString::fromUtf8(c.day6)) << c.lastItemDate;
        EXPECT_EQ(labels[7], QStringLiteral("Today"));
    }
    EXPECT_EQ(monthDayText(QDate(2025, 3, 3), "fr"), QStringLiteral("03/03"));
}

TEST(LorUpdateTime, RelativeUnchangedOrDash)
{
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);
    const i18n::Translations& en = selvo::testing::textsIn(i18n::AppLocale::en);
    EXPECT_EQ(lorUpdateTimeText(QString(), now, en), QStringLiteral("—"));
    EXPECT_EQ(lorUpdateTimeText(QStringLiteral("soon"), now, en), QStringLiteral("soon"));
    EXPECT_EQ(lorUpdateTimeText(QStringLiteral("2025-03-10T09:00:00Z"), now, en), en.g().ago().hours(3, 3));
    EXPECT_EQ(lorUpdateTimeText(QStringLiteral("2025-03-10T11:59:30Z"), now, en), en.g().ago().seconds(30, 30));
    const i18n::Translations& ar = selvo::testing::textsIn(i18n::AppLocale::ar);
    EXPECT_EQ(lorUpdateTimeText(QStringLiteral("2025-03-08T12:00:00Z"), now, ar), ar.g().ago().days(2, 2));
}

TEST(LorStackedBars, AxisSegmentsAndTooltips)
{
    std::vector<LiteOrdersReportRow> rows(8);
    rows[2] = {3, 0, 1};
    rows[7] = {10, 0, 0};
    const LiteOrdersReport report = reportOf(rows, 14);
    std::array<QString, 8> labels;
    labels.fill(QStringLiteral("d"));
    const auto labelledIn = [](i18n::AppLocale locale) {
        return [&g = selvo::testing::textsIn(locale).g()](const QString& label, const QString& value) {
            return g.labelled(label, value);
        };
    };
    const auto data = lorStackedBars(report, labels,
                                     {.total = QStringLiteral("Total: {count}"), .completed = QStringLiteral("Completed"),
                                      .cancelled = QStringLiteral("Cancelled"), .other = QStringLiteral("Other"),
                                      .labelled = labelledIn(i18n::AppLocale::en)},
                                     {.barFill = Qt::gray, .grid = Qt::black});
    EXPECT_DOUBLE_EQ(data.maxY, 11);
    EXPECT_DOUBLE_EQ(data.gridInterval, 3);
    ASSERT_EQ(data.bars.size(), 8u);
    EXPECT_EQ(data.bars[0].total, 0);
    EXPECT_TRUE(data.bars[0].segments.empty());
    ASSERT_EQ(data.bars[2].segments.size(), 2u);
    EXPECT_NEAR(data.bars[2].segments[0].to, 2.961, 1e-3);
    EXPECT_EQ(data.bars[2].segments[1].label, QStringLiteral("1"));
    EXPECT_EQ(*data.bars[2].tooltip, QStringLiteral("Total: 4\nCompleted: 3 · Cancelled: 0 · Other: 1\nd"));
    // Each count after its label as the language writes it.
    const auto french = lorStackedBars(report, labels,
                                       {.total = QStringLiteral("Total : {count}"), .completed = QStringLiteral("Terminées"),
                                        .cancelled = QStringLiteral("Annulées"), .other = QStringLiteral("Autres"),
                                        .labelled = labelledIn(i18n::AppLocale::fr)},
                                       {});
    EXPECT_EQ(*french.bars[2].tooltip,
              QStringLiteral("Total : 4\nTerminées\u202f: 3 · Annulées\u202f: 0 · Autres\u202f: 1\nd"));
    EXPECT_EQ(data.bars[7].segments[0].color.alphaF(), 0.6f);  // the last day is fainter
    EXPECT_NEAR(data.bars[7].fill.alphaF(), 0.24, 0.01);
    // A day without a row in the report shows no tooltip.
    const auto short_ = lorStackedBars(reportOf({{1, 0, 0}}), labels, {.labelled = labelledIn(i18n::AppLocale::ar)}, {});
    EXPECT_TRUE(short_.bars[0].tooltip.has_value());
    EXPECT_FALSE(short_.bars[1].tooltip.has_value());
    EXPECT_DOUBLE_EQ(short_.maxY, 2);
    EXPECT_DOUBLE_EQ(short_.gridInterval, 1);
}

}  // namespace
}  // namespace selvo::ui
