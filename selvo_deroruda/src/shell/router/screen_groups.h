#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>

namespace selvo::ui {

class Clock;
class OverlayHost;

// A screen group that could not be made available; worth another try.
class ScreenGroupLoadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static constexpr const char* typeName = "ScreenGroupLoadError";
};

// The groups of screens a route needs before it opens. A loader makes its group
// available; loading a loaded group completes at once. Groups without a loader
// of their own are ready from the start.
class ScreenGroups final {
public:
    using Loader = std::function<QCoro::Task<>()>;
    using Printer = std::function<void(const QString& line)>;

    static constexpr int maxAttempts = 3;
    static constexpr int retryDelayMs = 800;

    void setLoader(const QString& group, Loader loader);
    [[nodiscard]] bool isLoaded(const QString& group) const;

    // Loads `group` with the loading overlay over `overlay` (none: no overlay),
    // up to three tries 800 ms apart on `clock` for ScreenGroupLoadError; any
    // other error fails at once. Fails with the last error. Once `context` (the
    // router holding these groups) has gone, the load ends touching nothing.
    QCoro::Task<> load(QString group, OverlayHost* overlay, Clock* clock, QObject* context, Printer print);

private:
    QHash<QString, Loader> m_loaders;
    QHash<QString, bool> m_loaded;
};

}  // namespace selvo::ui
