#pragma once

// Three-way merges of model values: what one side changed from the copy it
// started from, laid over the other side's newer copy.

#include "selvo/core/model/json_map.h"
#include "selvo/core/model/list.h"
#include "selvo/core/model/ordered_map.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace selvo::model {

template <typename T>
concept Keyed = requires(const T& entry) { entry.id; };

// What a merge does with an entry `mine` changed from `base` that `theirs` no
// longer holds (removed elsewhere meanwhile): leave it out, put `mine`'s back,
// or refuse the merge with EntryGone so the edit is not lost without a word.
enum class GoneEdit { drop, keep, refuse };

// The entry a change was made to was renamed or deleted elsewhere meanwhile.
class EntryGone final : public std::runtime_error {
public:
    EntryGone() : std::runtime_error("the entry was renamed or deleted meanwhile") {}
};

namespace merge_detail {

// Each entry's key with its rank among the entries of that key before it.
template <typename T, class Key>
[[nodiscard]] auto rankedKeys(const List<T>& list, Key& key)
{
    using Ranked = std::pair<decltype(key(std::declval<const T&>())), std::size_t>;
    std::vector<Ranked> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t rank = 0;
        for (std::size_t j = 0; j < i; ++j)
            rank += key(list[j]) == key(list[i]) ? 1 : 0;
        out.emplace_back(key(list[i]), rank);
    }
    return out;
}

template <class Ranked>
[[nodiscard]] std::optional<std::size_t> rankAt(const std::vector<Ranked>& keys, const Ranked& wanted)
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == wanted)
            return i;
    return std::nullopt;
}

// EntryGone when `mine` changed an entry of `base` that `theirs` no longer holds.
template <typename T, class Ranked>
void refuseGoneEdits(const List<T>& base, const List<T>& mine, const std::vector<Ranked>& was,
                     const std::vector<Ranked>& now, const std::vector<Ranked>& their)
{
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (const auto before = rankAt(was, now[i]); before && !(base[*before] == mine[i]) && !rankAt(their, now[i]))
            throw EntryGone();
}

// An entry both sides hold: `mine`'s when `base` had none (added on both
// sides), `theirs`' when `mine` left it as it was, else `both` of the three.
template <typename T, class Both>
[[nodiscard]] T heldByBoth(const List<T>& base, std::optional<std::size_t> before, const T& now, const T& their,
                           Both& both)
{
    if (!before)
        return now;
    if (base[*before] == now)
        return their;
    return both(base[*before], now, their);
}

// Whether `mine` put its entries in an order of its own: those it kept from
// `base` in another order, or one it added before one it kept.
template <class Ranked>
[[nodiscard]] bool arranged(const std::vector<Ranked>& was, const std::vector<Ranked>& now)
{
    std::optional<std::size_t> last;
    bool added = false;
    for (const Ranked& entry : now) {
        const std::optional<std::size_t> before = rankAt(was, entry);
        if (!before) {
            added = true;
            continue;
        }
        if (added || (last && *before < *last))
            return true;
        last = before;
    }
    return false;
}

}  // namespace merge_detail

// `theirs` without the entries removed from `base` in `mine`, with those
// changed in `mine` replaced and those added in `mine` at the end; entries are
// told apart by `key(entry)`, entries of one key by their order among them. An
// entry changed in `mine` that `theirs` still holds is `both(base, mine,
// theirs)` of it, by default `mine`'s; one `theirs` removed stays removed, comes
// back at the end when `gone` keeps it, or throws EntryGone when `gone` refuses.
template <typename T, class Key, class Both>
[[nodiscard]] List<T> mergedBy(const List<T>& base, const List<T>& mine, const List<T>& theirs, Key key, Both both,
                               GoneEdit gone = GoneEdit::drop)
{
    using merge_detail::rankAt;
    const auto was = merge_detail::rankedKeys(base, key);
    const auto now = merge_detail::rankedKeys(mine, key);
    const auto their = merge_detail::rankedKeys(theirs, key);
    if (gone == GoneEdit::refuse)
        merge_detail::refuseGoneEdits(base, mine, was, now, their);
    std::vector<T> merged;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const std::optional<std::size_t> before = rankAt(was, their[i]);
        const std::optional<std::size_t> after = rankAt(now, their[i]);
        if (!after) {
            if (!before)
                merged.push_back(theirs[i]);  // added by them
            continue;                         // removed by mine
        }
        merged.push_back(merge_detail::heldByBoth(base, before, mine[*after], theirs[i], both));
    }
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (rankAt(their, now[i]))
            continue;
        const std::optional<std::size_t> before = rankAt(was, now[i]);
        if (!before || (gone == GoneEdit::keep && !(base[*before] == mine[i])))
            merged.push_back(mine[i]);  // added by mine, or changed by mine and kept
    }
    return List<T>(std::move(merged));
}
template <typename T, class Key>
[[nodiscard]] List<T> mergedBy(const List<T>& base, const List<T>& mine, const List<T>& theirs, Key key)
{
    return mergedBy(base, mine, theirs, key, [](const T&, const T& now, const T&) { return now; });
}

