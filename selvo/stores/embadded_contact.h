#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

enum class EmbaddedContactType {
    phone,
    email,
    facebook,
    twitter,
    instagram,
    linkedin,
    website,
    whatsapp,
    telegram,
    signal,
    viber,
    skype,
    zoom,
    other,
};

template <>
struct EnumTable<EmbaddedContactType> {
    static constexpr std::string_view typeName = "EmbaddedContactType";
    static constexpr std::array entries =
        enumEntries("phone", "email", "facebook", "twitter", "instagram", "linkedin", "website", "whatsapp",
                    "telegram", "signal", "viber", "skype", "zoom", "other");
};

// One way to reach a store; `value` is the number, address, handle or link.
struct EmbaddedContact final {
    static constexpr std::string_view typeName = "EmbaddedContact";

    std::optional<std::string> name;
    EmbaddedContactType type = EmbaddedContactType::phone;
    std::string value;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &EmbaddedContact::name);
        v("type", &EmbaddedContact::type, model::required);
        v("value", &EmbaddedContact::value, model::required);
        v("metadata", &EmbaddedContact::metadata);
    }

    [[nodiscard]] static EmbaddedContact fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const EmbaddedContact&) const = default;
    template <class F>
    [[nodiscard]] EmbaddedContact copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
