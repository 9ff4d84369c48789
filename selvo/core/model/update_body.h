#pragma once

#include "selvo/core/json.h"

#include <string>
#include <vector>

namespace selvo {

// The body of an update request: the keys of `all` in order, keeping a key whose
// value is not null, and a null key only when setToNull names it (sent as null).
// Only top-level keys are filtered. Never fails; a non-object gives {}.
[[nodiscard]] Json toUpdateJson(const Json& all, const std::vector<std::string>& setToNull);

template <class U>
[[nodiscard]] Json toUpdateJson(const U& update)
{
    return toUpdateJson(update.toJson(), update.setToNull);
}

}  // namespace selvo
