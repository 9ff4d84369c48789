#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A category as a product or a store embeds it: no id, only what is shown.
struct EmbaddedCategory final {
    static constexpr std::string_view typeName = "EmbaddedCategory";

    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> photoUrl;
    std::optional<std::string> ondarkPhotoUrl;  // for dark backgrounds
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
};

}  // namespace selvo
