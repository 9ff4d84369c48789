// The figures behind the analytics screens: date presets and the cards'
// filter, chips, shares and badges, number and date texts, axis labels, map
// shading, the leaderboard answer and the report's playback.
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <limits>

namespace selvo::ui::analytics {
namespace {

const i18n::Translations& texts(i18n::AppLocale locale)
{
    static i18n::TranslationRoots roots;
    return *selvo::testing::runTask(roots.load(locale));
}

const DateTime kRulesNow = DateTime::local(2025, 3, 15, 14, 30, 12, 250, 125);

std::string text(const DateTime& d)
{
    return d.toText();
}

TEST(AnalyticsDates, PresetsOfTheAnalyticsScreen)
{
    struct Case {
        AnalyticsDateFilter filter;
        const char* start;
        const char* end;
    } cases[] = {
        {AnalyticsDateFilter::today, "2025-03-15 00:00:00.000", "2025-03-15 23:59:59.000"},
        {AnalyticsDateFilter::yesterday, "2025-03-14 00:00:00.000", "2025-03-14 23:59:59.000"},
        {AnalyticsDateFilter::lastWeek, "2025-03-08 14:30:12.250125", "2025-03-15 14:30:12.250125"},
        {AnalyticsDateFilter::lastMonth, "2025-02-13 14:30:12.250125", "2025-03-15 14:30:12.250125"},
        {AnalyticsDateFilter::custom, "2025-02-13 14:30:12.250125", "2025-03-15 14:30:12.250125"},
    };
    for (const auto& c : cases) {
        const DateRange range = analyticsDateRange(c.filter, kRulesNow);
        EXPECT_EQ(text(range.start), c.start) << analyticsDateFilterName(c.filter).toStdString();
        EXPECT_EQ(text(range.end), c.end) << analyticsDateFilterName(c.filter).toStdString();
    }
}

TEST(AnalyticsDates, OverviewPeriodsAndPickedDays)
{
    struct Case {
        OverviewPeriod period;
        const char* start;
        const char* end;
    } cases[] = {
        {OverviewPeriod::today, "2025-03-15 00:00:00.000", "2025-03-15 14:30:12.250125"},
        {OverviewPeriod::yesterday, "2025-03-14 00:00:00.000", "2025-03-15 00:00:00.000"},
        {OverviewPeriod::lastWeek, "2025-03-08 00:00:00.000", "2025-03-15 14:30:12.250125"},
        {OverviewPeriod::lastMonth, "2025-02-13 00:00:00.000", "2025-03-15 14:30:12.250125"},
    };
    for (const auto& c : cases) {
        const DateRange range = overviewPeriodRange(c.period, kRulesNow);
        EXPECT_EQ(text(range.start), c.start);
        EXPECT_EQ(text(range.end), c.end);
    }
    // A picked range covers its whole last day.
    const DateRange picked = pickedRange(QDate(2025, 3, 4), QDate(2025, 3, 18));
    EXPECT_EQ(text(picked.start), "2025-03-04 00:00:00.000");
    EXPECT_EQ(text(picked.end), "2025-03-18 23:59:59.999");
    // An end picked before the start: the same days, not a range ending before it starts.
    const DateRange reversed = pickedRange(QDate(2025, 3, 18), QDate(2025, 3, 4));
    EXPECT_EQ(reversed, picked);
}

AppliedFilter period(AnalyticsDateFilter f)
{
    return {.key = QStringLiteral("date_") + analyticsDateFilterName(f), .type = FilterType::dateRange,
            .label = analyticsDateFilterLabel(f, texts(i18n::AppLocale::ar)), .value = f};
}
AppliedFilter status(const char* name)
{
    return {.key = QStringLiteral("status_") + QLatin1String(name), .type = FilterType::status,
            .value = QString::fromLatin1(name)};
}

TEST(AnalyticsFilter, FromChips)
{
    EXPECT_EQ(OrderAnalyticsFilter::fromAppliedFilters({}, {}, {}, kRulesNow), OrderAnalyticsFilter{});

    // A custom chip without dates is the last 30 days; with dates, the dates.
    const auto custom = OrderAnalyticsFilter::fromAppliedFilters({period(AnalyticsDateFilter::custom)}, {}, {}, kRulesNow);
    EXPECT_EQ(text(*custom.from), "2025-02-13 14:30:12.250125");
    const DateRange picked = pickedRange(QDate(2025, 3, 4), QDate(2025, 3, 18));
    const auto withDates =
        OrderAnalyticsFilter::fromAppliedFilters({period(AnalyticsDateFilter::custom)}, picked.start, picked.end, kRulesNow);
    EXPECT_EQ(withDates.to, picked.end);

    // Day presets are stable within a day; relative ones move.
    const auto later = kRulesNow.addMicroseconds(1000);
    EXPECT_EQ(OrderAnalyticsFilter::fromAppliedFilters({period(AnalyticsDateFilter::today)}, {}, {}, kRulesNow),
              OrderAnalyticsFilter::fromAppliedFilters({period(AnalyticsDateFilter::today)}, {}, {}, later));
    EXPECT_NE(OrderAnalyticsFilter::fromAppliedFilters({period(AnalyticsDateFilter::lastWeek)}, {}, {}, kRulesNow),
              OrderAnalyticsFilter::fromAppliedFilters({period(AnalyticsDateFilter::lastWeek)}, {}, {}, later));

    // The last chip of a kind wins; a product chip may hold its id as text.
    const auto chips = OrderAnalyticsFilter::fromAppliedFilters(
        {status("pending"), status("completed"),
         {.key = "product_p1", .type = FilterType::product, .value = QStringLiteral("p1")},
         {.key = "tag_vip", .type = FilterType::tag, .value = TagChoice{"vip"}},
         {.key = "confirmer_u1", .type = FilterType::confirmer, .value = QStringLiteral("u1")}},
        {}, {}, kRulesNow);
    EXPECT_EQ(chips.status, QStringLiteral("completed"));
    EXPECT_EQ(chips.productId, QStringLiteral("p1"));
    EXPECT_EQ(chips.tags, QStringLiteral("vip"));
    EXPECT_EQ(chips.confirmerId, QStringLiteral("u1"));
    EXPECT_FALSE(chips.from);

    // UTC and local at one instant differ.
    OrderAnalyticsFilter utc{.from = kRulesNow.toUtc()};
    OrderAnalyticsFilter local{.from = kRulesNow};
    EXPECT_NE(utc, local);
    EXPECT_EQ(local.toString(),
              "OrderAnalyticsFilter(from: 2025-03-15 14:30:12.250125, to: null, status: null, productId: null, "
              "tags: null, confirmerId: null)");
}

TEST(AnalyticsFilter, ChipsOnePerKind)
{
    std::vector<AppliedFilter> chips{{.key = "default_date", .type = FilterType::dateRange,
                                      .value = AnalyticsDateFilter::lastMonth}};
    EXPECT_TRUE(applyChip(chips, period(AnalyticsDateFilter::lastWeek)));
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0].key, "date_lastWeek");
    EXPECT_TRUE(applyChip(chips, status("pending")));
    EXPECT_FALSE(applyChip(chips, status("pending")));  // the same status again: nothing
    EXPECT_TRUE(applyChip(chips, status("completed")));  // replaces pending
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[1].key, "status_completed");
    EXPECT_TRUE(applyChip(chips, period(AnalyticsDateFilter::lastWeek)));  // a period chip again reloads
    EXPECT_EQ(chips.back().key, "date_lastWeek");
    // Without a period chip the screen covers 30 days; the cards get no dates.
    std::erase_if(chips, [](const AppliedFilter& c) { return c.type == FilterType::dateRange; });
    EXPECT_EQ(text(screenDateRange(chips, {}, {}, kRulesNow).start), "2025-02-13 14:30:12.250125");
    EXPECT_FALSE(OrderAnalyticsFilter::fromAppliedFilters(chips, {}, {}, kRulesNow).from);
}

