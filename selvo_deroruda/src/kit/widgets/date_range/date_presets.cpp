#include "selvo_deroruda/src/kit/widgets/date_range/date_presets.h"

#include <QTimeZone>

namespace selvo::ui {

namespace {

constexpr qint64 hour = 3600;
constexpr qint64 day = 24 * hour;

// 00:00:00 of `date` in the zone of `like`.
QDateTime startOfDay(QDate date, const QDateTime& like)
{
    if (like.timeSpec() == Qt::TimeZone)
        return date.startOfDay(like.timeZone());
    return date.startOfDay(like.timeSpec(), like.offsetFromUtc());
}

}  // namespace

QString datePresetLabel(DatePreset preset)
{
    switch (preset) {
    case DatePreset::today: return QStringLiteral("Today");
    case DatePreset::lastTwoHours: return QStringLiteral("Last 2 Hours");
    case DatePreset::yesterday: return QStringLiteral("Yesterday");
    case DatePreset::lastDay: return QStringLiteral("Last 24 Hours");
    case DatePreset::lastSevenDays: return QStringLiteral("Last 7 Days");
    case DatePreset::thisWeek: return QStringLiteral("This Week");
    case DatePreset::thisMonth: return QStringLiteral("This Month");
    }
    return {};
}

DateTimeRange datePresetRange(DatePreset preset, const QDateTime& now)
{
    const QDate today = now.date();
    switch (preset) {
    case DatePreset::today: {
        const QDateTime start = startOfDay(today, now);
        return {start, start.addSecs(day - 1)};
    }
    case DatePreset::lastTwoHours: return {now.addSecs(-2 * hour), now};
    case DatePreset::yesterday: {
        const QDateTime start = startOfDay(today.addDays(-1), now);
        return {start, start.addSecs(day - 1)};
    }
    case DatePreset::lastDay: return {now.addSecs(-day), now};
    case DatePreset::lastSevenDays: return {now.addSecs(-7 * day), now};
    case DatePreset::thisWeek: {
        const QDateTime monday = now.addSecs(-(today.dayOfWeek() - 1) * day);
        return {startOfDay(monday.date(), now), now};
    }
    case DatePreset::thisMonth: return {startOfDay(QDate(today.year(), today.month(), 1), now), now};
    }
    return {now, now};
}

std::optional<DateTimeRange> customRange(const std::optional<QDate>& startDay, const std::optional<QTime>& startTime,
                                         const std::optional<QDate>& endDay, const std::optional<QTime>& endTime)
{
    if (!startDay || !endDay)
        return std::nullopt;
    const auto build = [](QDate firstDay, const std::optional<QTime>& first, QDate lastDay, const std::optional<QTime>& last) {
        const QTime from = first ? QTime(first->hour(), first->minute(), 0) : QTime(0, 0, 0);
        const QTime to = last ? QTime(last->hour(), last->minute(), 59) : QTime(23, 59, 59);
        return DateTimeRange{QDateTime(firstDay, from), QDateTime(lastDay, to)};
    };
    const DateTimeRange range = build(*startDay, startTime, *endDay, endTime);
    // Picked the other way round: from the earlier day and time to the later.
    return range.end < range.start ? build(*endDay, endTime, *startDay, startTime) : range;
}

}  // namespace selvo::ui
