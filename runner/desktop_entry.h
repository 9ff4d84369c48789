#pragma once

#include <QString>

namespace selvo::runner {

// The desktop entry that makes this program the handler of "selvo:" links
// (the browser's sign-in callback).
[[nodiscard]] QString desktopEntryText(const QString& programPath);
// The command Windows runs for a link: the program, then the link.
[[nodiscard]] QString linkSchemeCommand(const QString& programPath);
// Writes it into `folder` (the user's applications folder by default) when it
// differs, and asks the desktop to route the scheme to it. On Windows `folder`
// is the registry key of the user's classes (HKCU\Software\Classes by
// default) and the scheme's class is written there. False when the entry
// cannot be written.
bool registerLinkScheme(const QString& programPath, QString folder = {}, bool askDesktop = true);

}  // namespace selvo::runner
