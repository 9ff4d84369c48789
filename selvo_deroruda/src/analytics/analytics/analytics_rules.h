#pragma once

#ifndef Q_MOC_RUN  // moc cannot read the standard concepts header
#include "selvo/core/model/date_time.h"
#endif

#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::analytics {

// The wall clock of the analytics screens: local "now". Screens take one so
// tests fix the date.
using WallClock = std::function<DateTime()>;
[[nodiscard]] WallClock systemWallClock();

struct DateRange final {
    DateTime start;
    DateTime end;
    bool operator==(const DateRange&) const = default;
};

// --- the analytics screen's presets -------------------------------------
enum class AnalyticsDateFilter { today, yesterday, lastWeek, lastMonth, custom };
inline constexpr std::array kAnalyticsDateFilters{AnalyticsDateFilter::today, AnalyticsDateFilter::yesterday,
                                                  AnalyticsDateFilter::lastWeek, AnalyticsDateFilter::lastMonth,
                                                  AnalyticsDateFilter::custom};
[[nodiscard]] QString analyticsDateFilterName(AnalyticsDateFilter filter);
[[nodiscard]] QString analyticsDateFilterLabel(AnalyticsDateFilter filter, const i18n::Translations& texts);
// Day presets run 00:00:00 to 23:59:59 of their local day; the others end at now.
[[nodiscard]] DateRange analyticsDateRange(AnalyticsDateFilter filter, const DateTime& now);

// --- the overview's period menu --------------------------------------------
enum class OverviewPeriod { today, yesterday, lastWeek, lastMonth, custom };
inline constexpr std::array kOverviewPeriods{OverviewPeriod::today, OverviewPeriod::yesterday, OverviewPeriod::lastWeek,
                                             OverviewPeriod::lastMonth};
// The four fixed presets; custom is the picked days (see pickedRange).
[[nodiscard]] DateRange overviewPeriodRange(OverviewPeriod period, const DateTime& now);

// --- the product report's timeline -----------------------------------------
inline constexpr std::array<const char*, 5> kReportRanges{"today", "yesterday", "week", "month", "alltime"};
[[nodiscard]] int reportRangeIndex(const QString& key);  // 0 for an unknown key
// The range a playback tick moves to, and whether playback stops there.
struct PlaybackStep final {
    QString range;
    bool stop = false;
    bool operator==(const PlaybackStep&) const = default;
};
[[nodiscard]] PlaybackStep nextPlaybackStep(const QString& current);

// A picked custom range: from 00:00 of its first day to 23:59:59.999 of its last.
[[nodiscard]] DateRange pickedRange(QDate first, QDate last);

// --- chips and the cards' filter -------------------------------------------
enum class FilterType { dateRange, status, product, tag, confirmer };

struct ProductChoice final {
    QString id;
    QString name;
    bool operator==(const ProductChoice&) const = default;
};
struct TagChoice final {
    QString name;
    bool operator==(const TagChoice&) const = default;
};
// What a chip holds: a preset, a text (status wire name, product id, tag
// name, confirmer id), a product or a tag.
using ChipValue = std::variant<AnalyticsDateFilter, QString, ProductChoice, TagChoice>;

struct AppliedFilter final {
    QString key;
    FilterType type = FilterType::dateRange;
    QString label;
    ChipValue value;
    QColor color;
    bool operator==(const AppliedFilter&) const = default;
};

struct OrderAnalyticsFilter final {
    std::optional<DateTime> from;
    std::optional<DateTime> to;
    std::optional<QString> status;
    std::optional<QString> productId;
    std::optional<QString> tags;
    std::optional<QString> confirmerId;
    bool operator==(const OrderAnalyticsFilter&) const = default;

    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;
    // Dates from the first period chip (none without one); the other fields
    // from the last chip of each kind.
    [[nodiscard]] static OrderAnalyticsFilter fromAppliedFilters(const std::vector<AppliedFilter>& chips,
                                                                 const std::optional<DateTime>& customStart,
                                                                 const std::optional<DateTime>& customEnd,
                                                                 const DateTime& now);
};

// The screen's own range: the first period chip's, else the last month.
[[nodiscard]] DateRange screenDateRange(const std::vector<AppliedFilter>& chips,
                                        const std::optional<DateTime>& customStart,
                                        const std::optional<DateTime>& customEnd, const DateTime& now);

// Adds a chip: a period chip replaces every period chip; another chip replaces
// the chip of its kind; the same key again changes nothing. True when changed.
bool applyChip(std::vector<AppliedFilter>& chips, AppliedFilter chip);

// The period of a card's request: the filter's dates, else the given period,
// else `fallbackSeconds` before now up to now.
[[nodiscard]] DateRange requestRange(const std::optional<OrderAnalyticsFilter>& filter,
                                     const std::optional<DateTime>& periodStart,
                                     const std::optional<DateTime>& periodEnd, const DateTime& now,
                                     std::int64_t fallbackSeconds);

