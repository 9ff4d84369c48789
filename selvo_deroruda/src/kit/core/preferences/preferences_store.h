#pragma once

#include "selvo/core/json.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace selvo::ui {

// A preference could not be written (or the file may not be touched).
class PreferencesError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key-value preferences of the application: one JSON object in one file,
// keys kept exactly as given (they may hold URLs, slashes, dots), every write
// replacing the file atomically. An app-wide holder of the root scope.
//
// Another instance of the application may write the file too: every write
// reads it again first and changes only its own key, so it never takes back
// what the other wrote (valueChanged tells each key it changed).
//
// A file that exists but cannot be read as a JSON object is renamed aside
// (openError() says so and setAsidePath() names the copy) and the store starts
// empty. When it cannot even be set aside, the store refuses every write, so
// the unreadable file is never overwritten.
class PreferencesStore final : public QObject {
    Q_OBJECT
public:
    explicit PreferencesStore(QString filePath = defaultFilePath(), QObject* parent = nullptr);

    // preferences.json in the user's configuration folder for this application.
    [[nodiscard]] static QString defaultFilePath();

    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    // Empty when the file was read (or did not exist yet).
    [[nodiscard]] const QString& openError() const { return m_openError; }
    [[nodiscard]] const QString& setAsidePath() const { return m_setAsidePath; }
    [[nodiscard]] bool isWritable() const { return m_writable; }

    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] std::optional<Json> value(const QString& key) const;
    // Each typed getter answers nothing when the key is absent or holds another kind.
    [[nodiscard]] std::optional<QString> getString(const QString& key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString& key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString& key) const;
    [[nodiscard]] std::optional<double> getDouble(const QString& key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString& key) const;

    // Writes the whole store with the change; throws PreferencesError and keeps
    // the previous value when the file cannot be written.
    void setValue(const QString& key, Json value);
    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void setInt(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setStringList(const QString& key, const QStringList& value);
    void remove(const QString& key);
    // Changes `key` from its value as stored now (the file read again just
    // before): `change` gets that value, none when absent, and answers the new
    // one, none to remove it. What `change` throws goes out and nothing is
    // written; a failed write throws as setValue.
    void update(const QString& key, const std::function<std::optional<Json>(const std::optional<Json>& stored)>& change);

signals:
    void valueChanged(const QString& key);

private:
    void load();
    // The file's object when another instance wrote it since; answers the keys it changed.
    QStringList takeFileChanges();
    void write(const Json& values);

    QString m_filePath;
    QString m_openError;
    QString m_setAsidePath;
    bool m_writable = true;
    Json m_values;  // always an object
};

}  // namespace selvo::ui
