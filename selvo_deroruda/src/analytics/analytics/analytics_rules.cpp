#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"

#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include <simdjson.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace selvo::ui::analytics {

namespace {

constexpr std::int64_t kSecond = 1'000'000;  // microseconds
constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kWeek = 604'800;
constexpr std::int64_t kMonth = 2'592'000;

DateTime localMidnight(const DateTime& moment)
{
    const DateTime local = moment.toLocal();
    return DateTime::local(local.year(), local.month(), local.day());
}

DateTime localDayEnd(const DateTime& moment)
{
    const DateTime local = moment.toLocal();
    return DateTime::local(local.year(), local.month(), local.day(), 23, 59, 59);
}

DateTime secondsBefore(const DateTime& now, std::int64_t seconds)
{
    return now.addMicroseconds(-seconds * kSecond);
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

WallClock systemWallClock()
{
    return [] { return DateTime::nowLocal(); };
}

QString analyticsDateFilterName(AnalyticsDateFilter filter)
{
    static const std::array<const char*, 5> names{"today", "yesterday", "lastWeek", "lastMonth", "custom"};
    return QString::fromLatin1(names[std::size_t(filter)]);
}

QString analyticsDateFilterLabel(AnalyticsDateFilter filter, const i18n::Translations& texts)
{
    const auto& t = texts.app().dashboard().sections().statistics().analytics();
    switch (filter) {
    case AnalyticsDateFilter::today:
        return t.today();
    case AnalyticsDateFilter::yesterday:
        return t.yesterday();
    case AnalyticsDateFilter::lastWeek:
        return t.lastWeek();
    case AnalyticsDateFilter::lastMonth:
        return t.lastMonth();
    case AnalyticsDateFilter::custom:
        break;
    }
    return t.chooseDates();
}

DateRange analyticsDateRange(AnalyticsDateFilter filter, const DateTime& now)
{
    switch (filter) {
    case AnalyticsDateFilter::today:
        return {localMidnight(now), localDayEnd(now)};
    case AnalyticsDateFilter::yesterday: {
        const DateTime before = secondsBefore(now, kDay);
        return {localMidnight(before), localDayEnd(before)};
    }
    case AnalyticsDateFilter::lastWeek:
        return {secondsBefore(now, kWeek), now};
    case AnalyticsDateFilter::lastMonth:
    case AnalyticsDateFilter::custom:
        break;
    }
    return {secondsBefore(now, kMonth), now};
}

DateRange overviewPeriodRange(OverviewPeriod period, const DateTime& now)
{
    const DateTime today = localMidnight(now);
    switch (period) {
    case OverviewPeriod::today:
        return {today, now};
    case OverviewPeriod::yesterday:
        return {secondsBefore(today, kDay), today};
    case OverviewPeriod::lastWeek:
        return {localMidnight(secondsBefore(now, kWeek)), now};
    case OverviewPeriod::lastMonth:
    case OverviewPeriod::custom:
        break;
    }
    return {localMidnight(secondsBefore(now, kMonth)), now};
}

DateRange pickedRange(QDate first, QDate last)
{
    if (last < first)
        std::swap(first, last);  // the days between, whichever end was picked first
    return {DateTime::local(first.year(), first.month(), first.day()),
            DateTime::local(last.year(), last.month(), last.day(), 23, 59, 59, 999)};
}

int reportRangeIndex(const QString& key)
{
    for (std::size_t i = 0; i < kReportRanges.size(); ++i)
        if (key == QLatin1String(kReportRanges[i]))
            return int(i);
    return 0;
}

PlaybackStep nextPlaybackStep(const QString& current)
{
    const int next = (reportRangeIndex(current) + 1) % int(kReportRanges.size());
    return {QString::fromLatin1(kReportRanges[std::size_t(next)]), next == 0};
}

// --- filter -----------------------------------------------------------------

QString OrderAnalyticsFilter::toString() const
{
    const auto date = [](const std::optional<DateTime>& d) {
        return d ? QString::fromStdString(d->toText()) : QStringLiteral("null");
    };
    const auto text = [](const std::optional<QString>& t) { return t.value_or(QStringLiteral("null")); };
    return QStringLiteral("OrderAnalyticsFilter(from: %1, to: %2, status: %3, productId: %4, tags: %5, confirmerId: %6)")
        .arg(date(from), date(to), text(status), text(productId), text(tags), text(confirmerId));
}

std::size_t OrderAnalyticsFilter::hash() const
{
    std::size_t seed = 0;
    const auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    for (const auto* d : {&from, &to})
        mix(*d ? (*d)->hash() : 0);
    for (const auto* t : {&status, &productId, &tags, &confirmerId})
        mix(*t ? qHash(**t) : 0);
    return seed;
}

namespace {

const AppliedFilter* firstPeriodChip(const std::vector<AppliedFilter>& chips)
{
    for (const auto& chip : chips)
        if (chip.type == FilterType::dateRange)
            return &chip;
    return nullptr;
}

DateRange chipRange(const AppliedFilter& chip, const std::optional<DateTime>& customStart,
                    const std::optional<DateTime>& customEnd, const DateTime& now)
{
    const auto* preset = std::get_if<AnalyticsDateFilter>(&chip.value);
    const AnalyticsDateFilter filter = preset ? *preset : AnalyticsDateFilter::lastMonth;
    if (filter == AnalyticsDateFilter::custom && customStart && customEnd)
        return {*customStart, *customEnd};
    return analyticsDateRange(filter, now);
}

QString chipText(const ChipValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* product = std::get_if<ProductChoice>(&value))
        return product->id;
    if (const auto* tag = std::get_if<TagChoice>(&value))
        return tag->name;
    return {};
}

}  // namespace

OrderAnalyticsFilter OrderAnalyticsFilter::fromAppliedFilters(const std::vector<AppliedFilter>& chips,
                                                              const std::optional<DateTime>& customStart,
                                                              const std::optional<DateTime>& customEnd,
                                                              const DateTime& now)
{
    OrderAnalyticsFilter filter;
    if (const AppliedFilter* period = firstPeriodChip(chips)) {
        const DateRange range = chipRange(*period, customStart, customEnd, now);
        filter.from = range.start;
        filter.to = range.end;
    }
    for (const auto& chip : chips) {
        switch (chip.type) {
        case FilterType::dateRange:
            break;
        case FilterType::status:
            filter.status = chipText(chip.value);
            break;
        case FilterType::product:
            filter.productId = chipText(chip.value);
            break;
        case FilterType::tag:
            filter.tags = chipText(chip.value);
            break;
        case FilterType::confirmer:
            filter.confirmerId = chipText(chip.value);
            break;
        }
    }
    return filter;
}

DateRange screenDateRange(const std::vector<AppliedFilter>& chips, const std::optional<DateTime>& customStart,
                          const std::optional<DateTime>& customEnd, const DateTime& now)
{
    if (const AppliedFilter* period = firstPeriodChip(chips))
        return chipRange(*period, customStart, customEnd, now);
    return analyticsDateRange(AnalyticsDateFilter::lastMonth, now);
}

bool applyChip(std::vector<AppliedFilter>& chips, AppliedFilter chip)
{
    if (chip.type != FilterType::dateRange
        && std::any_of(chips.begin(), chips.end(), [&](const AppliedFilter& c) { return c.key == chip.key; }))
        return false;
    std::erase_if(chips, [&](const AppliedFilter& c) { return c.type == chip.type; });
    chips.push_back(std::move(chip));
    return true;
}

DateRange requestRange(const std::optional<OrderAnalyticsFilter>& filter, const std::optional<DateTime>& periodStart,
                       const std::optional<DateTime>& periodEnd, const DateTime& now, std::int64_t fallbackSeconds)
{
    const std::optional<DateTime> from = filter && filter->from ? filter->from : periodStart;
    const std::optional<DateTime> to = filter && filter->to ? filter->to : periodEnd;
    return {from.value_or(secondsBefore(now, fallbackSeconds)), to.value_or(now)};
}

// --- statuses ------------------------------------------------------------------

QColor statusColor(int index)
{
    static const std::array<QRgb, 7> colors{0xFF9E9E9E, 0xFFFF9800, 0xFF009688, 0xFF4CAF50,
                                            0xFF2196F3, 0xFF4CAF50, 0xFFF44336};
    return QColor::fromRgb(colors[std::size_t(std::clamp(index, 0, 6))]);
}

QString statusGlyph(int index)
{
    static const std::array<const char*, 7> glyphs{"edit_note", "schedule", "rate_review", "thumb_up",
                                                   "autorenew", "task_alt", "cancel"};
    return QString::fromLatin1(glyphs[std::size_t(std::clamp(index, 0, 6))]);
}

int sharePercent(std::int64_t count, std::int64_t total)
{
    if (total < 1)
        return 0;
    // A share is of its total; figures this large would overflow count × 100.
    const std::int64_t part = std::clamp<std::int64_t>(count, 0, total);
    if (part <= std::numeric_limits<std::int64_t>::max() / 100)
        return int(part * 100 / total);
    return int(static_cast<long double>(part) * 100 / static_cast<long double>(total));
}

QString statusBadgeText(std::int64_t count, std::int64_t total, int statusIndex)
{
    return QStringLiteral("(%1) %2% %3")
        .arg(count)
        .arg(sharePercent(count, total))
        .arg(QString::fromLatin1(kStatusNames[std::size_t(statusIndex)]));
}

bool showsBadge(std::int64_t count, std::int64_t total, bool highlighted)
{
    // count / total > 0.05 without floating error or overflow: 20 × count > total, that is count > ⌊total / 20⌋.
    return highlighted || (total > 0 && count > total / 20);
}

QString successRateText(std::int64_t completed, std::int64_t total)
{
    if (total < 1)
        return QStringLiteral("0.0%");
    return QString::number(double(completed) / double(total) * 100.0, 'f', 1) + QLatin1Char('%');
}

// --- numbers and dates ---------------------------------------------------------

QString formatDinars(double amount, const i18n::Translations& texts)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("en_US"))
                               .precision(icu::number::Precision::integer())
                               .grouping(UNUM_GROUPING_AUTO);
    const icu::UnicodeString text = formatter.formatDouble(amount, status).toString(status);
    const QString digits = U_FAILURE(status) ? QString::number(std::llround(amount)) : fromIcu(text);
    return dinarsText(digits, texts);
}