TEST(AnalyticsFilter, RequestRangeOfACard)
{
    const DateTime a = DateTime::local(2025, 3, 1);
    const DateTime b = DateTime::local(2025, 3, 2);
    const OrderAnalyticsFilter filter{.from = a, .to = b};
    // The filter's dates win over a period; without either, the fallback before now.
    EXPECT_EQ(requestRange(filter, b, a, kRulesNow, 10), (DateRange{a, b}));
    EXPECT_EQ(requestRange(std::nullopt, a, b, kRulesNow, 10), (DateRange{a, b}));
    EXPECT_EQ(requestRange(std::nullopt, {}, {}, kRulesNow, 2'592'000),
              (DateRange{kRulesNow.addMicroseconds(-2'592'000LL * 1'000'000), kRulesNow}));
}

TEST(AnalyticsStatus, SharesBadgesAndRates)
{
    struct Case {
        std::int64_t count, total;
        int percent;
    } shares[] = {{29, 100, 29}, {1, 3, 33}, {2, 3, 66}, {0, 0, 0}, {5, 0, 0}, {57, 100, 57},
                  // figures of a summary that no product may overflow
                  {std::int64_t(1) << 62, std::int64_t(1) << 62, 100}, {std::int64_t(1) << 61, std::int64_t(1) << 62, 50},
                  {std::numeric_limits<std::int64_t>::max(), 1, 100}};
    for (const auto& c : shares)
        EXPECT_EQ(sharePercent(c.count, c.total), c.percent) << c.count << "/" << c.total;
    EXPECT_EQ(statusBadgeText(std::int64_t(1) << 61, std::int64_t(1) << 62, 1), "(2305843009213693952) 50% pending");
    EXPECT_TRUE(showsBadge(std::int64_t(1) << 61, std::int64_t(1) << 62, false));
    EXPECT_FALSE(showsBadge(std::int64_t(1) << 58, std::numeric_limits<std::int64_t>::max(), false));  // 3.1 %
    EXPECT_EQ(statusBadgeText(12, 35, 1), "(12) 34% pending");
    EXPECT_EQ(statusBadgeText(0, 10, 0), "(0) 0% draft");
    EXPECT_FALSE(showsBadge(5, 100, false));  // exactly 5 %
    EXPECT_TRUE(showsBadge(51, 1000, false));  // 5.1 %
    EXPECT_TRUE(showsBadge(0, 100, true));
    EXPECT_EQ(successRateText(3, 8), "37.5%");
    EXPECT_EQ(successRateText(0, 0), "0.0%");
}

