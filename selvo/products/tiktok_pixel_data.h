#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/pixel_events.h"

namespace selvo {

// The TikTok pixels a product reports to, and with which events.
struct TiktokPixelData final {
    static constexpr std::string_view typeName = "TiktokPixelData";

    bool enabled = true;
    std::optional<List<std::string>> ids;  // null and [] differ
    std::optional<TiktokPixelEvent> objective;
    std::optional<TiktokPixelEvent> draftObjective;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("enabled", &TiktokPixelData::enabled);
        v("ids", &TiktokPixelData::ids);
        v("objective", &TiktokPixelData::objective);
        v("draftObjective", &TiktokPixelData::draftObjective);
    }

    [[nodiscard]] static TiktokPixelData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TiktokPixelData&) const = default;
};

}  // namespace selvo