QString formatCompact(double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("en_US"))
                               .notation(icu::number::Notation::compactShort());
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_FAILURE(status) ? QString::number(value) : fromIcu(text);
}

QString formatMonthDay(QDate date)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(u"MMM dd"), icu::Locale("en_US"), status);
    if (U_FAILURE(status))
        return date.toString(QStringLiteral("MMM dd"));
    format.setTimeZone(*icu::TimeZone::getGMT());
    const QDateTime noon(date, QTime(12, 0), Qt::UTC);
    icu::UnicodeString text;
    format.format(UDate(noon.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

// --- line charts ----------------------------------------------------------------

std::optional<QString> financialDayLabel(int index, const std::vector<QString>& days)
{
    if (index < 0 || index >= int(days.size()))
        return std::nullopt;
    if (days.size() >= 8 && index % 2 != 0)
        return std::nullopt;
    QStringList parts = days[std::size_t(index)].split(QLatin1Char('-'));
    std::reverse(parts.begin(), parts.end());
    return parts.mid(0, 2).join(QLatin1Char('/'));
}

std::optional<QString> countAxisLabel(double value)
{
    const auto whole = std::int64_t(value);
    if (whole % 5 != 0)
        return std::nullopt;
    return QString::number(whole);
}

std::optional<QString> DayLabelMemory::label(double millisecondsSinceEpoch)
{
    const int day = QDateTime::fromMSecsSinceEpoch(qint64(millisecondsSinceEpoch)).toLocalTime().date().day();
    if (day == m_lastDay)
        return std::nullopt;
    m_lastDay = day;
    return QString::number(day);
}

// --- map ---------------------------------------------------------------------------

std::vector<WilayaCount> mergedByWilaya(const std::vector<WilayaCount>& counts, WilayaKeyForm form)
{
    std::vector<WilayaCount> merged;
    std::map<QString, std::size_t> places;
    for (const WilayaCount& entry : counts) {
        QString key = entry.key;
        if (getStateByCode(key)) {
            const int code = key.toInt();
            key = form == WilayaKeyForm::bare ? QString::number(code) : QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
        }
        const auto [place, added] = places.try_emplace(key, merged.size());
        if (added)
            merged.push_back({key, entry.count});
        else
            merged[place->second].count += entry.count;
    }
    return merged;
}

std::vector<WilayaCount> rankedCounts(const std::vector<WilayaCount>& counts)
{
    std::vector<WilayaCount> sorted = counts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const WilayaCount& a, const WilayaCount& b) { return a.count > b.count; });
    return sorted;
}

