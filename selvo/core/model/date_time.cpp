#include "selvo/core/model/date_time.h"

#include "selvo/core/errors.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <ctime>
#include <functional>

namespace selvo {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr Civil civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr unsigned daysInMonth(std::int64_t y, unsigned m)
{
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

std::int64_t wallFromFields(std::int64_t year, int month, int day, int hour, int minute, int second, int ms, int us)
{
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * kMicrosPerDay
        + ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * kMicrosPerSecond
        + static_cast<std::int64_t>(ms) * 1000 + us;
}

// Offset of local time from UTC, in seconds, at the given UTC instant.
std::int64_t localOffsetAt(std::int64_t utcSeconds)
{
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
#ifdef _WIN32
    // No tm_gmtoff there: the local wall clock's distance from the instant.
    if (localtime_s(&local, &t) != 0)
        return 0;
    return wallFromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, 0, 0) / kMicrosPerSecond
        - utcSeconds;
#else
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
#endif
}

class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}
    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    [[nodiscard]] bool digitAhead() const { return !atEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; }
    // Reads exactly n digits.
    bool digits(int n, int& out)
    {
        int value = 0;
        for (int i = 0; i < n; ++i) {
            if (!digitAhead())
                return false;
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        out = value;
        return true;
    }
    std::size_t digitRun() const
    {
        std::size_t n = 0;
        while (m_pos + n < m_text.size() && m_text[m_pos + n] >= '0' && m_text[m_pos + n] <= '9')
            ++n;
        return n;
    }
    void skip(std::size_t n) { m_pos += n; }
    [[nodiscard]] std::string_view rest() const { return m_text.substr(m_pos); }
    [[nodiscard]] std::size_t pos() const { return m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

void appendPadded(std::string& out, std::int64_t value, int width)
{
    char buffer[24];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out.push_back('0');
    while (n > 0)
        out.push_back(buffer[--n]);
}

}  // namespace

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int microsecond)
{
    return {wallFromFields(year, month, day, hour, minute, second, millisecond, microsecond), true};
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         int microsecond)
{
    return {wallFromFields(year, month, day, hour, minute, second, millisecond, microsecond), false};
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t micros, bool utc)
{
    if (utc)
        return {micros, true};
    const std::int64_t offset = localOffsetAt(floorDiv(micros, kMicrosPerSecond));
    return {micros + offset * kMicrosPerSecond, false};
}

DateTime DateTime::nowUtc()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::duration_cast<std::chrono::microseconds>(now).count(), true};
}

DateTime DateTime::nowLocal() { return nowUtc().toLocal(); }

DateTime DateTime::fromQDateTime(const QDateTime& value)
{
    const std::int64_t micros = value.toMSecsSinceEpoch() * 1000;
    return fromMicrosecondsSinceEpoch(micros, value.timeSpec() != Qt::LocalTime);
}

namespace {

// The two decimal digits at `at`; clears `digits` when either is not one.
[[gnu::always_inline]] inline int twoDigits(std::string_view t, std::size_t at, bool& digits)
{
    const unsigned high = static_cast<unsigned char>(t[at]) - '0';
    const unsigned low = static_cast<unsigned char>(t[at + 1]) - '0';
    digits = digits && high < 10 && low < 10;
    return static_cast<int>(high * 10 + low);
}

// The form answers carry, "2024-01-02T03:04:05" with an optional fraction and an
// optional "Z", read at fixed places; anything else is left to the full reader.
std::optional<DateTime> tryParseCommon(std::string_view t)
{
    if (t.size() < 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    bool digits = true;
    const int year = twoDigits(t, 0, digits) * 100 + twoDigits(t, 2, digits);
    const int month = twoDigits(t, 5, digits);
    const int day = twoDigits(t, 8, digits);
    const int hour = twoDigits(t, 11, digits);
    const int minute = twoDigits(t, 14, digits);
    const int second = twoDigits(t, 17, digits);
    if (!digits || month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month))
        || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::size_t at = 19;
    int micros = 0;
    if (at < t.size() && t[at] == '.') {
        std::size_t n = 0;
        while (at + 1 + n < t.size() && t[at + 1 + n] >= '0' && t[at + 1 + n] <= '9') {
            if (n < 6)
                micros = micros * 10 + (t[at + 1 + n] - '0');
            ++n;
        }
        if (n == 0)
            return std::nullopt;
        for (std::size_t i = n; i < 6; ++i)
            micros *= 10;
        at += 1 + n;
    }
    bool utc = false;
    if (at < t.size() && t[at] == 'Z') {
        utc = true;
        ++at;
    }
    if (at != t.size())
        return std::nullopt;
    return utc ? DateTime::utc(year, month, day, hour, minute, second, 0, micros)
               : DateTime::local(year, month, day, hour, minute, second, 0, micros);
}

}  // namespace

