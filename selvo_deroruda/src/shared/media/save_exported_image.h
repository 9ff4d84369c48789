#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class QObject;

namespace selvo::ui {

// Writes an exported picture into the Downloads folder (the file saver above
// `context`) as <name>.<extension>, replacing one of that name, and gives the
// full path. Only the base name of `name` is used. Failures reach the caller.
QCoro::Task<std::optional<QString>> saveExportedImageBytes(const QObject* context, QByteArray bytes,
                                                           QString mimeType, QString extension, QString name);

// "image/jpeg" for jpg and jpeg, "image/webp" for webp, else "image/png".
[[nodiscard]] QString mimeTypeForImageExtension(const QString& extension);

}  // namespace selvo::ui
