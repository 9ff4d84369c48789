#pragma once

#include "selvo/core/model/json_map.h"

#include <cstdint>
#include <string>

namespace selvo {

// The documents a new landing page starts from (its `defaults`). Each call builds a
// new document.

// The page built around one picture, with an order form; its picture's src is the
// placeholder "{{image url}}".
[[nodiscard]] JsonMap imageLandingPageDefaults();

// A navigation bar, a floating order button and a spacer.
[[nodiscard]] JsonMap emptyLandingPageDefaults();

// The picture page with every src "{{image url}}" replaced by imageUrl.
[[nodiscard]] JsonMap defaultsWithImageUrl(const std::string& imageUrl);

// The empty page with an AI placeholder carrying the prompt after the navigation
// bar; the placeholder's instance id ends with the time in microseconds.
[[nodiscard]] JsonMap buildAiPlusLandingPageDefaults(const std::string& prompt);
[[nodiscard]] JsonMap buildAiPlusLandingPageDefaults(const std::string& prompt, std::int64_t nowMicros);

}  // namespace selvo
