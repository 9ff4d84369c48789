#pragma once

#include "selvo_deroruda/services/credential_store.h"

#include <QString>

#include <map>
#include <optional>
#include <string>

namespace selvo::ui {

// Credentials in one JSON object of texts in a file that only the user may
// read (mode 0600), for machines without a keyring service. Every change
// rewrites the file atomically; the mode is set before anything is written and
// checked after; a change that leaves the text as the file holds it writes
// nothing. A file found with a wider mode is narrowed to 0600 before it is
// read. A file that cannot be parsed is replaced at the next write.
class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(QString filePath);

    // credentials.json in the given folder.
    [[nodiscard]] static QString filePathIn(const QString& folder);

    [[nodiscard]] const QString& filePath() const { return m_filePath; }

    QCoro::Task<std::optional<QString>> get(QString key) override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    // Reads the file and writes it back (or, when it already holds what would be
    // written, checks that it and its folder can be written), so a folder or
    // file that cannot be written is found before the session is handed over.
    QCoro::Task<> probe() override;

private:
    void load();
    // Writes the values unless the file holds their text already.
    void store(const std::map<QString, QString>& values);
    void write(const std::string& text) const;

    QString m_filePath;
    bool m_loaded = false;
    std::map<QString, QString> m_values;
    std::optional<std::string> m_fileText;  // as last read or written; none while there is no file
};

}  // namespace selvo::ui
