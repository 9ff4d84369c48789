#pragma once

#include "selvo_deroruda/src/shell/update/self_updater.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace selvo::ui {

class Clock;

// A change notifier over one self-updater: runs its version check and its
// download, keeps the last error ("no_remote_update" when the check found
// nothing newer) and forwards the updater's changes. Never throws.
class DesktopUpdateCoordinator final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDownloadLimit{1800};

    DesktopUpdateCoordinator(SelfUpdaterOptions options, Clock* clock, QObject* parent = nullptr);

    QCoro::Task<> checkForRemoteUpdate();
    // Completes when the download finished, failed or ran past kDownloadLimit.
    QCoro::Task<> startDownload();
    // Installs the downloaded files and restarts; a failure becomes the last error.
    QCoro::Task<> restartApp();
    // Stops a download under way and deletes the coordinator once no operation
    // of it runs any more.
    void dispose();

    [[nodiscard]] bool hasRemoteUpdate() const { return m_updater->updateNeeded(); }
    [[nodiscard]] double downloadProgress() const { return m_updater->progress(); }
    [[nodiscard]] bool downloadFinished() const { return m_updater->downloadFinished(); }
    [[nodiscard]] const std::optional<QString>& lastError() const { return m_lastError; }
    [[nodiscard]] SelfUpdater* updater() const { return m_updater; }

    static constexpr const char* kNoRemoteUpdate = "no_remote_update";

signals:
    void changed();

private:
    struct Busy;

    SelfUpdater* m_updater;
    Clock* m_clock;
    std::optional<QString> m_lastError;
    int m_busy = 0;
    bool m_disposed = false;
};

}  // namespace selvo::ui