TEST(AnalyticsTexts, NumbersAndDates)
{
    // The dinar after the amount in every language, as every amount of the application writes it.
    EXPECT_EQ(formatDinars(1500, texts(i18n::AppLocale::ar)), QStringLiteral("1,500 دج"));
    EXPECT_EQ(formatDinars(1234567.6, texts(i18n::AppLocale::ar)), QStringLiteral("1,234,568 دج"));
    EXPECT_EQ(formatDinars(1500, texts(i18n::AppLocale::fr)), QStringLiteral("1,500 DA"));
    EXPECT_EQ(formatDinars(1500, texts(i18n::AppLocale::en)), QStringLiteral("1,500 DA"));
    EXPECT_EQ(formatCompact(1500), "1.5K");
    EXPECT_EQ(formatCompact(999), "999");
    EXPECT_EQ(formatCompact(2000000), "2M");
    EXPECT_EQ(formatMonthDay(QDate(2025, 3, 4)) + " - " + formatMonthDay(QDate(2025, 3, 18)), "Mar 04 - Mar 18");
}

TEST(AnalyticsCharts, AxisLabels)
{
    std::vector<QString> seven, ten;
    for (int i = 1; i <= 10; ++i)
        (i <= 7 ? seven : ten).push_back(QStringLiteral("2025-03-%1").arg(i, 2, 10, QLatin1Char('0')));
    ten.insert(ten.begin(), seven.begin(), seven.end());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(financialDayLabel(i, seven)) << i;
    std::vector<int> labelled;
    for (int i = -1; i <= 10; ++i)
        if (financialDayLabel(i, ten))
            labelled.push_back(i);
    EXPECT_EQ(labelled, (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(financialDayLabel(3, seven), "04/03");

    EXPECT_EQ(countAxisLabel(10), "10");
    EXPECT_EQ(countAxisLabel(15.7), "15");
    EXPECT_FALSE(countAxisLabel(12));

    // One memory per painting: the same day shows once, and again next time.
    const double day = double(QDateTime(QDate(2025, 3, 4), QTime(9, 0)).toMSecsSinceEpoch());
    for (int paint = 0; paint < 2; ++paint) {
        DayLabelMemory memory;
        EXPECT_EQ(memory.label(day), "4");
        EXPECT_FALSE(memory.label(day + 3'600'000));
        EXPECT_EQ(memory.label(day + 86'400'000), "5");
    }
}

TEST(AnalyticsMap, CountsShadesAndTitles)
{
    const std::map<QString, std::int64_t> counts{{"5", 7}, {"Oran", 3}, {"الجزائر", 2}};
    EXPECT_EQ(countForWilaya(counts, "05", "Biskra", "بسكرة"), 7);
    EXPECT_EQ(countForWilaya(counts, "31", "Oran", "وهران"), 3);
    EXPECT_EQ(countForWilaya(counts, "x", "", "الجزائر"), 2);
    EXPECT_EQ(countForWilaya(counts, "", "", ""), 0);
    EXPECT_DOUBLE_EQ(mapShade(0, 0, 10), 0.1);
    EXPECT_DOUBLE_EQ(mapShade(5, 0, 10), 0.5);
    EXPECT_DOUBLE_EQ(mapShade(4, 4, 4), 0.1);
    EXPECT_DOUBLE_EQ(listBar(4, 4, 4), 0.5);
    EXPECT_EQ(wilayaTitle("16"), QStringLiteral("الجزائر"));
    EXPECT_EQ(wilayaTitle("Nowhere"), "Nowhere");
    const auto ranked = rankedCounts({{"a", 1}, {"b", 5}, {"c", 3}});
    EXPECT_EQ(ranked.front().key, "b");
    EXPECT_EQ(ranked.back().key, "a");
}

TEST(AnalyticsMap, OneWilayaUnderTwoKeysCountsOnce)
{
    struct Case {
        std::vector<WilayaCount> answer;
        WilayaKeyForm form;
        std::vector<WilayaCount> merged;
    };
    const Case cases[] = {
        {{{"9", 6}, {"16", 2}, {"09", 1}}, WilayaKeyForm::bare, {{"9", 7}, {"16", 2}}},
        {{{"9", 6}, {"16", 2}, {"09", 1}}, WilayaKeyForm::twoDigits, {{"09", 7}, {"16", 2}}},
        // Names, unknown codes and foreign states are kept as they came.
        {{{"Oran", 3}, {"31", 2}, {"59", 1}, {"IDF", 1}, {"059", 4}}, WilayaKeyForm::bare,
         {{"Oran", 3}, {"31", 2}, {"59", 1}, {"IDF", 1}, {"059", 4}}},
        {{}, WilayaKeyForm::bare, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergedByWilaya(c.answer, c.form), c.merged);
    const auto merged = mergedByWilaya({{"9", 6}, {"09", 1}}, WilayaKeyForm::bare);
    const std::map<QString, std::int64_t> counts{{merged.front().key, merged.front().count}};
    EXPECT_EQ(countForWilaya(counts, "09", "Blida", QStringLiteral("البليدة")), 7);
}

TEST(AnalyticsLeaderboard, ReadsTheAnswer)
{
    const auto items = parseLeaderboard(
        R"([{"id":"u1","name":"Amina","avatar":"","xp":30,"rank":1,"success":3,"successRate":0.75},
            {"id":"u2","name":"Yacine","avatar":null,"rank":7},
            {"id":"u3","name":"Nadia"}])");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].avatar, QString());
    EXPECT_DOUBLE_EQ(items[0].successRate, 0.75);
    EXPECT_FALSE(items[1].avatar);
    EXPECT_EQ(items[1].rank, 7);
    EXPECT_EQ(items[2].xp, 0);
    EXPECT_EQ(podiumOrder(3), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(podiumOrder(2).empty());
    EXPECT_TRUE(parseLeaderboard("[]").empty());
    for (const char* bad : {R"({"data":[]})", R"([{"id":"u1","name":"A","xp":"10"}])", R"([{"name":"A"}])",
                            R"([{"id":"u1","name":"A","rank":1.5}])", R"([1])", "not json"})
        EXPECT_THROW((void)parseLeaderboard(bad), std::runtime_error) << bad;
}

TEST(AnalyticsReport, PlaybackSteps)
{
    QString range = QStringLiteral("today");
    std::vector<QString> seen;
    for (int tick = 0; tick < 5; ++tick) {
        const PlaybackStep step = nextPlaybackStep(range);
        range = step.range;
        seen.push_back(range);
        EXPECT_EQ(step.stop, tick == 4);
    }
    EXPECT_EQ(seen, (std::vector<QString>{"yesterday", "week", "month", "alltime", "today"}));
    EXPECT_EQ(nextPlaybackStep("alltime"), (PlaybackStep{"today", true}));
    EXPECT_EQ(reportRangeIndex("month"), 3);
}

}  // namespace
}  // namespace selvo::ui::analytics
