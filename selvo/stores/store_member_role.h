#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

// A team member's role. Orders are assigned to members of the confermer role
// (spelled so on the wire).
enum class StoreMemberRole { editor, viewer, confermer };

template <>
struct EnumTable<StoreMemberRole> {
    static constexpr std::string_view typeName = "StoreMemberRole";
    static constexpr std::array entries = enumEntries("editor", "viewer", "confermer");
};

}  // namespace selvo
