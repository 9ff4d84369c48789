#pragma once

#include "selvo_deroruda/src/shell/update/update_manifest.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace selvo::ui {

// Where the updater looks and what it may touch.
struct SelfUpdaterOptions final {
    QUrl manifestUrl;     // the storage host + "/deroruda/app-archive.json"
    QUrl allowedOrigin;   // manifest, hash list and files come only from here
    QString platform;     // the manifest platform of this program ("windows", "linux")
    qint64 installedBuild = 0;
    QString programFolder;  // the folder the listed paths are relative to
    // Starts the new program and ends this one; the default starts the host
    // program again detached with its arguments and quits.
    std::function<void()> relaunch;
};

// The desktop self-updater: reads the manifest, compares the BLAKE2b-512
// hashes of the newest build's hashes.json with the installed files, streams
// the differing files into a staging folder (each checked against its length
// and hash), and on restart swaps them in and starts the program again.
//
// The manifest carries no signature: anything the storage host serves is
// trusted once it passes the host, path, length and hash checks.
class SelfUpdater final : public QObject {
    Q_OBJECT
public:
    explicit SelfUpdater(SelfUpdaterOptions options, QObject* parent = nullptr);
    ~SelfUpdater() override;

    // Sets updateNeeded, the folder, the changed files and the download size;
    // throws UpdateError.
    QCoro::Task<> checkVersion();
    // Streams the changed files into the staging folder; throws UpdateError
    // (after deleting the staging folder) on any failure or mismatch.
    QCoro::Task<> downloadUpdate();
    // Ends a download under way; it fails with `reason`.
    void cancelDownload(const QString& reason);
    // Checks the staged files again, replaces the installed ones (rolling back
    // on failure) and relaunches; throws UpdateError when nothing was replaced.
    QCoro::Task<> restart();

    [[nodiscard]] bool updateNeeded() const { return m_updateNeeded; }
    [[nodiscard]] bool downloadFinished() const { return m_finished; }
    [[nodiscard]] double progress() const;  // 0..1
    [[nodiscard]] qint64 downloadSize() const { return m_downloadSize; }
    [[nodiscard]] qint64 received() const { return m_received; }
    [[nodiscard]] const std::vector<UpdateFile>& changedFiles() const { return m_changed; }
    [[nodiscard]] const QString& folderUrl() const { return m_folderUrl; }
    [[nodiscard]] const QString& latestVersion() const { return m_latestVersion; }
    [[nodiscard]] QString stagingFolder() const;
    [[nodiscard]] const SelfUpdaterOptions& options() const { return m_options; }

signals:
    void changed();

private:
    QCoro::Task<QByteArray> fetchSmall(const QUrl& url, QString what);
    QCoro::Task<> downloadFile(UpdateFile file);
    QUrl fileUrl(const UpdateFile& file) const;
    [[nodiscard]] QString backupFolder() const;
    void swapIn();
    void failDownload(const QString& text);

    SelfUpdaterOptions m_options;
    QNetworkAccessManager* m_network;
    bool m_updateNeeded = false;
    bool m_finished = false;
    QString m_folderUrl;
    QString m_latestVersion;
    std::vector<UpdateFile> m_changed;
    qint64 m_downloadSize = 0;
    qint64 m_received = 0;
    QPointer<QNetworkReply> m_current;
    QString m_cancelReason;
};

// The platform name this program looks for in the manifest.
[[nodiscard]] QString runningUpdatePlatform();

}  // namespace selvo::ui