std::int64_t countForWilaya(const std::map<QString, std::int64_t>& counts, const QString& ref, const QString& nameEn,
                            const QString& name)
{
    bool isNumber = false;
    const int code = ref.toInt(&isNumber);
    if (isNumber)
        if (const auto it = counts.find(QString::number(code)); it != counts.end())
            return it->second;
    for (const QString* key : {&nameEn, &name})
        if (!key->isEmpty())
            if (const auto it = counts.find(*key); it != counts.end())
                return it->second;
    return 0;
}

double mapShade(std::int64_t count, double minimum, double maximum)
{
    if (maximum == minimum)
        return 0.1;
    return std::clamp((double(count) - minimum) / (maximum - minimum), 0.1, 1.0);
}

double listBar(std::int64_t count, double minimum, double maximum)
{
    if (maximum == minimum)
        return 0.5;
    return (double(count) - minimum) / (maximum - minimum);
}

QString wilayaTitle(const QString& key)
{
    if (const auto state = getStateByCode(key))
        return state->name;
    return key;
}

// --- leaderboard ---------------------------------------------------------------------

QString leaderboardPeriodWire(LeaderboardPeriod period)
{
    static const std::array<const char*, 4> wires{"today", "week", "month", "all"};
    return QString::fromLatin1(wires[std::size_t(period)]);
}

