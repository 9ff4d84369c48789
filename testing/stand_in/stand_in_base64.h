#pragma once

#include <string>
#include <vector>

namespace selvo::testing {

// Decodes Base64 text, skipping padding and line breaks.
[[nodiscard]] std::vector<unsigned char> base64Decode(const std::string& text);

}  // namespace selvo::testing
