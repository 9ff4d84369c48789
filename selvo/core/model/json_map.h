#pragma once

#include "selvo/core/json.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace selvo {

// A JSON object held as decoded ("map of text to any"): never null, empty by default.
// Immutable; equality ignores member order and compares deeply.
class JsonMap final {
public:
    JsonMap() = default;
    // Takes a JSON object; null gives the empty map. Throws std::invalid_argument
    // for any other kind of value.
    JsonMap(Json object);  // NOLINT(google-explicit-constructor)
    JsonMap(std::initializer_list<std::pair<std::string, Json>> members);

    [[nodiscard]] const Json& json() const;
    operator const Json&() const { return json(); }  // NOLINT(google-explicit-constructor)
    const OrderedJson& operator*() const { return json().value(); }
    const OrderedJson* operator->() const { return &json().value(); }

    [[nodiscard]] Json operator[](std::string_view key) const { return m_value[key]; }
    [[nodiscard]] bool contains(std::string_view key) const { return m_value.contains(key); }
    [[nodiscard]] std::size_t size() const { return m_value.size(); }
    [[nodiscard]] bool empty() const { return m_value.size() == 0; }
    // A copy with one member set (appended, or replaced in place).
    [[nodiscard]] JsonMap with(std::string_view key, Json value) const;
    [[nodiscard]] std::size_t hash() const { return json().hash(); }
    [[nodiscard]] std::string dump() const { return json().dump(); }

    friend bool operator==(const JsonMap& a, const JsonMap& b) { return a.json() == b.json(); }

private:
    Json m_value;  // null means empty
};

}  // namespace selvo
