#pragma once
// Windows only, without Qt: the loader of selvo.exe uses it before any Qt
// library is loaded, the host again when data/app.dll does not load.
#include "runner/load_failure_text.h"

#include <string>
#include <vector>

namespace selvo::runner {

// The libraries a program or library imports, in the order its import table gives.
[[nodiscard]] std::vector<std::wstring> importedLibraries(const std::wstring& path);

// Why the library at `path` does not load; the dependencies are searched as
// the loader searches them (the program's folder, Windows' folders, PATH).
[[nodiscard]] LoadFailure findLoadFailure(const std::wstring& path, unsigned long error);

// The language of Windows' own texts for this user.
[[nodiscard]] FailureLanguage windowsLanguage();

// The application's preferences file, where the host's toolkit keeps it: in
// the user's local application data (empty when Windows names no such folder).
[[nodiscard]] std::wstring applicationPreferencesPath();

// The language the merchant chose in the application (its preferences file),
// else Windows' own.
[[nodiscard]] FailureLanguage chosenLanguage();

// Finds why `path` did not load (`error` from the failed load), writes it to
// the standard error and shows it in a message box, in `language`.
void reportLoadFailure(const std::wstring& path, const std::wstring& shown, unsigned long error,
                       FailureLanguage language);

}  // namespace selvo::runner
