#pragma once

#include <string>

namespace selvo::testing {

// A PNG of one colour with a lighter diagonal band, stored without compression.
[[nodiscard]] std::string standInPng(int r, int g, int b, int width, int height);

}  // namespace selvo::testing
