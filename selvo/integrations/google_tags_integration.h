#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The store's Google tag. No screen edits it: it is read and written back as it is.
struct GoogleTagsIntegration final {
    static constexpr std::string_view typeName = "GoogleTagsIntegration";

    std::string key;
    bool active = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("key", &GoogleTagsIntegration::key, model::required, model::redacted);
        v("active", &GoogleTagsIntegration::active);
        v("metadata", &GoogleTagsIntegration::metadata);
    }

    [[nodiscard]] static GoogleTagsIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const GoogleTagsIntegration&) const = default;
};

}  // namespace selvo
