#pragma once

#include "selvo_deroruda/services/credential_store.h"

#include <QString>

#include <map>

namespace selvo::ui {

// Credentials in one JSON object of texts in a file that only the user may
// read (mode 0600), for machines without a keyring service. Every change
// rewrites the file atomically; the mode is set before anything is written and
// checked after. A file found with a wider mode is narrowed to 0600 before it
// is read. A file that cannot be parsed is replaced at the next write.
class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(QString filePath);

    // credentials.json in the given folder.
    [[nodiscard]] static QString filePathIn(const QString& folder);

    [[nodiscard]] const QString& filePath() const { return m_filePath; }

    QCoro::Task<std::optional<QString>> get(QString key) override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    // Reads the file and writes it back, so a folder or file that cannot be
    // written is found before the session is handed over.
    QCoro::Task<> probe() override;

private:
    void load();
    void write(const std::map<QString, QString>& values) const;

    QString m_filePath;
    bool m_loaded = false;
    std::map<QString, QString> m_values;
};

}  // namespace selvo::ui
