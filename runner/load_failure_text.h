#pragma once
// Why the program cannot start, in the merchant's words. Without Qt or
// Windows' headers: the loader of selvo.exe uses it before any Qt library is
// loaded, the host on every system.
#include <optional>
#include <string>
#include <string_view>

namespace selvo::runner {

// What keeps a library from loading, found by walking its imports.
struct LoadFailure final {
    std::wstring missing;   // the first library not found, or empty
    std::wstring neededBy;  // the library that imports it (empty: the one asked for)
    unsigned long error = 0;  // the loader's error when nothing is missing
};

enum class FailureLanguage { arabic, french, english };

// The language of a language code or tag ("ar", "fr_DZ", "en-US"); English
// for any other.
[[nodiscard]] FailureLanguage failureLanguageOf(std::wstring_view code);

// The language the application stored in its preferences (`preferences`: the
// file's text, its "locale"); none when it holds none or cannot be read.
[[nodiscard]] std::optional<FailureLanguage> storedFailureLanguage(std::string_view preferences);

// The merchant's message; `shown` names the library as the merchant finds it,
// `reason` is the system's when nothing is missing.
[[nodiscard]] std::wstring loadFailureMessage(const LoadFailure& failure, const std::wstring& shown,
                                              FailureLanguage language, const std::wstring& reason);

}  // namespace selvo::runner
