#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The store's Google Analytics measurement; off unless switched on.
struct GoogleAnalyticsIntegration final {
    static constexpr std::string_view typeName = "GoogleAnalyticsIntegration";

    std::string id = "EMPTY";  // the measurement id
    bool active = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &GoogleAnalyticsIntegration::id);
        v("active", &GoogleAnalyticsIntegration::active);
        v("metadata", &GoogleAnalyticsIntegration::metadata);
    }

    [[nodiscard]] static GoogleAnalyticsIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const GoogleAnalyticsIntegration&) const = default;
};

}  // namespace selvo
