#include "selvo/core/errors.h"
#include "selvo/core/model/date_time.h"

#include <gtest/gtest.h>

#include <QDateTime>

using selvo::DateTime;

TEST(DateTimeTest, ParsesIsoTextAndWritesItBack)
{
    struct Case {
        const char* text;
        const char* written;
        bool utc;
    } cases[] = {
        {"2024-01-02T03:04:05Z", "2024-01-02T03:04:05.000Z", true},
        {"2024-01-02T03:04:05.123Z", "2024-01-02T03:04:05.123Z", true},
        {"2024-01-02T03:04:05.123456Z", "2024-01-02T03:04:05.123456Z", true},
        {"2024-01-02T03:04:05.1234569Z", "2024-01-02T03:04:05.123456Z", true},
        {"2024-01-02T03:04:05.000001z", "2024-01-02T03:04:05.000001Z", true},
        {"2024-01-02 03:04:05.1", "2024-01-02T03:04:05.100", false},
        {"2024-01-02T03:04", "2024-01-02T03:04:00.000", false},
        {"2024-01-02", "2024-01-02T00:00:00.000", false},
        {"20240102T030405Z", "2024-01-02T03:04:05.000Z", true},
        {"2024-01-02T03:04:05+01:00", "2024-01-02T02:04:05.000Z", true},
        {"2024-01-02T00:30:00-0130", "2024-01-02T02:00:00.000Z", true},
        {"2024-01-01T00:30:00+01", "2023-12-31T23:30:00.000Z", true},
        {"2024-02-29T12:00:00Z", "2024-02-29T12:00:00.000Z", true},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000Z", true},
        {"+012345-06-07T00:00:00Z", "+012345-06-07T00:00:00.000Z", true},
        {"-000001-01-01T00:00:00Z", "-0001-01-01T00:00:00.000Z", true},
    };
    for (const auto& c : cases) {
        const auto value = DateTime::tryParse(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->toIso8601(), c.written) << c.text;
        EXPECT_EQ(value->isUtc(), c.utc) << c.text;
        EXPECT_EQ(DateTime::parse(value->toIso8601()), *value) << c.text;
    }
}

TEST(DateTimeTest, RejectsTextThatIsNotADateTime)
{
    for (const char* text : {"", "yesterday", "2024-1-02", "2024-13-01", "2023-02-29", "2024-01-02T25:00:00Z",
                             "2024-01-02T03:04:05Zjunk", "2024-01-02T03:04:05.Z", "2024-01-02T03:", "12345678901",
                             // years a microsecond count cannot hold (found by fuzzing: an overflow)
                             "404048-01-02T03:04:05Z", "-999999-01-01"})
        EXPECT_FALSE(DateTime::tryParse(text).has_value()) << text;
    EXPECT_THROW((void)DateTime::parse("nope"), selvo::JsonReadError);
    EXPECT_TRUE(DateTime::tryParse("+275760-09-13T00:00:00Z").has_value());
}

TEST(DateTimeTest, FieldsTextFormAndConversions)
{
    const DateTime t = DateTime::utc(2024, 3, 9, 14, 5, 6, 789, 12);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 3);
    EXPECT_EQ(t.day(), 9);
    EXPECT_EQ(t.hour(), 14);
    EXPECT_EQ(t.minute(), 5);
    EXPECT_EQ(t.second(), 6);
    EXPECT_EQ(t.millisecond(), 789);
    EXPECT_EQ(t.microsecond(), 12);
    EXPECT_EQ(t.weekday(), 6);  // a Saturday
    EXPECT_EQ(t.toText(), "2024-03-09 14:05:06.789012Z");
    EXPECT_EQ(DateTime::utc(1969, 12, 31, 23, 59, 59, 999).toIso8601(), "1969-12-31T23:59:59.999Z");

    // A local value keeps its wall clock and converts through the system zone.
    const DateTime local = t.toLocal();
    EXPECT_FALSE(local.isUtc());
    EXPECT_EQ(local.microsecondsSinceEpoch(), t.microsecondsSinceEpoch());
    EXPECT_EQ(local.toUtc(), t);
    EXPECT_EQ(DateTime::fromQDateTime(t.toQDateTime()), DateTime::utc(2024, 3, 9, 14, 5, 6, 789));
    EXPECT_LT(t, t.addMicroseconds(1));
}
