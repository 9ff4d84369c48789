#pragma once

// Libraries loaded at their first use rather than with the application: each
// sits beside the application library (data/ beside the program) and hands
// over what it holds through one C entry.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace selvo::ui {

// The folders a lazily loaded library is looked for in, in order: the folder of
// the library holding this code, data/ beside the program, then the build's
// library folder (for test programs, which run from their own folders).
[[nodiscard]] QStringList lazyLibraryFolders();

// The file of the library `name` as the build writes a loadable module:
// `name.dll` on Windows, `name.so` elsewhere.
[[nodiscard]] QString lazyLibraryFileName(const QString& name);

// The entry `entry` of the library `name` (its file lazyLibraryFileName(name)),
// the library loaded for the rest of the process. Null when no folder has it
// or it has no such entry; the reason goes to `category` as a warning.
[[nodiscard]] QFunctionPointer lazyLibraryEntry(const QString& name, const char* entry,
                                                const QLoggingCategory& category);

}  // namespace selvo::ui
