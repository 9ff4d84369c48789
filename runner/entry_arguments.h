#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace selvo::runner {

// The application's entry arguments: every command-line argument after the
// program itself, as UTF-8, in order. An argument that is not valid text
// becomes an empty one, so positions always match the command line.
[[nodiscard]] QList<QByteArray> entryArguments(const QStringList& commandLine);

}  // namespace selvo::runner
