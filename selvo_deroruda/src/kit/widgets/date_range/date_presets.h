#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace selvo::ui {

struct DateTimeRange final {
    QDateTime start;
    QDateTime end;
    bool operator==(const DateTimeRange&) const = default;
};

// The quick options of the date range picker, in display order.
enum class DatePreset { today, lastTwoHours, yesterday, lastDay, lastSevenDays, thisWeek, thisMonth };
inline constexpr int datePresetCount = 7;

[[nodiscard]] QString datePresetLabel(DatePreset preset);  // fixed English texts
// The preset's range at `now`, in `now`'s time zone. Hours and days are exact
// durations; the start of a day is its 00:00:00.
[[nodiscard]] DateTimeRange datePresetRange(DatePreset preset, const QDateTime& now);

// The range of a custom choice: days with optional times (00:00:00 for a start
// without time, 23:59:59 for an end without); none when a day is missing. An
// end picked before the start is taken as the start, each day with its time.
[[nodiscard]] std::optional<DateTimeRange> customRange(const std::optional<QDate>& startDay,
                                                       const std::optional<QTime>& startTime,
                                                       const std::optional<QDate>& endDay,
                                                       const std::optional<QTime>& endTime);

}  // namespace selvo::ui
