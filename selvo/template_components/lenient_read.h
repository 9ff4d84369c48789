#pragma once

// Tolerant readers of the marketplace records (template components and store
// templates), for `model::readWith`: they take a present, non-null value and
// never fail.

#include "selvo/core/model/date_time.h"
#include "selvo/core/model/json_map.h"
#include "selvo/core/model/list.h"

#include <optional>
#include <string>

namespace simdjson::dom {
class element;
}

namespace selvo::lenient {

// A list gives the text form of each element: text as it is, numbers in decimal,
// null elements dropped, other values as JSON text. Anything else gives an empty list.
[[nodiscard]] List<std::string> textList(simdjson::dom::element value);
// An object as it is; anything else gives an empty object.
[[nodiscard]] JsonMap object(simdjson::dom::element value);
// An object as it is; anything else gives null.
[[nodiscard]] std::optional<JsonMap> optionalObject(simdjson::dom::element value);
// Non-empty ISO-8601 text; anything else, or text that does not parse, gives null.
[[nodiscard]] std::optional<DateTime> date(simdjson::dom::element value);
// As date, with the local time of reading in place of null (creation dates).
[[nodiscard]] DateTime dateOrNow(simdjson::dom::element value);

}  // namespace selvo::lenient
