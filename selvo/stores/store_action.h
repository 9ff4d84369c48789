#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

enum class StoreActionType { link, whatsapp, telegram, phone };

template <>
struct EnumTable<StoreActionType> {
    static constexpr std::string_view typeName = "StoreActionType";
    static constexpr std::array entries = enumEntries("link", "whatsapp", "telegram", "phone");
};

// The storefront's call-to-action button.
struct StoreAction final {
    static constexpr std::string_view typeName = "StoreAction";

    std::string label;
    std::string url;
    StoreActionType type = StoreActionType::link;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("label", &StoreAction::label, model::required);
        v("url", &StoreAction::url, model::required);
        v("type", &StoreAction::type, model::required);
    }

    [[nodiscard]] static StoreAction fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreAction&) const = default;
    template <class F>
    [[nodiscard]] StoreAction copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
