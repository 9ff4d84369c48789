#pragma once

#include "braxo/api_query.h"

namespace braxo {

// Whether a record (a JSON object as the platform writes it) passes a query
// tree, as the platform's list keeps it. A field is read by its name, a
// snake_case name also as the camelCase member ("created_at" reads
// createdAt), a dotted name inside objects. Numbers compare as numbers (also
// with a text that reads as one), other texts as texts, so ISO-8601 times of
// one form compare in time order; text operations ignore ASCII case. An
// operation it does not evaluate lets the record through.
[[nodiscard]] bool matches(const Json& record, const ApiQueryFilteringGroup& group);
[[nodiscard]] bool matches(const Json& record, const ApiQuery& query);

}  // namespace braxo
