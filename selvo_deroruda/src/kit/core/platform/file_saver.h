#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace selvo::ui {

// Writes files into the user's Downloads folder. A file of the same name
// holding the same bytes is replaced; one holding other bytes is kept and the
// new file becomes "name (2).ext", "name (3).ext"… Registered in the root scope as holder<FileSaver>(); tests give it a
// folder of their own.
class FileSaver final : public QObject {
    Q_OBJECT
public:
    // `folder` empty: the user's Downloads folder.
    explicit FileSaver(QString folder = {}, QObject* parent = nullptr);

    // The full path written. Throws std::runtime_error when the folder is
    // unknown or the file cannot be written.
    QString saveToDownloads(const QByteArray& bytes, const QString& fileName) const;

    [[nodiscard]] static FileSaver* of(const QObject* object);

private:
    QString m_folder;
};

}  // namespace selvo::ui
