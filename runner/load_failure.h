#pragma once
// Windows only, without Qt: the loader of selvo.exe uses it before any Qt
// library is loaded, the host again when data/app.dll does not load.
#include <string>
#include <vector>

namespace selvo::runner {

// What keeps a library from loading, found by walking its imports.
struct LoadFailure final {
    std::wstring missing;   // the first library not found, or empty
    std::wstring neededBy;  // the library that imports it (empty: the one asked for)
    unsigned long error = 0;  // the loader's error when nothing is missing
};

// The libraries a program or library imports, in the order its import table gives.
[[nodiscard]] std::vector<std::wstring> importedLibraries(const std::wstring& path);

// Why the library at `path` does not load; the dependencies are searched as
// the loader searches them (the program's folder, Windows' folders, PATH).
[[nodiscard]] LoadFailure findLoadFailure(const std::wstring& path, unsigned long error);

// The merchant's message in `language` (a Windows language id: Arabic,
// French, else English); `shown` names the library as the merchant finds it.
[[nodiscard]] std::wstring loadFailureMessage(const LoadFailure& failure, const std::wstring& shown,
                                              unsigned short language);

// Finds why `path` did not load (`error` from the failed load), writes it to
// the standard error and shows it in a message box, in Windows' own language.
void reportLoadFailure(const std::wstring& path, const std::wstring& shown, unsigned long error);

}  // namespace selvo::runner
