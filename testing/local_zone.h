#pragma once

// The process's local time zone for a scope (the TZ variable), then the one
// before it again. Windows' runtime reads TZ in its own form, a name and the
// hours west of UTC: the zones the tests use are given in it there.

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <ctime>
#include <optional>

namespace selvo::testing {

class LocalZoneScope final {
public:
    explicit LocalZoneScope(const char* zone)
    {
        if (qEnvironmentVariableIsSet("TZ"))
            m_before = qgetenv("TZ");
        qputenv("TZ", runtimeForm(zone));
        tzset();
    }
    ~LocalZoneScope()
    {
        if (m_before)
            qputenv("TZ", *m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZoneScope(const LocalZoneScope&) = delete;
    LocalZoneScope& operator=(const LocalZoneScope&) = delete;

private:
    static QByteArray runtimeForm(const char* zone)
    {
#ifdef _WIN32
        if (std::strcmp(zone, "Africa/Algiers") == 0)
            return "CET-1";  // one hour east all year
#endif
        return zone;
    }

    std::optional<QByteArray> m_before;
};

}  // namespace selvo::testing