// mergedBy for a list whose order `mine` may change. When `mine` put its
// entries in an order of its own (moved them, or added one before one it kept),
// the merge keeps that order: the entries both sides still hold merge as in
// mergedBy, one `theirs` removed that `mine` only moved stays removed (one
// `mine` also changed goes by `gone`, kept where `mine` holds it), and those
// `theirs` added follow the entry they follow there (first when none does,
// last when none comes after them there).
template <typename T, class Key, class Both>
[[nodiscard]] List<T> mergedInOrderBy(const List<T>& base, const List<T>& mine, const List<T>& theirs, Key key, Both both,
                                      GoneEdit gone = GoneEdit::drop)
{
    using merge_detail::rankAt;
    const auto was = merge_detail::rankedKeys(base, key);
    const auto now = merge_detail::rankedKeys(mine, key);
    if (!merge_detail::arranged(was, now))
        return mergedBy(base, mine, theirs, key, both, gone);
    const auto their = merge_detail::rankedKeys(theirs, key);
    if (gone == GoneEdit::refuse)
        merge_detail::refuseGoneEdits(base, mine, was, now, their);
    // `mine`'s order; slot[i] is where mine[i] went when both sides hold it.
    std::vector<T> ordered;
    std::vector<std::optional<std::size_t>> slot(mine.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const std::optional<std::size_t> before = rankAt(was, now[i]);
        if (const std::optional<std::size_t> there = rankAt(their, now[i])) {
            slot[i] = ordered.size();
            ordered.push_back(merge_detail::heldByBoth(base, before, mine[i], theirs[*there], both));
        } else if (!before || (gone == GoneEdit::keep && !(base[*before] == mine[i]))) {
            ordered.push_back(mine[i]);  // added by mine, or changed by mine and kept
        }
    }
    // Their additions, each after the entry held by both sides that comes before it there.
    std::vector<std::vector<T>> after(ordered.size() + 1);  // [0]: first; [s + 1]: after ordered[s]
    std::vector<T> last;
    std::optional<std::size_t> anchor;
    std::vector<std::size_t> pending;  // their additions since the last held entry
    for (std::size_t j = 0; j < theirs.size(); ++j) {
        if (const std::optional<std::size_t> at = rankAt(now, their[j])) {
            for (const std::size_t p : pending)
                after[anchor ? *anchor + 1 : 0].push_back(theirs[p]);
            pending.clear();
            anchor = slot[*at];
        } else if (!rankAt(was, their[j])) {
            pending.push_back(j);
        }
    }
    for (const std::size_t p : pending)
        last.push_back(theirs[p]);
    std::vector<T> merged(after[0]);
    for (std::size_t s = 0; s < ordered.size(); ++s) {
        merged.push_back(std::move(ordered[s]));
        merged.insert(merged.end(), after[s + 1].begin(), after[s + 1].end());
    }
    merged.insert(merged.end(), last.begin(), last.end());
    return List<T>(std::move(merged));
}
template <typename T, class Key>
[[nodiscard]] List<T> mergedInOrderBy(const List<T>& base, const List<T>& mine, const List<T>& theirs, Key key)
{
    return mergedInOrderBy(base, mine, theirs, key, [](const T&, const T& now, const T&) { return now; });
}

template <typename R>
[[nodiscard]] R changesOver(const R& base, const R& mine, R theirs, GoneEdit gone = GoneEdit::drop);

namespace merge_detail {

template <typename R>
struct TakeChanged;

// A model read and written through its fields visitor.
template <typename T>
concept Fielded = requires(TakeChanged<T>& take) { T::fields(take); };

}  // namespace merge_detail

// mergedBy, the entries told apart by their id. An entry changed on both sides
// takes the fields `mine` changed over `theirs` (a model's, field by field;
// any other whole from `mine`), so a field changed there and left here stays.
template <Keyed T>
[[nodiscard]] List<T> mergedById(const List<T>& base, const List<T>& mine, const List<T>& theirs,
                                 GoneEdit gone = GoneEdit::drop)
{
    return mergedBy(
        base, mine, theirs, [](const T& entry) { return entry.id; },
        [gone](const T& was, const T& now, const T& their) {
            if constexpr (merge_detail::Fielded<T>)
                return changesOver(was, now, their, gone);
            else
                return now;
        },
        gone);
}

