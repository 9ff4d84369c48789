#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A tag that a merchant defines for a store; tags are matched by name.
struct CustomOrderTag final {
    static constexpr std::string_view typeName = "CustomOrderTag";

    std::optional<std::string> userId;
    std::string name;
    std::optional<std::string> note;
    std::int64_t color = 0;  // 32-bit ARGB

    template <class V>
    static constexpr void fields(V& v)
    {
        v("userId", &CustomOrderTag::userId);
        v("name", &CustomOrderTag::name, model::required);
        v("note", &CustomOrderTag::note);
        v("color", &CustomOrderTag::color, model::required);
    }

    [[nodiscard]] static CustomOrderTag fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CustomOrderTag&) const = default;
    template <class F>
    [[nodiscard]] CustomOrderTag copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// The store's catalogue of custom tags, kept in its metadata "customOrderTags".
// Absent or null gives an empty list; a malformed entry throws JsonReadError.
[[nodiscard]] List<CustomOrderTag> customOrderTags(const JsonMap& storeMetadata);

}  // namespace selvo
