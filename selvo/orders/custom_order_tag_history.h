#pragma once

#include "selvo/core/model/model.h"
#include "selvo/orders/custom_order_tag.h"

namespace selvo {

// A tag put on an order, kept in the order's metadata "customOrderTagHistories"
// (oldest first), with a full copy of the tag as it was when applied.
struct CustomOrderTagHistory final {
    static constexpr std::string_view typeName = "CustomOrderTagHistory";

    std::optional<std::string> userId;
    CustomOrderTag tag;
    std::optional<std::string> note;
    DateTime createdAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("userId", &CustomOrderTagHistory::userId);
        v("tag", &CustomOrderTagHistory::tag, model::required);
        v("note", &CustomOrderTagHistory::note);
        v("createdAt", &CustomOrderTagHistory::createdAt, model::required);
    }

    [[nodiscard]] static CustomOrderTagHistory fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CustomOrderTagHistory&) const = default;
    template <class F>
    [[nodiscard]] CustomOrderTagHistory copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
