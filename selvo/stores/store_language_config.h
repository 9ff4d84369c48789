#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One language a store offers.
struct StoreLanguageConfig final {
    static constexpr std::string_view typeName = "StoreLanguageConfig";

    std::string code;
    std::string name;
    std::string nativeName;
    bool rtl = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("code", &StoreLanguageConfig::code, model::required);
        v("name", &StoreLanguageConfig::name, model::required);
        v("nativeName", &StoreLanguageConfig::nativeName, model::required);
        v("rtl", &StoreLanguageConfig::rtl);
    }

    [[nodiscard]] static StoreLanguageConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreLanguageConfig&) const = default;
    template <class F>
    [[nodiscard]] StoreLanguageConfig copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
