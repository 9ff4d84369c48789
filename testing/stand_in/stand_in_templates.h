#pragma once

// The storefront's template host on the stand-in: GET /api/template/schema
// (pages home, all_products, product and landing_page) and
// /api/template/defaults. A test can put its own answer (a failure, another
// schema) in place of either.

#include "testing/stand_in/stand_in_server.h"

#include <optional>
#include <string>

namespace selvo::testing {

// `which` is "schema" or "defaults"; none puts the demo document back.
void setTemplateHostAnswer(const StandInServer& server, const std::string& which, std::optional<Answer> answer);

}  // namespace selvo::testing
