#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace selvo {

// Who sees a template component or a store template in the marketplace: private
// (the default), unlisted (installable by link only), public (listed), deprecated.
enum class TemplateComponentPolicy { private_, unlisted, public_, deprecated };

template <>
struct EnumTable<TemplateComponentPolicy> {
    static constexpr std::string_view typeName = "TemplateComponentPolicy";
    static constexpr std::array entries = enumEntries("private", "unlisted", "public", "deprecated");
};

// Trimmed and lower-cased before matching; anything unknown, the empty text
// included, is private. Never fails.
[[nodiscard]] TemplateComponentPolicy templateComponentPolicyFromWire(std::string_view text);
// The same for a present JSON value, which must be text (JsonReadError otherwise).
[[nodiscard]] TemplateComponentPolicy templateComponentPolicyFromJson(simdjson::dom::element value);

}  // namespace selvo
