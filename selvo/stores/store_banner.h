#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// An announcement shown on the storefront.
struct StoreBanner final {
    static constexpr std::string_view typeName = "StoreBanner";

    std::string title;
    std::optional<std::string> url;
    bool enabled = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("title", &StoreBanner::title, model::required);
        v("url", &StoreBanner::url);
        v("enabled", &StoreBanner::enabled);
        v("metadata", &StoreBanner::metadata);
    }

    [[nodiscard]] static StoreBanner fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreBanner&) const = default;
    template <class F>
    [[nodiscard]] StoreBanner copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
