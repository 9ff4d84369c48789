#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QDateTime;

namespace selvo {

// A date and time to the microsecond with a flag telling whether it is UTC or local
// time. Local values keep their wall-clock fields as read; conversions to and from
// the instant use the system's time zone. Equal when the fields and the flag agree.
class DateTime final {
public:
    constexpr DateTime() = default;  // 1970-01-01T00:00:00.000Z

    [[nodiscard]] static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0, int microsecond = 0);
    [[nodiscard]] static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                        int millisecond = 0, int microsecond = 0);
    // Microseconds since the Unix epoch, as a UTC value or converted to local time.
    [[nodiscard]] static DateTime fromMicrosecondsSinceEpoch(std::int64_t micros, bool utc);
    [[nodiscard]] static DateTime nowUtc();
    [[nodiscard]] static DateTime nowLocal();
    [[nodiscard]] static DateTime fromQDateTime(const QDateTime& value);

    // ISO-8601: a date, optionally "T" or a space and a time with an optional fraction
    // (digits past microseconds are dropped), optionally "Z" or an offset. With "Z" or
    // an offset the value is the UTC instant, without it local time.
    [[nodiscard]] static std::optional<DateTime> tryParse(std::string_view text);
    // As tryParse; throws JsonReadError when the text does not parse.
    [[nodiscard]] static DateTime parse(std::string_view text);

    [[nodiscard]] bool isUtc() const { return m_utc; }
    [[nodiscard]] int year() const;
    [[nodiscard]] int month() const;
    [[nodiscard]] int day() const;
    [[nodiscard]] int hour() const;
    [[nodiscard]] int minute() const;
    [[nodiscard]] int second() const;
    [[nodiscard]] int millisecond() const;
    [[nodiscard]] int microsecond() const;
    // 1 = Monday ... 7 = Sunday.
    [[nodiscard]] int weekday() const;

    // The instant in microseconds since the Unix epoch.
    [[nodiscard]] std::int64_t microsecondsSinceEpoch() const;
    [[nodiscard]] std::int64_t millisecondsSinceEpoch() const;
    [[nodiscard]] DateTime toUtc() const;
    [[nodiscard]] DateTime toLocal() const;
    [[nodiscard]] DateTime addMicroseconds(std::int64_t micros) const;
    [[nodiscard]] QDateTime toQDateTime() const;

    // "2024-01-02T03:04:05.000Z": milliseconds always, microseconds only when not
    // zero, "Z" only for UTC; years outside 0..9999 with a sign and six digits.
    [[nodiscard]] std::string toIso8601() const;
    // As toIso8601 with a space between date and time (the text form of models).
    [[nodiscard]] std::string toText() const;
    [[nodiscard]] std::size_t hash() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    // Orders by instant.
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b)
    {
        return a.microsecondsSinceEpoch() <=> b.microsecondsSinceEpoch();
    }

private:
    constexpr DateTime(std::int64_t wallMicros, bool utc) : m_wallMicros(wallMicros), m_utc(utc) {}
    [[nodiscard]] std::string format(char separator) const;

    // The wall-clock fields as microseconds since 1970-01-01 00:00 (for UTC values
    // this is the instant itself).
    std::int64_t m_wallMicros = 0;
    bool m_utc = true;
};

}  // namespace selvo
