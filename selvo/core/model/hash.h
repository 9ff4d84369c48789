#pragma once

// Hash and equality derived from a model's fields; included by model .cpp files.

#include "selvo/core/json.h"
#include "selvo/core/model/date_time.h"
#include "selvo/core/model/enum_table.h"
#include "selvo/core/model/fields.h"
#include "selvo/core/model/json_map.h"
#include "selvo/core/model/number.h"
#include "selvo/core/model/traits.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

namespace selvo::model {

constexpr std::size_t hashMix(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T>
std::size_t hashValue(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return std::hash<std::string_view>{}(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 0x3u : 0x5u;
    } else if constexpr (std::is_integral_v<T>) {
        return std::hash<long long>{}(static_cast<long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Number(static_cast<double>(value)).hash();
    } else if constexpr (WireEnum<T>) {
        return std::hash<std::size_t>{}(static_cast<std::size_t>(value)) ^ 0xe7u;
    } else if constexpr (IsOptional<T>::value || IsBox<T>::value) {
        return value ? hashMix(0x0b7u, hashValue(*value)) : 0x51ed270bULL;
    } else if constexpr (IsList<T>::value || IsVector<T>::value) {
        std::size_t seed = 0xa11a7ULL;
        for (const auto& item : value)
            seed = hashMix(seed, hashValue(item));
        return seed;
    } else if constexpr (IsOrderedMap<T>::value) {
        // Order-insensitive: sum of per-entry hashes.
        std::size_t sum = 0x0b1ec7ULL;
        for (const auto& [key, item] : value)
            sum += hashMix(std::hash<std::string_view>{}(key), hashValue(item));
        return sum;
    } else if constexpr (HasHashMember<T>) {
        return value.hash();  // Number, DateTime, Json, JsonMap and models
    } else {
        static_assert(sizeof(T) == 0, "no hash rule for this member type");
    }
}

template <class M>
struct HashVisitor {
    const M& value;
    std::size_t seed;
    template <class T, class... Ps>
    void operator()(std::string_view, T M::*member, const Ps&...)
    {
        if constexpr (!hasPolicy<Discriminator, Ps...>)
            seed = hashMix(seed, hashValue(value.*member));
    }
};

// Combines the model's name and every field in field order (discriminators left out).
template <FieldModel M>
std::size_t hashModel(const M& value)
{
    HashVisitor<M> v{value, std::hash<std::string_view>{}(M::typeName)};
    M::fields(v);
    return v.seed;
}

template <class M>
struct EqualVisitor {
    const M& a;
    const M& b;
    bool equal = true;
    template <class T, class... Ps>
    void operator()(std::string_view, T M::*member, const Ps&...)
    {
        if constexpr (!hasPolicy<Discriminator, Ps...>)
            equal = equal && (a.*member == b.*member);
    }
};

// Field-by-field equality without discriminators (union variants).
template <FieldModel M>
bool fieldsEqual(const M& a, const M& b)
{
    EqualVisitor<M> v{a, b};
    M::fields(v);
    return v.equal;
}

}  // namespace selvo::model
