#pragma once
// A start that fails before the application runs, told to the merchant in
// the language the application was left in.
#include "runner/load_failure_text.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace selvo::runner {

// The application's preferences, where it keeps the language chosen
// (PreferencesStore::defaultFilePath: the same file).
[[nodiscard]] QString applicationPreferencesFile();

// The language chosen in the application (the "locale" of `preferencesFile`),
// else the first of the system's.
[[nodiscard]] FailureLanguage startFailureLanguage(const QString& preferencesFile = applicationPreferencesFile());

// The platform plugin the toolkit will load none of: where it looks for it
// first, or the one of the requested ones that is there but does not load.
struct MissingPlatformPlugin final {
    QString path;
    QString shown;  // as the merchant finds it: from the program's folder when inside it
    bool present = false;
};

// The platforms asked for, in order: -platform or --platform in `arguments`,
// else `fromEnvironment` (QT_QPA_PLATFORM), else `fallback` (the toolkit's
// own); each without its arguments, lowercase.
[[nodiscard]] QStringList requestedPlatforms(const QStringList& arguments, const QString& fromEnvironment,
                                             const QString& fallback);

// Before the toolkit starts, with no application object yet: looks for the
// requested platform plugins as the toolkit will (its library paths, qt.conf
// beside the program), and answers none when one of them loads. The toolkit's
// own message for a missing plugin is in English.
[[nodiscard]] std::optional<MissingPlatformPlugin> findMissingPlatformPlugin(int argc, char** argv);

// Shows `text` in a box, right to left in Arabic, until the merchant closes it.
void showStartFailure(const QString& text, FailureLanguage language);

}  // namespace selvo::runner
