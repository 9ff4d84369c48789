#pragma once

// A value changed on both sides of a three-way merge, to different values:
// taking either side's would drop the other's without a word, so a form tells
// the merchant instead of picking one.

#include "selvo/core/model/merge.h"

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace selvo::model {

template <typename T>
[[nodiscard]] bool changedOnBoth(const T& base, const T& mine, const T& theirs)
{
    return !(mine == base) && !(theirs == base) && !(mine == theirs);
}

namespace merge_detail {

template <typename R>
struct BothChanged {
    const R& base;
    const R& mine;
    const R& theirs;
    std::set<std::string>& keys;

    template <class F, class... Options>
    void operator()(std::string_view key, F R::*field, Options...)
    {
        // Lists of entries and JSON maps merge entry by entry (changesOver).
        constexpr bool merged = KeyedList<F>::value || std::is_same_v<F, JsonMap>
                                || std::is_same_v<F, std::optional<JsonMap>>;
        if constexpr (!merged)
            if (changedOnBoth(base.*field, mine.*field, theirs.*field))
                keys.insert(std::string(key));
    }
};

template <typename R>
struct TakeKeys {
    R& out;
    const R& from;
    const std::set<std::string>& keys;

    template <class F, class... Options>
    void operator()(std::string_view key, F R::*field, Options...)
    {
        if (keys.contains(std::string(key)))
            out.*field = from.*field;
    }
};

}  // namespace merge_detail

// The keys of a model's single-valued fields that both sides changed from
// `base`, to different values: what changesOver would take from `mine` over a
// newer value of `theirs`.
template <typename R>
[[nodiscard]] std::set<std::string> changedOnBothFields(const R& base, const R& mine, const R& theirs)
{
    std::set<std::string> keys;
    merge_detail::BothChanged<R> visit{base, mine, theirs, keys};
    R::fields(visit);
    return keys;
}

// `into` with the fields of `keys` as `from` has them.
template <typename R>
[[nodiscard]] R withFieldsOf(R into, const R& from, const std::set<std::string>& keys)
{
    merge_detail::TakeKeys<R> take{into, from, keys};
    R::fields(take);
    return into;
}

// A save that found fields it changed changed elsewhere meanwhile too: it sent
// nothing. The form takes the other side's copy as its base, keeping what was
// typed, so the next save sends it.
class ChangedOnBoth : public std::runtime_error {
public:
    explicit ChangedOnBoth(std::set<std::string> fields)
        : std::runtime_error("fields changed here were changed elsewhere meanwhile"), m_fields(std::move(fields))
    {
    }
    [[nodiscard]] const std::set<std::string>& fields() const { return m_fields; }

private:
    std::set<std::string> m_fields;
};

}  // namespace selvo::model
