#pragma once

#include "selvo/core/json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace selvo {

// A Zimou Express wilaya. No value equality: match selections by id.
struct ZimouState final {
    std::int64_t id = 0;
    std::string name;

    // "id" an integer and "name" text, else JsonReadError.
    [[nodiscard]] static ZimouState fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
};

// A Zimou Express commune.
struct ZimouCity final {
    std::int64_t id = 0;
    std::string name;
    std::int64_t wilayaId = 0;
    std::optional<std::string> zipCode;
    std::optional<ZimouState> wilaya;

    [[nodiscard]] static ZimouCity fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
