#pragma once

// What a model header needs: the member types, the enum tables and the field
// policies. Light: no simdjson.h and no nlohmann/json.hpp. A model's .cpp includes
// "selvo/core/model/model_impl.h" for the readers and writers.

#include "selvo/core/json.h"
#include "selvo/core/model/box.h"
#include "selvo/core/model/date_time.h"
#include "selvo/core/model/enum_table.h"
#include "selvo/core/model/fields.h"
#include "selvo/core/model/json_map.h"
#include "selvo/core/model/list.h"
#include "selvo/core/model/number.h"
#include "selvo/core/model/ordered_map.h"
#include "selvo/core/model/traits.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace selvo {

namespace model {

// Models and unions: a name, a text form and a hash.
template <class T>
concept NamedModel = requires(const T& value) {
    T::typeName;
    { value.toString() } -> std::convertible_to<std::string>;
    { value.hash() } -> std::convertible_to<std::size_t>;
};

std::ostream& writeText(std::ostream& stream, const std::string& text);

}  // namespace model

template <model::NamedModel T>
std::ostream& operator<<(std::ostream& stream, const T& value)
{
    return model::writeText(stream, value.toString());
}

// A copy with changes: `copyWith(order, [](Order& o) { o.subtotal = 1200; })`.
template <class M, class F>
[[nodiscard]] M copyWith(M value, F&& change)
{
    std::forward<F>(change)(value);
    return value;
}

}  // namespace selvo

template <selvo::model::NamedModel T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const { return value.hash(); }
};
