#pragma once

// Writing models to JSON through their fields: every field under its key, in field
// order, nulls written as null. Include only in .cpp files (it brings nlohmann/json.hpp).

#include "selvo/core/json.h"
#include "selvo/core/model/date_time.h"
#include "selvo/core/model/enum_table.h"
#include "selvo/core/model/fields.h"
#include "selvo/core/model/json_map.h"
#include "selvo/core/model/number.h"
#include "selvo/core/model/traits.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace selvo::model {

template <class T>
concept WritesItself = requires(const T& value) {
    { value.toJson() } -> std::same_as<Json>;
};

// Builders of JSON values, kept out of line so that a model's writer stays small.
OrderedJson jsonOf(const std::string& text);
OrderedJson jsonOf(bool value);
OrderedJson jsonOf(std::int64_t value);
OrderedJson jsonOf(double value);
OrderedJson jsonOf(const Number& number);
OrderedJson jsonOf(const DateTime& value);
OrderedJson jsonOf(const Json& value);
OrderedJson jsonOf(const JsonMap& value);
OrderedJson jsonOfWire(std::string_view wire);
OrderedJson jsonNull();
OrderedJson jsonArray(std::size_t capacity);
void appendItem(OrderedJson& array, OrderedJson item);
OrderedJson jsonObject(std::size_t capacity);
// Appends a member without searching for an existing key: model keys are unique.
void appendMember(OrderedJson& object, std::string_view key, OrderedJson value);

template <FieldModel M>
OrderedJson writeModel(const M& value);

template <class T>
OrderedJson toOrderedJson(const T& value)
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t>
                  || std::is_same_v<T, double> || std::is_same_v<T, Number> || std::is_same_v<T, DateTime>
                  || std::is_same_v<T, Json> || std::is_same_v<T, JsonMap>) {
        return jsonOf(value);
    } else if constexpr (WireEnum<T>) {
        return jsonOfWire(wireString(value));
    } else if constexpr (IsOptional<T>::value || IsBox<T>::value) {
        return value ? toOrderedJson(*value) : jsonNull();
    } else if constexpr (IsList<T>::value || IsVector<T>::value) {
        OrderedJson out = jsonArray(value.size());
        for (const auto& item : value)
            appendItem(out, toOrderedJson(item));
        return out;
    } else if constexpr (IsOrderedMap<T>::value) {
        OrderedJson out = jsonObject(value.size());
        for (const auto& [key, item] : value)
            appendMember(out, key, toOrderedJson(item));
        return out;
    } else if constexpr (FieldModel<T>) {
        return writeModel(value);
    } else if constexpr (WritesItself<T>) {
        return jsonOf(value.toJson());
    } else {
        static_assert(sizeof(T) == 0, "no write rule for this member type");
    }
}

template <class M>
struct WriteVisitor {
    const M& value;
    OrderedJson& out;
    template <class T, class... Ps>
    void operator()(std::string_view key, T M::*member, const Ps&...)
    {
        if constexpr (!hasPolicy<NotWritten, Ps...>) {
            const T& field = value.*member;
            if constexpr (hasPolicy<OmitNull, Ps...>) {
                if (isNullMember(field))
                    return;
            }
            appendMember(out, key, toOrderedJson(field));
        }
    }
};

template <FieldModel M>
OrderedJson writeModel(const M& value)
{
    OrderedJson out = jsonObject(keyCount<M>());
    WriteVisitor<M> visitor{value, out};
    M::fields(visitor);
    return out;
}

}  // namespace selvo::model
