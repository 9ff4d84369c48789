#pragma once

#include <QString>

namespace selvo::runner {

// An installed update keeps the files it replaced in
// `<programFolder>/.selvo-update/previous` until the next update check of a
// program that started. When the updated application library does not load,
// this puts those files back in their places (the failed ones are removed)
// and empties the folder. The names of the files put back; none when there
// was no previous install or a file could not be moved.
QStringList restorePreviousInstall(const QString& programFolder);

}  // namespace selvo::runner
