#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

struct State final {
    static constexpr std::string_view typeName = "State";

    std::string countryCode;
    std::string code;  // within its country
    std::string name;
    JsonMap metadata;
    std::optional<OrderedMap<std::string>> locales;
    DateTime createdAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("countryCode", &State::countryCode, model::required);
        v("code", &State::code, model::required);
        v("name", &State::name, model::required);
        v("metadata", &State::metadata);
        v("locales", &State::locales);
        v("createdAt", &State::createdAt, model::required);
    }

    // "DZ-16".
    [[nodiscard]] std::string id() const { return countryCode + "-" + code; }
    [[nodiscard]] static State fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const State&) const = default;
    template <class F>
    [[nodiscard]] State copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// Payload types of the generic repository operations; nothing sends them.
struct StateCreate final {
    static constexpr std::string_view typeName = "StateCreate";
    template <class V>
    static constexpr void fields(V&)
    {
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const StateCreate&) const = default;
};

struct StateUpdate final {
    static constexpr std::string_view typeName = "StateUpdate";
    std::vector<std::string> setToNull;
    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &StateUpdate::setToNull, model::notWritten);
    }
    [[nodiscard]] Json toJson() const;
    bool operator==(const StateUpdate&) const = default;
};

}  // namespace selvo
