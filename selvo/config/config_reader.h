#pragma once

// Strict readers over simdjson for the configuration records; include only from .cpp files.

#include "selvo/core/errors.h"
#include "selvo/core/json.h"

#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvo::config_detail {

using simdjson::dom::element;
using simdjson::dom::element_type;

[[nodiscard]] inline std::string toText(std::string_view text) { return std::string(text); }

// One JSON object with the path that error messages name.
class ObjectReader final {
public:
    ObjectReader(element value, std::string path) : m_path(std::move(path))
    {
        if (value.type() != element_type::OBJECT)
            throw JsonReadError(m_path + ": expected an object");
        m_object = value.get_object().value_unsafe();
    }

    [[nodiscard]] std::string path(std::string_view key) const { return m_path + "." + std::string(key); }

    // The member when present and not null.
    [[nodiscard]] std::optional<element> get(std::string_view key) const
    {
        element value;
        if (m_object.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
            return std::nullopt;
        return value;
    }
    [[nodiscard]] element required(std::string_view key) const
    {
        auto value = get(key);
        if (!value)
            throw JsonReadError(path(key) + ": required");
        return *value;
    }

    [[nodiscard]] std::string text(std::string_view key) const { return textOf(required(key), path(key)); }
    [[nodiscard]] std::optional<std::string> optText(std::string_view key) const
    {
        auto value = get(key);
        return value ? std::optional(textOf(*value, path(key))) : std::nullopt;
    }
    [[nodiscard]] std::string textOr(std::string_view key, std::string fallback) const
    {
        return optText(key).value_or(std::move(fallback));
    }

    [[nodiscard]] bool boolean(std::string_view key) const { return boolOf(required(key), path(key)); }
    [[nodiscard]] std::optional<bool> optBool(std::string_view key) const
    {
        auto value = get(key);
        return value ? std::optional(boolOf(*value, path(key))) : std::nullopt;
    }
    [[nodiscard]] bool boolOr(std::string_view key, bool fallback) const { return optBool(key).value_or(fallback); }

    // A JSON integer; 2.0 is not one.
    [[nodiscard]] qint64 integer(std::string_view key) const { return integerOf(required(key), path(key)); }
    [[nodiscard]] std::optional<qint64> optInteger(std::string_view key) const
    {
        auto value = get(key);
        return value ? std::optional(integerOf(*value, path(key))) : std::nullopt;
    }
    // Any JSON number, cut toward zero.
    [[nodiscard]] std::optional<qint64> optTruncated(std::string_view key) const
    {
        auto value = get(key);
        if (!value)
            return std::nullopt;
        if (value->is_int64())
            return value->get_int64().value_unsafe();
        const double real = realOf(*value, path(key));
        // Beyond the 64-bit range the cast is undefined: refuse the value.
        if (!(real > -9.2e18 && real < 9.2e18))
            throw JsonReadError(path(key) + ": number out of range");
        return static_cast<qint64>(real);
    }
    [[nodiscard]] double real(std::string_view key) const { return realOf(required(key), path(key)); }
    [[nodiscard]] std::optional<double> optReal(std::string_view key) const
    {
        auto value = get(key);
        return value ? std::optional(realOf(*value, path(key))) : std::nullopt;
    }
    // A number kept as read, integer or real.
    [[nodiscard]] Json number(std::string_view key) const { return numberOf(required(key), path(key)); }
    [[nodiscard]] std::optional<Json> optNumber(std::string_view key) const
    {
        auto value = get(key);
        return value ? std::optional(numberOf(*value, path(key))) : std::nullopt;
    }

    [[nodiscard]] std::optional<element> optObject(std::string_view key) const
    {
        auto value = get(key);
        if (value && value->type() != element_type::OBJECT)
            throw JsonReadError(path(key) + ": expected an object");
        return value;
    }

    // A list whose items `read(element, path)` turns into values.
    template <typename Read>
    [[nodiscard]] auto list(std::string_view key, Read&& read) const
    {
        return listOf(required(key), path(key), read);
    }
    template <typename Read>
    [[nodiscard]] auto listOrEmpty(std::string_view key, Read&& read) const
    {
        using Item = decltype(read(std::declval<element>(), std::string()));
        auto value = get(key);
        return value ? listOf(*value, path(key), read) : std::vector<Item>{};
    }
    template <typename Read>
    [[nodiscard]] auto map(std::string_view key, Read&& read) const
    {
        return mapOf(required(key), path(key), read);
    }

    [[nodiscard]] static std::string textOf(element value, const std::string& where)
    {
        if (value.type() != element_type::STRING)
            throw JsonReadError(where + ": expected a text");
        return toText(value.get_string().value_unsafe());
    }
    [[nodiscard]] static bool boolOf(element value, const std::string& where)
    {
        if (value.type() != element_type::BOOL)
            throw JsonReadError(where + ": expected a boolean");
        return value.get_bool().value_unsafe();
    }
    [[nodiscard]] static qint64 integerOf(element value, const std::string& where)
    {
        if (!value.is_int64())
            throw JsonReadError(where + ": expected an integer");
        return value.get_int64().value_unsafe();
    }
    [[nodiscard]] static double realOf(element value, const std::string& where)
    {
        if (!value.is_number())
            throw JsonReadError(where + ": expected a number");
        return value.get<double>().value_unsafe();
    }
    [[nodiscard]] static Json numberOf(element value, const std::string& where)
    {
        if (!value.is_number())
            throw JsonReadError(where + ": expected a number");
        return Json::fromElement(value);
    }
    template <typename Read>
    [[nodiscard]] static auto listOf(element value, const std::string& where, Read&& read)
    {
        using Item = decltype(read(std::declval<element>(), std::string()));
        if (value.type() != element_type::ARRAY)
            throw JsonReadError(where + ": expected a list");
        std::vector<Item> items;
        simdjson::dom::array array = value.get_array().value_unsafe();
        std::size_t index = 0;
        for (element item : array)
            items.push_back(read(item, where + "[" + std::to_string(index++) + "]"));
        return items;
    }
    template <typename Read>
    [[nodiscard]] static auto mapOf(element value, const std::string& where, Read&& read)
    {
        using Item = decltype(read(std::declval<element>(), std::string()));
        if (value.type() != element_type::OBJECT)
            throw JsonReadError(where + ": expected an object");
        std::vector<std::pair<std::string, Item>> entries;
        simdjson::dom::object object = value.get_object().value_unsafe();
        for (auto field : object)
            entries.emplace_back(toText(field.key), read(field.value, where + "." + std::string(field.key)));
        return entries;
    }

private:
    simdjson::dom::object m_object;
    std::string m_path;
};

[[nodiscard]] inline std::string readText(element value, const std::string& where) { return ObjectReader::textOf(value, where); }
[[nodiscard]] inline double readReal(element value, const std::string& where) { return ObjectReader::realOf(value, where); }

// Writing helpers.
[[nodiscard]] inline const std::string& text(const std::string& value) { return value; }
template <typename T>
[[nodiscard]] OrderedJson orNull(const std::optional<T>& value)
{
    if (!value)
        return nullptr;
    if constexpr (std::is_same_v<T, Json>)
        return **value;
    else
        return *value;
}
template <typename T>
void putIfPresent(OrderedJson& out, const char* key, const std::optional<T>& value)
{
    if (value)
        out[key] = orNull(value);
}

}  // namespace selvo::config_detail
