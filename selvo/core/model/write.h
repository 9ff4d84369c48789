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

// Appends a member without searching for an existing key: model keys are unique.
inline void appendMember(OrderedJson& object, std::string_view key, OrderedJson value)
{
    auto& members = object.get_ref<OrderedJson::object_t&>();
    static_cast<OrderedJson::object_t::Container&>(members).emplace_back(std::string(key), std::move(value));
}

template <FieldModel M>
OrderedJson writeModel(const M& value);

inline OrderedJson numberJson(const Number& number)
{
    switch (number.kind()) {
    case Number::Kind::Signed:
        return OrderedJson(number.signedValue());
    case Number::Kind::Unsigned:
        return OrderedJson(number.unsignedValue());
    case Number::Kind::Real:
        break;
    }
    return OrderedJson(number.realValue());
}

template <class T>
OrderedJson toOrderedJson(const T& value)
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t>
                  || std::is_same_v<T, double>) {
        return OrderedJson(value);
    } else if constexpr (std::is_same_v<T, Number>) {
        return numberJson(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return OrderedJson(value.toIso8601());
    } else if constexpr (std::is_same_v<T, Json>) {
        return value.value();
    } else if constexpr (std::is_same_v<T, JsonMap>) {
        return value.json().value();
    } else if constexpr (WireEnum<T>) {
        return OrderedJson(std::string(wireString(value)));
    } else if constexpr (IsOptional<T>::value || IsBox<T>::value) {
        return value ? toOrderedJson(*value) : OrderedJson(nullptr);
    } else if constexpr (IsList<T>::value || IsVector<T>::value) {
        OrderedJson out = OrderedJson::array();
        auto& items = out.get_ref<OrderedJson::array_t&>();
        items.reserve(value.size());
        for (const auto& item : value)
            items.push_back(toOrderedJson(item));
        return out;
    } else if constexpr (IsOrderedMap<T>::value) {
        OrderedJson out = OrderedJson::object();
        out.get_ref<OrderedJson::object_t&>().reserve(value.size());
        for (const auto& [key, item] : value)
            appendMember(out, key, toOrderedJson(item));
        return out;
    } else if constexpr (FieldModel<T>) {
        return writeModel(value);
    } else if constexpr (WritesItself<T>) {
        return value.toJson().value();
    } else {
        static_assert(sizeof(T) == 0, "no write rule for this member type");
    }
}

template <class T>
bool isNullMember(const T& value)
{
    if constexpr (IsOptional<T>::value || IsBox<T>::value)
        return !value;
    else if constexpr (std::is_same_v<T, Json>)
        return value.isNull();
    else
        return false;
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
    OrderedJson out = OrderedJson::object();
    out.get_ref<OrderedJson::object_t&>().reserve(keyCount<M>());
    WriteVisitor<M> visitor{value, out};
    M::fields(visitor);
    return out;
}

}  // namespace selvo::model