// `theirs` with the keys `mine` changed from `base` taken from `mine`: set,
// or removed (a key removed in `theirs` and left alone in `mine` stays
// removed). A key both changed is `both(base, mine, theirs)`, by default `mine`.
// A key `mine` changed and `theirs` removed comes back as `mine` has it, unless
// `gone` drops it or refuses the merge (EntryGone).
template <class V, class Both>
[[nodiscard]] OrderedMap<V> mergedByKey(const OrderedMap<V>& base, const OrderedMap<V>& mine, const OrderedMap<V>& theirs,
                                        Both both, GoneEdit gone = GoneEdit::keep)
{
    std::vector<typename OrderedMap<V>::Entry> merged;
    for (const auto& [key, value] : theirs) {
        const V* was = base.find(key);
        const V* now = mine.find(key);
        if (!now) {
            if (!was)
                merged.emplace_back(key, value);  // added by them
            continue;                             // removed by mine
        }
        if (!was)
            merged.emplace_back(key, *now);
        else if (*was == *now)
            merged.emplace_back(key, value);
        else
            merged.emplace_back(key, both(*was, *now, value));
    }
    for (const auto& [key, value] : mine) {
        const V* was = base.find(key);
        if (theirs.contains(key) || (was && *was == value))
            continue;
        if (was && gone == GoneEdit::refuse)
            throw EntryGone();
        if (!was || gone == GoneEdit::keep)
            merged.emplace_back(key, value);  // added by mine, or changed by mine and kept
    }
    return OrderedMap<V>(std::move(merged));
}
template <class V>
[[nodiscard]] OrderedMap<V> mergedByKey(const OrderedMap<V>& base, const OrderedMap<V>& mine, const OrderedMap<V>& theirs)
{
    return mergedByKey(base, mine, theirs, [](const V&, const V& now, const V&) { return now; });
}

namespace merge_detail {

// A map's entry compared through `same` (a value type whose own equality
// misses what a merge must see, such as the order of a map it holds).
template <class V, class Same>
struct SameEntry {
    std::string key;
    V value;
    const Same* same;
    bool operator==(const SameEntry& other) const { return key == other.key && (*same)(value, other.value); }
};

}  // namespace merge_detail

// mergedByKey for a map whose key order `mine` may change: the entries go as
// mergedInOrderBy puts them, told apart by their key (so a map whose keys
// `mine` put in an order of its own keeps that order, their additions after
// the key they follow there). A key `mine` changed and `theirs` removed goes
// by `gone` (by default dropped, as mergedInOrderBy does). `same` tells
// whether a value was left as it was (by default its ==).
template <class V, class Both, class Same = std::equal_to<V>>
[[nodiscard]] OrderedMap<V> mergedInOrderByKey(const OrderedMap<V>& base, const OrderedMap<V>& mine,
                                               const OrderedMap<V>& theirs, Both both, GoneEdit gone = GoneEdit::drop,
                                               Same same = {})
{
    using Entry = merge_detail::SameEntry<V, Same>;
    const auto entries = [&same](const OrderedMap<V>& map) {
        std::vector<Entry> out;
        out.reserve(map.size());
        for (const auto& [key, value] : map)
            out.push_back(Entry{key, value, &same});
        return List<Entry>(std::move(out));
    };
    const List<Entry> merged = mergedInOrderBy(
        entries(base), entries(mine), entries(theirs), [](const Entry& entry) { return entry.key; },
        [&both, &same](const Entry& was, const Entry& now, const Entry& their) {
            return Entry{now.key, both(was.value, now.value, their.value), &same};
        },
        gone);
    std::vector<typename OrderedMap<V>::Entry> out;
    out.reserve(merged.size());
    for (const Entry& entry : merged)
        out.emplace_back(entry.key, entry.value);
    return OrderedMap<V>(std::move(out));
}

namespace merge_detail {

template <typename T>
struct KeyedList : std::false_type {};
template <Keyed T>
struct KeyedList<List<T>> : std::true_type {};

template <typename R>
struct TakeChanged {
    R& out;
    const R& base;
    const R& mine;
    GoneEdit gone;

    template <class F, class... Options>
    void operator()(std::string_view, F R::*field, Options...)
    {
        if (base.*field == mine.*field)
            return;
        if constexpr (KeyedList<F>::value)
            out.*field = mergedById(base.*field, mine.*field, out.*field, gone);
        else if constexpr (std::is_same_v<F, JsonMap>)
            out.*field = changedMembersOver(base.*field, mine.*field, out.*field);
        else if constexpr (std::is_same_v<F, std::optional<JsonMap>>)
            out.*field = base.*field && mine.*field && out.*field
                             ? std::optional(changedMembersOver(*(base.*field), *(mine.*field), *(out.*field)))
                             : mine.*field;
        else
            out.*field = mine.*field;
    }
};

}  // namespace merge_detail

// `theirs` with each field that `mine` changed from `base` taken from `mine`,
// field by field through the model's visitor (a list of entries with ids entry
// by entry, mergedById, `gone` saying what becomes of an entry changed in
// `mine` that `theirs` removed; a JSON map member by member at any depth,
// changedMembersOver); a field `mine` left as it was keeps their value.
template <typename R>
[[nodiscard]] R changesOver(const R& base, const R& mine, R theirs, GoneEdit gone)
{
    merge_detail::TakeChanged<R> take{theirs, base, mine, gone};
    R::fields(take);
    return theirs;
}

}  // namespace selvo::model
