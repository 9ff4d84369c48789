#pragma once

// Files only the user may open: on POSIX systems the owner's read and write
// bits alone (0600); on Windows an access list of its own, not inherited,
// that lets the user in and nobody else.

#include <QString>

namespace selvo::ui {

[[nodiscard]] bool isOwnerOnly(const QString& path);

// Narrows the file to the user; false when that did not take. On Windows a
// folder narrowed so passes its list on to what is made in it afterwards.
[[nodiscard]] bool restrictToOwner(const QString& path);

}  // namespace selvo::ui
