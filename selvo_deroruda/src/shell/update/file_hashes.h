#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <vector>

namespace selvo::ui {

// Base64 of the BLAKE2b-512 digest of the file's bytes; empty when the file
// cannot be read.
[[nodiscard]] QByteArray fileHashBase64(const QString& filePath);
// The same for each of `paths` below `folder`, computed several files at a
// time; blocks the calling thread.
[[nodiscard]] std::vector<QByteArray> hashFilesBlocking(const QString& folder, const QStringList& paths);
// hashFilesBlocking on a worker thread, so the window keeps painting.
QCoro::Task<std::vector<QByteArray>> hashFiles(QString folder, QStringList paths);

}  // namespace selvo::ui
