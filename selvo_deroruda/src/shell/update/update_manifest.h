#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>
#include <vector>

namespace selvo::ui {

// A failure of the self-updater; its text is shown in the update dialog.
class UpdateError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit UpdateError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// One published build of the update manifest.
struct ManifestEntry final {
    QString version;
    qint64 shortVersion = 0;
    QString url;  // the folder of the build's files, no trailing "/"
    QString platform;
};

// One line of a build's hashes.json.
struct UpdateFile final {
    QString path;            // relative to the program folder
    QByteArray hash;         // Base64 of the BLAKE2b-512 digest
    qint64 length = 0;       // bytes
};

// The entries of a manifest document; throws UpdateError when it cannot be read.
[[nodiscard]] std::vector<ManifestEntry> readManifest(const QByteArray& bytes);
// The entry of `platform` with the highest build number.
[[nodiscard]] std::optional<ManifestEntry> latestEntry(const std::vector<ManifestEntry>& entries, const QString& platform);
// The files of a hashes.json document; throws UpdateError naming "hashes.json"
// when it cannot be read or lists an unsafe path.
[[nodiscard]] std::vector<UpdateFile> readHashList(const QByteArray& bytes);

// A path that stays inside the program folder: relative, "/"-separated, no
// "..", ".", empty segment, backslash, drive or colon, and not inside the
// updater's own work folder.
[[nodiscard]] bool isSafeUpdatePath(const QString& path);
// Same scheme, host and port as `origin`.
[[nodiscard]] bool isOnOrigin(const QUrl& url, const QUrl& origin);

// The updater's work folder inside the program folder (staging and backups).
inline constexpr const char* kUpdateWorkFolder = ".selvo-update";

}  // namespace selvo::ui
