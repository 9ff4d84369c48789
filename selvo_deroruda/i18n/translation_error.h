#pragma once

#include <stdexcept>
#include <string>

namespace selvo::i18n {

// Loading or reading a locale's text table failed; the current locale stays.
class TranslationLoadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace selvo::i18n
