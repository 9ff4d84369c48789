#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/box.h"
#include "selvo/core/model/list.h"
#include "selvo/core/model/ordered_map.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace selvo::model {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsBox : std::false_type {};
template <class T>
struct IsBox<Box<T>> : std::true_type {};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<List<T>> : std::true_type {};

template <class T>
struct IsOrderedMap : std::false_type {};
template <class T>
struct IsOrderedMap<OrderedMap<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& value) {
    { value.toString() } -> std::convertible_to<std::string>;
};

// Whether a member holds nothing: an empty optional or box, or a JSON null.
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

template <class T>
concept HasHashMember = requires(const T& value) {
    { value.hash() } -> std::convertible_to<std::size_t>;
};

}  // namespace selvo::model
