#pragma once

// The TypeScript declaration of a custom component's `props` (and `slots`),
// built from its props schema and slots schema, for the code editor's
// completion and checks.

#include <string>
#include <string_view>

namespace selvo {
class Json;
}

namespace selvo::template_doc {

// Lines ending in "\n", the last one included. `slotsSchema` null means none.
[[nodiscard]] std::string buildSelvoCustomComponentPropsExtraLib(const Json& propsSchema, const Json& slotsSchema);

namespace props_typings {

// Appends the slots member lines.
void writeSlotsBlock(std::string& out, const Json& slotsSchema);
// The TypeScript type of one prop schema (an object).
[[nodiscard]] std::string schemaToTsType(const Json& schema);
// The name as a property key: bare when a plain identifier, else quoted.
[[nodiscard]] std::string tsPropertyName(std::string_view name);
[[nodiscard]] bool isValidIdent(std::string_view name);

}  // namespace props_typings

}  // namespace selvo::template_doc