std::optional<DateTime> DateTime::tryParse(std::string_view text)
{
    if (auto common = tryParseCommon(text))
        return common;
    Cursor c(text);
    int sign = 1;
    if (c.take('-'))
        sign = -1;
    else
        c.take('+');
    // "2024-01-02" or the compact "20240102".
    const std::size_t run = c.digitRun();
    const bool compact = c.rest().size() <= run || c.rest()[run] != '-';
    const std::size_t yearDigits = compact && run >= 8 ? run - 4 : run;
    if (yearDigits < 4 || yearDigits > 6)
        return std::nullopt;
    int year = 0;
    c.digits(static_cast<int>(yearDigits), year);
    year *= sign;
    // Six digits reach past what the microsecond count holds: dates stay within
    // ±275760 years, the range of the platform's own clients.
    if (year > 275760 || year < -275760)
        return std::nullopt;
    int month = 0;
    int day = 0;
    c.take('-');
    if (!c.digits(2, month))
        return std::nullopt;
    c.take('-');
    if (!c.digits(2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month)))
        return std::nullopt;

    int hour = 0;
    int minute = 0;
    int second = 0;
    int micros = 0;
    bool utc = false;
    std::int64_t offsetMinutes = 0;
    if (c.peek() == 'T' || c.peek() == 't' || c.peek() == ' ') {
        c.skip(1);
        if (!c.digits(2, hour))
            return std::nullopt;
        const bool colons = c.take(':');
        if (c.digitAhead()) {
            if (!c.digits(2, minute))
                return std::nullopt;
            if (colons ? c.take(':') : true) {
                if (c.digitAhead()) {
                    if (!c.digits(2, second))
                        return std::nullopt;
                    if (c.take('.') || c.take(',')) {
                        const std::size_t n = c.digitRun();
                        if (n == 0)
                            return std::nullopt;
                        int value = 0;
                        const std::size_t kept = n < 6 ? n : 6;
                        c.digits(static_cast<int>(kept), value);
                        for (std::size_t i = kept; i < 6; ++i)
                            value *= 10;
                        c.skip(n - kept);
                        micros = value;
                    }
                } else if (colons) {
                    return std::nullopt;
                }
            }
        } else if (colons) {
            return std::nullopt;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;

        c.take(' ');
        if (c.take('Z') || c.take('z')) {
            utc = true;
        } else if (c.peek() == '+' || c.peek() == '-') {
            const int offsetSign = c.peek() == '-' ? -1 : 1;
            c.skip(1);
            int oh = 0;
            int om = 0;
            if (!c.digits(2, oh))
                return std::nullopt;
            c.take(':');
            if (c.digitAhead() && !c.digits(2, om))
                return std::nullopt;
            if (oh > 23 || om > 59)
                return std::nullopt;
            utc = true;
            offsetMinutes = offsetSign * (oh * 60 + om);
        }
    }
    while (c.peek() == ' ' || c.peek() == '\t' || c.peek() == '\n' || c.peek() == '\r')
        c.skip(1);
    if (!c.atEnd())
        return std::nullopt;

    std::int64_t wall = wallFromFields(year, month, day, hour, minute, second, 0, micros);
    wall -= offsetMinutes * 60 * kMicrosPerSecond;
    return DateTime(wall, utc);
}

DateTime DateTime::parse(std::string_view text)
{
    if (auto value = tryParse(text))
        return *value;
    throw JsonReadError("Invalid date-time \"" + std::string(text) + "\"");
}

