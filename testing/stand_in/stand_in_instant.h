#pragma once

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

namespace selvo::testing {

// The UTC calendar fields of an instant (gmtime_r has no Windows spelling).
inline std::tm standInUtcFields(std::time_t t)
{
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    return tm;
}

// Milliseconds since the epoch of an ISO-8601 text (Z or an offset, local
// texts read as UTC); nothing when it does not read.
inline std::optional<long long> standInInstant(const std::string& text)
{
    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) < 6)
        return std::nullopt;
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
#ifdef _WIN32
    long long ms = static_cast<long long>(_mkgmtime(&tm)) * 1000;
#else
    long long ms = static_cast<long long>(timegm(&tm)) * 1000;
#endif
    std::size_t at = static_cast<std::size_t>(used);
    if (at < text.size() && text[at] == '.') {
        int digits = 0, fraction = 0;
        for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
            if (digits++ < 3)
                fraction = fraction * 10 + (text[at] - '0');
        while (digits++ < 3)
            fraction *= 10;
        ms += fraction;
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh = 0, om = 0;
        if (std::sscanf(text.c_str() + at + 1, "%2d:%2d", &oh, &om) >= 1)
            ms -= (text[at] == '+' ? 1 : -1) * (oh * 3600LL + om * 60LL) * 1000;
    }
    return ms;
}

// An instant in milliseconds since the epoch as the API writes it.
inline std::string standInIsoOfMs(long long msSinceEpoch)
{
    const std::tm tm = standInUtcFields(static_cast<std::time_t>(msSinceEpoch / 1000));
    char buffer[96];  // room for any int, so GCC sees no truncation
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(msSinceEpoch % 1000));
    return buffer;
}

inline long long standInNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The present moment as the API writes it ("2025-01-02T03:04:05.678Z").
inline std::string standInNowIso()
{
    return standInIsoOfMs(standInNowMs());
}

// A write's stamp: now, or just after `previous` (a record's "updatedAt") when
// that is later, so that each write of a record reads as its newest.
inline std::string standInStampAfter(const std::string& previous)
{
    long long at = standInNowMs();
    if (const auto stamp = standInInstant(previous); stamp && *stamp >= at)
        at = *stamp + 1;
    return standInIsoOfMs(at);
}

}  // namespace selvo::testing