namespace {

QString leaderText(simdjson::dom::object item, const char* key, bool required)
{
    const auto value = item[key];
    if (value.error() == simdjson::NO_SUCH_FIELD) {
        if (required)
            throw std::runtime_error(std::string("LeaderboardItem: missing \"") + key + "\"");
        return {};
    }
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        throw std::runtime_error(std::string("LeaderboardItem: \"") + key + "\" is not a text");
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::int64_t leaderInteger(simdjson::dom::object item, const char* key)
{
    const auto value = item[key];
    if (value.error() == simdjson::NO_SUCH_FIELD)
        return 0;
    std::int64_t number = 0;
    if (value.get_int64().get(number) != simdjson::SUCCESS)
        throw std::runtime_error(std::string("LeaderboardItem: \"") + key + "\" is not an integer");
    return number;
}

}  // namespace

std::vector<LeaderboardItem> parseLeaderboard(const std::string& body)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(body).get(root) != simdjson::SUCCESS)
        throw std::runtime_error("Leaderboard: the answer is not JSON");
    simdjson::dom::array list;
    if (root.get_array().get(list) != simdjson::SUCCESS)
        throw std::runtime_error("Leaderboard: the answer is not a list");
    std::vector<LeaderboardItem> items;
    for (simdjson::dom::element element : list) {
        simdjson::dom::object item;
        if (element.get_object().get(item) != simdjson::SUCCESS)
            throw std::runtime_error("LeaderboardItem: not an object");
        LeaderboardItem entry{.id = leaderText(item, "id", true), .name = leaderText(item, "name", true)};
        if (const auto avatar = item["avatar"]; avatar.error() == simdjson::SUCCESS && !avatar.is_null())
            entry.avatar = leaderText(item, "avatar", false);
        entry.assigned = leaderInteger(item, "assigned");
        entry.inReview = leaderInteger(item, "inReview");
        entry.inDelivery = leaderInteger(item, "inDelivery");
        entry.success = leaderInteger(item, "success");
        entry.failed = leaderInteger(item, "failed");
        entry.totalCompleted = leaderInteger(item, "totalCompleted");
        if (const auto rate = item["successRate"]; rate.error() == simdjson::SUCCESS) {
            double value = 0;
            if (rate.is_int64())
                value = double(rate.get_int64().value());
            else if (rate.get_double().get(value) != simdjson::SUCCESS)
                throw std::runtime_error("LeaderboardItem: \"successRate\" is not a number");
            entry.successRate = value;
        }
        entry.xp = leaderInteger(item, "xp");
        entry.rank = leaderInteger(item, "rank");
        items.push_back(std::move(entry));
    }
    return items;
}

std::vector<int> podiumOrder(std::size_t itemCount)
{
    if (itemCount < 3)
        return {};
    return {1, 0, 2};
}

QColor rankColor(std::int64_t rank)
{
    switch (rank) {
    case 1:
        return QColor(0xFF, 0xD7, 0x00);
    case 2:
        return QColor(0xC0, 0xC0, 0xC0);
    case 3:
        return QColor(0xCD, 0x7F, 0x32);
    default:
        return {};
    }
}

}  // namespace selvo::ui::analytics
