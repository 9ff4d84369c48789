#pragma once

#include <string>

namespace selvo {

// The texts a request that got no answer is told with, by why; the
// application sets them in the user's language (English until then), so every
// error text shown from such a failure reads in it.
struct TransportTexts final {
    std::string noConnection = "No internet connection";
    std::string unreachable = "The platform cannot be reached";
    std::string timedOut = "Request timed out";
};

void setTransportTexts(TransportTexts texts);
[[nodiscard]] const TransportTexts& transportTexts();

}  // namespace selvo
