#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The category as a product or a store embeds it, without an id.
struct EmbaddedCategory final {
    static constexpr std::string_view typeName = "EmbaddedCategory";

    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> photoUrl;
    std::optional<std::string> ondarkPhotoUrl;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &EmbaddedCategory::name, model::required);
        v("description", &EmbaddedCategory::description);
        v("photoUrl", &EmbaddedCategory::photoUrl);
        v("ondarkPhotoUrl", &EmbaddedCategory::ondarkPhotoUrl);
        v("metadata", &EmbaddedCategory::metadata);
    }

    [[nodiscard]] static EmbaddedCategory fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EmbaddedCategory&) const = default;
    template <class F>
    [[nodiscard]] EmbaddedCategory copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