int DateTime::year() const { return static_cast<int>(civilFromDays(floorDiv(m_wallMicros, kMicrosPerDay)).year); }
int DateTime::month() const { return static_cast<int>(civilFromDays(floorDiv(m_wallMicros, kMicrosPerDay)).month); }
int DateTime::day() const { return static_cast<int>(civilFromDays(floorDiv(m_wallMicros, kMicrosPerDay)).day); }

namespace {
std::int64_t microsOfDay(std::int64_t wall) { return wall - floorDiv(wall, kMicrosPerDay) * kMicrosPerDay; }
}  // namespace

int DateTime::hour() const { return static_cast<int>(microsOfDay(m_wallMicros) / (3600 * kMicrosPerSecond)); }
int DateTime::minute() const { return static_cast<int>(microsOfDay(m_wallMicros) / (60 * kMicrosPerSecond) % 60); }
int DateTime::second() const { return static_cast<int>(microsOfDay(m_wallMicros) / kMicrosPerSecond % 60); }
int DateTime::millisecond() const { return static_cast<int>(microsOfDay(m_wallMicros) / 1000 % 1000); }
int DateTime::microsecond() const { return static_cast<int>(microsOfDay(m_wallMicros) % 1000); }

int DateTime::weekday() const
{
    const std::int64_t days = floorDiv(m_wallMicros, kMicrosPerDay);  // 1970-01-01 was a Thursday
    return static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
}

std::int64_t DateTime::microsecondsSinceEpoch() const
{
    if (m_utc)
        return m_wallMicros;
    // The offset at the instant is found by correcting a first guess once.
    const std::int64_t wallSeconds = floorDiv(m_wallMicros, kMicrosPerSecond);
    std::int64_t offset = localOffsetAt(wallSeconds);
    offset = localOffsetAt(wallSeconds - offset);
    return m_wallMicros - offset * kMicrosPerSecond;
}

std::int64_t DateTime::millisecondsSinceEpoch() const { return floorDiv(microsecondsSinceEpoch(), 1000); }

DateTime DateTime::toUtc() const { return m_utc ? *this : DateTime(microsecondsSinceEpoch(), true); }

DateTime DateTime::toLocal() const { return m_utc ? fromMicrosecondsSinceEpoch(m_wallMicros, false) : *this; }

DateTime DateTime::addMicroseconds(std::int64_t micros) const
{
    if (m_utc)
        return {m_wallMicros + micros, true};
    return fromMicrosecondsSinceEpoch(microsecondsSinceEpoch() + micros, false);
}

QDateTime DateTime::toQDateTime() const
{
    const qint64 ms = millisecondsSinceEpoch();
    return m_utc ? QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()) : QDateTime::fromMSecsSinceEpoch(ms);
}

std::string DateTime::format(char separator) const
{
    const std::int64_t days = floorDiv(m_wallMicros, kMicrosPerDay);
    const Civil date = civilFromDays(days);
    const std::int64_t inDay = m_wallMicros - days * kMicrosPerDay;
    std::string out;
    out.reserve(32);
    if (date.year >= 0 && date.year <= 9999) {
        appendPadded(out, date.year, 4);
    } else if (date.year >= -9999 && date.year < 0) {
        out.push_back('-');
        appendPadded(out, -date.year, 4);
    } else {
        out.push_back(date.year < 0 ? '-' : '+');
        appendPadded(out, date.year < 0 ? -date.year : date.year, 6);
    }
    out.push_back('-');
    appendPadded(out, date.month, 2);
    out.push_back('-');
    appendPadded(out, date.day, 2);
    out.push_back(separator);
    appendPadded(out, inDay / (3600 * kMicrosPerSecond), 2);
    out.push_back(':');
    appendPadded(out, inDay / (60 * kMicrosPerSecond) % 60, 2);
    out.push_back(':');
    appendPadded(out, inDay / kMicrosPerSecond % 60, 2);
    out.push_back('.');
    appendPadded(out, inDay / 1000 % 1000, 3);
    if (inDay % 1000 != 0)
        appendPadded(out, inDay % 1000, 3);
    if (m_utc)
        out.push_back('Z');
    return out;
}

std::string DateTime::toIso8601() const { return format('T'); }

std::string DateTime::toText() const { return format(' '); }

std::size_t DateTime::hash() const { return std::hash<std::int64_t>{}(m_wallMicros) ^ (m_utc ? 0x9e37u : 0u); }

}  // namespace selvo
