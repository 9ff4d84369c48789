#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace selvo {

using OrderedJson = nlohmann::ordered_json;

// A held, generic JSON value (metadata maps, custom fields, documents, error bodies).
// Immutable and shared: copies are cheap. Member order is kept as written; equality
// ignores member order, compares numbers by value and lists in order.
class Json final {
public:
    Json() = default;  // null
    Json(OrderedJson value);  // NOLINT(google-explicit-constructor)
    Json(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Json(const char* text);  // NOLINT(google-explicit-constructor)
    Json(std::string text);  // NOLINT(google-explicit-constructor)
    Json(bool value);  // NOLINT(google-explicit-constructor)
    Json(int value);  // NOLINT(google-explicit-constructor)
    Json(long value);  // NOLINT(google-explicit-constructor)
    Json(long long value);  // NOLINT(google-explicit-constructor)
    Json(unsigned long value);  // NOLINT(google-explicit-constructor)
    Json(unsigned long long value);  // NOLINT(google-explicit-constructor)
    Json(double value);  // NOLINT(google-explicit-constructor)

    static Json object();
    static Json array();
    // Builds an object from key/value pairs in the given order.
    static Json object(std::initializer_list<std::pair<std::string, Json>> members);
    static Json array(std::initializer_list<Json> items);

    // Parses JSON text; throws JsonReadError on malformed input.
    [[nodiscard]] static Json parse(std::string_view text);
    // Converts a simdjson element, keeping integers and reals apart.
    [[nodiscard]] static Json fromElement(simdjson::dom::element element);

    [[nodiscard]] const OrderedJson& value() const;
    const OrderedJson& operator*() const { return value(); }
    const OrderedJson* operator->() const { return &value(); }

    [[nodiscard]] bool isNull() const;
    [[nodiscard]] bool isObject() const;
    [[nodiscard]] bool isArray() const;
    [[nodiscard]] bool isString() const;
    [[nodiscard]] bool isNumber() const;
    [[nodiscard]] bool isBool() const;

    // Member lookup on objects; null when absent or when this is not an object.
    [[nodiscard]] Json operator[](std::string_view key) const;
    // A literal index would turn into a null key text: index lists with at().
    Json operator[](int) const = delete;
    [[nodiscard]] Json at(std::size_t index) const;
    [[nodiscard]] bool contains(std::string_view key) const;
    [[nodiscard]] std::size_t size() const;

    // A copy with one member set (appended, or replaced in place).
    [[nodiscard]] Json with(std::string_view key, Json value) const;
    // A copy with one element appended.
    [[nodiscard]] Json appended(Json item) const;

    [[nodiscard]] std::string dump() const;
    [[nodiscard]] std::size_t hash() const;

    friend bool operator==(const Json& a, const Json& b);

private:
    std::shared_ptr<const OrderedJson> m_value;  // empty means null
};

// Deep equality: objects ignore member order, numbers compare by value.
[[nodiscard]] bool jsonEquals(const OrderedJson& a, const OrderedJson& b);
// A hash consistent with jsonEquals.
[[nodiscard]] std::size_t jsonHash(const OrderedJson& value);

}  // namespace selvo

template <>
struct std::hash<selvo::Json> {
    std::size_t operator()(const selvo::Json& json) const { return json.hash(); }
};
