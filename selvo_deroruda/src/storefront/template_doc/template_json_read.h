#pragma once

// Shared pieces of the document and schema readers (their .cpp files only).

#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/read.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace selvo::template_doc {

// A member of an object; nullptr when absent.
[[nodiscard]] const OrderedJson* findMember(const OrderedJson& object, const char* key);
// Texts as they are, reals as JSON writes them, anything else as its JSON text.
[[nodiscard]] std::string jsonValueText(const OrderedJson& value);
[[noreturn]] void failKind(const model::Where& at, std::string_view expected, const OrderedJson& got);
[[nodiscard]] TemplateComponent readNode(const OrderedJson& json, const model::Where& at);
// Absent or null: empty; not an array: an error; each element must be a node object.
[[nodiscard]] ComponentList readNodeList(const OrderedJson* json, const model::Where& at);

}  // namespace selvo::template_doc
