#pragma once

// The storefront's template host on the stand-in: GET /api/template/schema
// (pages home, all_products, product and landing_page with sm/md/lg layouts,
// landing_page with the one section "main" that landing page documents fill;
// built-in components in the "content", "layout", "media" and "landing" categories with
// pictures under /__template/components/, theme props and the shared
// "responsive" prop) and /api/template/defaults (home and product filled;
// home also holds a row of two sections, an empty one, layout nodes, a
// component with two slots, an image and a custom node). A test can put
// its own answer (a failure, another schema, a wrong type, a delay) in place
// of either.

#include "testing/stand_in/stand_in_server.h"

#include <optional>
#include <string>

namespace selvo::testing {

// `which` is "schema" or "defaults"; none puts the demo document back.
void setTemplateHostAnswer(const StandInServer& server, const std::string& which, std::optional<Answer> answer);

// The demo answer for `which`, component pictures addressed below `origin`:
// a starting point for a scripted one (set its `delay`, say).
[[nodiscard]] Answer templateHostDemoAnswer(const std::string& which, const std::string& origin);

}  // namespace selvo::testing
