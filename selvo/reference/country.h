#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

struct Country final {
    static constexpr std::string_view typeName = "Country";

    std::string code;
    std::string name;
    std::string phone;
    JsonMap metadata;
    std::optional<OrderedMap<std::string>> locales;  // names by language code
    DateTime createdAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("code", &Country::code, model::required);
        v("name", &Country::name, model::required);
        v("phone", &Country::phone, model::required);
        v("metadata", &Country::metadata);
        v("locales", &Country::locales);
        v("createdAt", &Country::createdAt, model::required);
    }

    [[nodiscard]] const std::string& id() const { return code; }
    [[nodiscard]] static Country fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Country&) const = default;
    template <class F>
    [[nodiscard]] Country copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// Payload types of the generic repository operations; nothing sends them.
struct CountryCreate final {
    static constexpr std::string_view typeName = "CountryCreate";
    template <class V>
    static constexpr void fields(V&)
    {
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const CountryCreate&) const = default;
};

struct CountryUpdate final {
    static constexpr std::string_view typeName = "CountryUpdate";
    std::vector<std::string> setToNull;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &CountryUpdate::setToNull, model::notWritten);
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const CountryUpdate&) const = default;
};

}  // namespace selvo
