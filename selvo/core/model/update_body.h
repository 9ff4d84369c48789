#pragma once

#include "selvo/core/json.h"

#include <string>
#include <vector>

namespace selvo {

// The update body: the keys of `all` in order, keeping a null value only when its
// key is listed in `setToNull`.
[[nodiscard]] Json toUpdateJson(const Json& all, const std::vector<std::string>& setToNull);

template <typename Update>
[[nodiscard]] Json toUpdateJson(const Update& update)
{
    return toUpdateJson(update.toJson(), update.setToNull);
}

}  // namespace selvo
