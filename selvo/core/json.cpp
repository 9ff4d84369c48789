#include "selvo/core/json.h"

#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace selvo {

namespace {

const OrderedJson& nullValue()
{
    static const OrderedJson value;
    return value;
}

std::shared_ptr<const OrderedJson> share(OrderedJson value)
{
    if (value.is_null())
        return {};
    return std::make_shared<const OrderedJson>(std::move(value));
}

bool numbersEqual(const OrderedJson& a, const OrderedJson& b)
{
    const bool aFloat = a.is_number_float();
    const bool bFloat = b.is_number_float();
    if (!aFloat && !bFloat) {
        if (a.is_number_unsigned() && b.is_number_unsigned())
            return a.get<std::uint64_t>() == b.get<std::uint64_t>();
        if (a.is_number_unsigned() || b.is_number_unsigned()) {
            const auto& u = a.is_number_unsigned() ? a : b;
            const auto& s = a.is_number_unsigned() ? b : a;
            const auto sv = s.get<std::int64_t>();
            return sv >= 0 && static_cast<std::uint64_t>(sv) == u.get<std::uint64_t>();
        }
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    }
    return a.get<double>() == b.get<double>();
}

std::size_t mix(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t numberHash(const OrderedJson& value)
{
    // Whole values hash as integers so that 1 and 1.0 agree.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return std::hash<std::int64_t>{}(static_cast<std::int64_t>(d));
        return std::hash<double>{}(d);
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT64_MAX))
            return std::hash<std::int64_t>{}(static_cast<std::int64_t>(u));
        return std::hash<std::uint64_t>{}(u);
    }
    return std::hash<std::int64_t>{}(value.get<std::int64_t>());
}

OrderedJson convert(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY: {
        OrderedJson out = OrderedJson::array();
        const simdjson::dom::array items = element.get_array().value_unsafe();
        for (auto item : items)
            out.push_back(convert(item));
        return out;
    }
    case element_type::OBJECT: {
        OrderedJson out = OrderedJson::object();
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        for (auto field : fields)
            out[std::string(field.key)] = convert(field.value);
        return out;
    }
    case element_type::INT64:
        return element.get_int64().value_unsafe();
    case element_type::UINT64:
        return element.get_uint64().value_unsafe();
    case element_type::DOUBLE:
        return element.get_double().value_unsafe();
    case element_type::STRING:
        return std::string(element.get_string().value_unsafe());
    case element_type::BOOL:
        return element.get_bool().value_unsafe();
    case element_type::NULL_VALUE:
        return nullptr;
    }
    return nullptr;
}

}  // namespace

Json::Json(OrderedJson value) : m_value(share(std::move(value))) {}
Json::Json(const char* text) : m_value(share(OrderedJson(text))) {}
Json::Json(std::string text) : m_value(share(OrderedJson(std::move(text)))) {}
Json::Json(bool value) : m_value(share(OrderedJson(value))) {}
Json::Json(int value) : m_value(share(OrderedJson(value))) {}
Json::Json(long value) : m_value(share(OrderedJson(value))) {}
Json::Json(long long value) : m_value(share(OrderedJson(value))) {}
Json::Json(unsigned long value) : m_value(share(OrderedJson(value))) {}
Json::Json(unsigned long long value) : m_value(share(OrderedJson(value))) {}
Json::Json(double value) : m_value(share(OrderedJson(value))) {}

Json Json::object() { return Json(OrderedJson::object()); }
Json Json::array() { return Json(OrderedJson::array()); }

Json Json::object(std::initializer_list<std::pair<std::string, Json>> members)
{
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, value] : members)
        out[key] = value.value();
    return Json(std::move(out));
}

Json Json::array(std::initializer_list<Json> items)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& item : items)
        out.push_back(item.value());
    return Json(std::move(out));
}

Json Json::parse(std::string_view text)
{
    if (text.size() > kMaxJsonBytes)
        throw JsonReadError("Malformed JSON: document too large (" + std::to_string(text.size()) + " bytes)");
    // Nesting is bounded so that no reader or writer of the value recurses without limit.
    const auto boundDepth = [](int depth, nlohmann::ordered_json::parse_event_t, OrderedJson&) {
        if (depth >= kMaxJsonDepth)
            throw JsonReadError("Malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth));
        return true;
    };
    try {
        return Json(OrderedJson::parse(text.begin(), text.end(), boundDepth));
    } catch (const nlohmann::json::exception& error) {
        throw JsonReadError(std::string("Malformed JSON: ") + error.what());
    }
}

Json Json::fromElement(simdjson::dom::element element) { return Json(convert(element)); }

const OrderedJson& Json::value() const { return m_value ? *m_value : nullValue(); }

bool Json::isNull() const { return value().is_null(); }
bool Json::isObject() const { return value().is_object(); }
bool Json::isArray() const { return value().is_array(); }
bool Json::isString() const { return value().is_string(); }
bool Json::isNumber() const { return value().is_number(); }
bool Json::isBool() const { return value().is_boolean(); }

Json Json::operator[](std::string_view key) const
{
    const auto& v = value();
    if (!v.is_object())
        return {};
    const auto it = v.find(key);
    return it == v.end() ? Json() : Json(*it);
}

Json Json::at(std::size_t index) const
{
    const auto& v = value();
    if (!v.is_array() || index >= v.size())
        return {};
    return Json(v[index]);
}

bool Json::contains(std::string_view key) const
{
    const auto& v = value();
    return v.is_object() && v.find(key) != v.end();
}

std::size_t Json::size() const
{
    const auto& v = value();
    return v.is_structured() ? v.size() : 0;
}

Json Json::with(std::string_view key, Json member) const
{
    OrderedJson copy = isObject() ? value() : OrderedJson::object();
    copy[std::string(key)] = member.value();
    return Json(std::move(copy));
}

Json Json::appended(Json item) const
{
    OrderedJson copy = isArray() ? value() : OrderedJson::array();
    copy.push_back(item.value());
    return Json(std::move(copy));
}

std::string Json::dump() const { return value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::size_t Json::hash() const { return jsonHash(value()); }

bool operator==(const Json& a, const Json& b)
{
    if (a.m_value == b.m_value)
        return true;
    return jsonEquals(a.value(), b.value());
}

bool jsonEquals(const OrderedJson& a, const OrderedJson& b)
{
    if (a.is_number() && b.is_number())
        return numbersEqual(a, b);
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !jsonEquals(it.value(), *other))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonEquals(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

std::size_t jsonHash(const OrderedJson& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return 0x51ed270bULL;
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 0x3u : 0x5u;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return numberHash(value);
    case nlohmann::json::value_t::string:
        return std::hash<std::string>{}(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: {
        std::size_t seed = 0xa11a7ULL;
        for (const auto& item : value)
            seed = mix(seed, jsonHash(item));
        return seed;
    }
    case nlohmann::json::value_t::object: {
        // Order-insensitive: sum of per-member hashes.
        std::size_t sum = 0x0b1ec7ULL;
        for (auto it = value.begin(); it != value.end(); ++it)
            sum += mix(std::hash<std::string>{}(it.key()), jsonHash(it.value()));
        return sum;
    }
    default:
        return 0;
    }
}

}  // namespace selvo
