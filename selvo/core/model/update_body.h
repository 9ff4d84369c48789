#pragma once

#include "selvo/core/json.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace selvo {

// The body of an update request: the keys of `all` in order, keeping a key whose
// value is not null, and a null key only when setToNull names it (sent as null).
// Only top-level keys are filtered. Never fails; a non-object gives {}.
[[nodiscard]] Json toUpdateJson(const Json& all, const std::vector<std::string>& setToNull);

template <class U>
[[nodiscard]] Json toUpdateJson(const U& update)
{
    return toUpdateJson(update.toJson(), update.setToNull);
}

namespace model {

namespace update_detail {

template <typename T>
struct Nullable : std::false_type {};
template <typename T>
struct Nullable<std::optional<T>> : std::true_type {};
template <>
struct Nullable<Json> : std::true_type {};

template <typename T>
[[nodiscard]] bool isNull(const T& value)
{
    if constexpr (std::is_same_v<T, Json>)
        return value.isNull();
    else
        return !value.has_value();
}

template <typename U>
struct ChangesOnly {
    U& update;
    const U& base;
    bool leaveOutUnchanged;

    template <class F, class... Options>
    void operator()(std::string_view key, F U::*field, Options...)
    {
        if constexpr (Nullable<F>::value) {
            if (update.*field == base.*field) {
                if (leaveOutUnchanged)
                    update.*field = F{};
            } else if (isNull(update.*field) && !isNull(base.*field)) {
                const auto named = std::find(update.setToNull.begin(), update.setToNull.end(), key);
                if (named == update.setToNull.end())
                    update.setToNull.emplace_back(key);
            }
        }
    }
};

}  // namespace update_detail

// Names in `update.setToNull` each field it leaves null where `base` holds a
// value: a field emptied since `base` is a change, cleared on the server rather
// than left out of the body (and so left as the server holds it).
template <class U>
void clearEmptied(U& update, const U& base)
{
    update_detail::ChangesOnly<U> visit{update, base, false};
    U::fields(visit);
}

// `update` with each field equal to `base`'s left out (null) and each one it
// emptied cleared (clearEmptied); fields that are never null stay as they are.
template <class U>
void keepChangesOnly(U& update, const U& base)
{
    update_detail::ChangesOnly<U> visit{update, base, true};
    U::fields(visit);
}

}  // namespace model
}  // namespace selvo
