#pragma once

#include "selvo/core/json.h"

namespace simdjson::dom {
class element;
}

namespace selvo {

// Records of other model families that products and landing pages embed, held as
// their JSON objects until those families have models of their own here.

// A lite orders report: an object is kept, any other value gives null. Never fails.
[[nodiscard]] Json heldLiteOrdersReport(simdjson::dom::element value);

// A category resource: must be an object.
[[nodiscard]] Json heldCategory(simdjson::dom::element value);

}  // namespace selvo