// --- statuses ----------------------------------------------------------------
inline constexpr std::array<const char*, 7> kStatusNames{"draft",      "pending",   "review",   "accepted",
                                                         "processing", "completed", "cancelled"};
[[nodiscard]] QColor statusColor(int index);
[[nodiscard]] QString statusGlyph(int index);
// The share of `count` in `total` in whole percent, truncated (0 for total < 1, 0 to 100).
[[nodiscard]] int sharePercent(std::int64_t count, std::int64_t total);
// "(" + count + ") " + percent + "% " + name.
[[nodiscard]] QString statusBadgeText(std::int64_t count, std::int64_t total, int statusIndex);
// A badge shows on the highlighted section and on sections above 5 %.
[[nodiscard]] bool showsBadge(std::int64_t count, std::int64_t total, bool highlighted);
// "37.5%": completed ÷ total × 100 with one decimal.
[[nodiscard]] QString successRateText(std::int64_t completed, std::int64_t total);

// --- numbers and dates (en_US through ICU) ----------------------------------
// The amount in dinars, thousands grouped, no decimals, written as the texts write it.
[[nodiscard]] QString formatDinars(double amount, const i18n::Translations& texts);
// 1.5K, 2M.
[[nodiscard]] QString formatCompact(double value);
// "Mar 04".
[[nodiscard]] QString formatMonthDay(QDate date);

// --- line charts ---------------------------------------------------------------
// The financial chart's bottom label of position i among `days` keys: every
// day below 8 days, else even positions; "2025-03-04" gives "04/03".
[[nodiscard]] std::optional<QString> financialDayLabel(int index, const std::vector<QString>& days);
// The overview chart's left label: the value cut to an integer, when a multiple of 5.
[[nodiscard]] std::optional<QString> countAxisLabel(double value);
// The overview chart's bottom labels: a day of month shows once per run of
// positions on the same day. One memory per painting.
class DayLabelMemory final {
public:
    [[nodiscard]] std::optional<QString> label(double millisecondsSinceEpoch);

private:
    int m_lastDay = 0;
};

// --- the orders map -------------------------------------------------------------
struct WilayaCount final {
    QString key;
    std::int64_t count = 0;
    bool operator==(const WilayaCount&) const = default;
};
// Keys that name one wilaya code ("9", "09") summed under one key, in the place of
// the first: the code without leading zeros (`bare`) or in two digits; other keys
// stay as they are.
enum class WilayaKeyForm { bare, twoDigits };
[[nodiscard]] std::vector<WilayaCount> mergedByWilaya(const std::vector<WilayaCount>& counts, WilayaKeyForm form);
// Entries by count, largest first (equal counts keep their order).
[[nodiscard]] std::vector<WilayaCount> rankedCounts(const std::vector<WilayaCount>& counts);
// The count of a wilaya: under its ref read as a whole number, then its
// English name, then its name; 0 when none matches.
[[nodiscard]] std::int64_t countForWilaya(const std::map<QString, std::int64_t>& counts, const QString& ref,
                                          const QString& nameEn, const QString& name);
// The opacity of a wilaya's fill: (count − min) / (max − min) within 0.1…1; 0.1 when equal.
[[nodiscard]] double mapShade(std::int64_t count, double minimum, double maximum);
// A list bar: (count − min) / (max − min), one half when equal.
[[nodiscard]] double listBar(std::int64_t count, double minimum, double maximum);
// The list title: the Arabic wilaya name of a code 1–58, else the key.
[[nodiscard]] QString wilayaTitle(const QString& key);

// --- the leaderboard ---------------------------------------------------------------
enum class LeaderboardPeriod { today, week, month, all };
[[nodiscard]] QString leaderboardPeriodWire(LeaderboardPeriod period);

struct LeaderboardItem final {
    QString id;
    QString name;
    std::optional<QString> avatar;
    std::int64_t assigned = 0;
    std::int64_t inReview = 0;
    std::int64_t inDelivery = 0;
    std::int64_t success = 0;
    std::int64_t failed = 0;
    std::int64_t totalCompleted = 0;
    double successRate = 0;
    std::int64_t xp = 0;
    std::int64_t rank = 0;
    bool operator==(const LeaderboardItem&) const = default;
};
// The answer must be an array of objects; a missing id or name or a value of
// the wrong type throws std::runtime_error with the reason.
[[nodiscard]] std::vector<LeaderboardItem> parseLeaderboard(const std::string& body);
// The podium's places in reading order: second, first, third (none below three items).
[[nodiscard]] std::vector<int> podiumOrder(std::size_t itemCount);
[[nodiscard]] QColor rankColor(std::int64_t rank);  // invalid above 3 or below 1

}  // namespace selvo::ui::analytics
