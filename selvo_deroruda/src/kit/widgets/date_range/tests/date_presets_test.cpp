#include "selvo_deroruda/src/kit/widgets/date_range/date_presets.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace selvo::ui {
namespace {

const QTimeZone algiers("Africa/Algiers");

QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), algiers);
}

TEST(DatePresets, RangesAtAFixedMoment)
{
    struct Case {
        DatePreset preset;
        QDateTime now;
        QDateTime start;
        QDateTime end;
    } cases[] = {
        {DatePreset::today, at(2026, 3, 11, 10, 0), at(2026, 3, 11, 0, 0), at(2026, 3, 11, 23, 59, 59)},
        {DatePreset::lastTwoHours, at(2026, 3, 11, 1, 30), at(2026, 3, 10, 23, 30), at(2026, 3, 11, 1, 30)},
        {DatePreset::yesterday, at(2026, 3, 1, 8, 0), at(2026, 2, 28, 0, 0), at(2026, 2, 28, 23, 59, 59)},
        {DatePreset::lastDay, at(2026, 3, 11, 10, 5), at(2026, 3, 10, 10, 5), at(2026, 3, 11, 10, 5)},
        {DatePreset::lastSevenDays, at(2026, 3, 3, 9, 0), at(2026, 2, 24, 9, 0), at(2026, 3, 3, 9, 0)},
        // 2026-03-09 is a Monday, 2026-03-15 a Sunday
        {DatePreset::thisWeek, at(2026, 3, 9, 7, 45), at(2026, 3, 9, 0, 0), at(2026, 3, 9, 7, 45)},
        {DatePreset::thisWeek, at(2026, 3, 15, 22, 0), at(2026, 3, 9, 0, 0), at(2026, 3, 15, 22, 0)},
        {DatePreset::thisMonth, at(2026, 3, 1, 6, 0), at(2026, 3, 1, 0, 0), at(2026, 3, 1, 6, 0)},
        {DatePreset::thisMonth, at(2026, 3, 20, 6, 0), at(2026, 3, 1, 0, 0), at(2026, 3, 20, 6, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(datePresetLabel(c.preset).toStdString() + " at " + c.now.toString(Qt::ISODate).toStdString());
        const DateTimeRange range = datePresetRange(c.preset, c.now);
        EXPECT_EQ(range.start, c.start);
        EXPECT_EQ(range.end, c.end);
        EXPECT_EQ(range.start.timeZone(), algiers);
    }
}

TEST(DatePresets, CustomRange)
{
    const QDate from(2026, 3, 2);
    const QDate to(2026, 3, 5);
    EXPECT_EQ(customRange(from, std::nullopt, to, std::nullopt),
              (DateTimeRange{QDateTime(from, QTime(0, 0, 0)), QDateTime(to, QTime(23, 59, 59))}));
    EXPECT_EQ(customRange(from, QTime(9, 15, 42), to, QTime(18, 30, 7)),
              (DateTimeRange{QDateTime(from, QTime(9, 15, 0)), QDateTime(to, QTime(18, 30, 59))}));
    // Picked the other way round: the days between, each day keeping its time.
    EXPECT_EQ(customRange(to, std::nullopt, from, std::nullopt),
              (DateTimeRange{QDateTime(from, QTime(0, 0, 0)), QDateTime(to, QTime(23, 59, 59))}));
    EXPECT_EQ(customRange(to, QTime(9, 15), from, QTime(18, 30)),
              (DateTimeRange{QDateTime(from, QTime(18, 30, 0)), QDateTime(to, QTime(9, 15, 59))}));
    EXPECT_EQ(customRange(from, QTime(18, 30), from, QTime(9, 15)),
              (DateTimeRange{QDateTime(from, QTime(9, 15, 0)), QDateTime(from, QTime(18, 30, 59))}));
    // One day with a start time and no end time runs to its end.
    EXPECT_EQ(customRange(from, QTime(18, 30), from, std::nullopt),
              (DateTimeRange{QDateTime(from, QTime(18, 30, 0)), QDateTime(from, QTime(23, 59, 59))}));
    EXPECT_FALSE(customRange(from, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FALSE(customRange(std::nullopt, std::nullopt, to, std::nullopt));
}

}  // namespace
}  // namespace selvo::ui
