#pragma once

#include "selvo/core/json.h"

#include <string_view>

namespace selvo {

enum class RealtimeCrudEvents { created, updated, deleted };

[[nodiscard]] std::string_view toWire(RealtimeCrudEvents event);

// The payload of the resource channels: what happened and the resource as the API returns it.
struct RealtimeCrudEvent final {
    RealtimeCrudEvents event = RealtimeCrudEvents::created;
    Json data;

    // Throws JsonReadError when "event" is not one of the three wire strings.
    [[nodiscard]] static RealtimeCrudEvent fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;

    friend bool operator==(const RealtimeCrudEvent&, const RealtimeCrudEvent&) = default;
};

}  // namespace selvo
