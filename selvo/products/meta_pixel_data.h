#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/pixel_events.h"

namespace selvo {

// The Meta pixels a product reports to, and with which events.
struct MetaPixelData final {
    static constexpr std::string_view typeName = "MetaPixelData";

    bool enabled = true;
    std::optional<List<std::string>> ids;  // null and [] differ
    std::optional<MetaPixelEvent> objective;
    std::optional<MetaPixelEvent> draftObjective;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("enabled", &MetaPixelData::enabled);
        v("ids", &MetaPixelData::ids);
        v("objective", &MetaPixelData::objective);
        v("draftObjective", &MetaPixelData::draftObjective);
    }

    [[nodiscard]] static MetaPixelData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MetaPixelData&) const = default;
};

}  // namespace selvo
