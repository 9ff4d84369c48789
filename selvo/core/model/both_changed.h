#pragma once

// A value changed on both sides of a three-way merge, to different values:
// taking either side's would drop the other's without a word, so a form tells
// the merchant instead of picking one.

#include "selvo/core/model/merge.h"

#include <map>
#include <optional>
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

// The key of one field of an entry of a list told apart by ids, as
// changedOnBothFields names it: "methods/<id>/apiKey" (a "/" or "~" in the id
// written "~1" or "~0"); a deeper list's field follows the same way.
[[nodiscard]] std::string entryFieldKey(std::string_view list, std::string_view id, std::string_view field);
// The parts of such a key; none for a key of the record's own field.
struct EntryField {
    std::string list;
    std::string id;
    std::string field;  // the entry's field, or a deeper entry's key
};
[[nodiscard]] std::optional<EntryField> entryFieldOf(std::string_view key);

namespace merge_detail {

// An entry's id as entryFieldKey writes it; none for an id without a text form.
template <typename Id>
[[nodiscard]] std::optional<std::string> idText(const Id& id)
{
    if constexpr (std::is_convertible_v<const Id&, std::string_view>)
        return std::string(std::string_view(id));
    else if constexpr (std::is_integral_v<Id>)
        return std::to_string(id);
    else if constexpr (requires { id.has_value(); *id; })
        return id ? idText(*id) : std::nullopt;
    else
        return std::nullopt;
}

template <typename T>
[[nodiscard]] const T* entryWithId(const List<T>& list, const decltype(T::id)& id)
{
    for (const T& entry : list)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

template <typename R>
[[nodiscard]] std::set<std::string> bothChangedFields(const R& base, const R& mine, const R& theirs);

// The entries both sides changed, each by its id: a model's fields changed
// to different values (entryFieldKey), any other entry whole.
template <Keyed T>
void bothChangedEntries(std::string_view list, const List<T>& base, const List<T>& mine, const List<T>& theirs,
                        std::set<std::string>& keys)
{
    for (const T& now : mine) {
        const T* was = entryWithId(base, now.id);
        const T* their = entryWithId(theirs, now.id);
        const std::optional<std::string> id = idText(now.id);
        if (!was || !their || !id)
            continue;
        if constexpr (Fielded<T>) {
            for (const std::string& field : bothChangedFields(*was, now, *their))
                keys.insert(entryFieldKey(list, *id, field));
        } else if (changedOnBoth(*was, now, *their)) {
            keys.insert(entryFieldKey(list, *id, {}));
        }
    }
}

template <typename R>
struct BothChanged {
    const R& base;
    const R& mine;
    const R& theirs;
    std::set<std::string>& keys;

    template <class F, class... Options>
    void operator()(std::string_view key, F R::*field, Options...)
    {
        // JSON maps merge member by member (changesOver); lists of entries
        // entry by entry, each entry's fields named apart.
        if constexpr (KeyedList<F>::value)
            bothChangedEntries(key, base.*field, mine.*field, theirs.*field, keys);
        else if constexpr (!std::is_same_v<F, JsonMap> && !std::is_same_v<F, std::optional<JsonMap>>)
            if (changedOnBoth(base.*field, mine.*field, theirs.*field))
                keys.insert(std::string(key));
    }
};

template <typename R>
std::set<std::string> bothChangedFields(const R& base, const R& mine, const R& theirs)
{
    std::set<std::string> keys;
    BothChanged<R> visit{base, mine, theirs, keys};
    R::fields(visit);
    return keys;
}

template <typename R>
[[nodiscard]] R fieldsTaken(R into, const R& from, const std::set<std::string>& keys);

// `into`'s entries with the keys of `keys` (entryFieldKey of `list`) taken
// from `from`'s entry of the same id.
template <Keyed T>
[[nodiscard]] List<T> entriesTaken(std::string_view list, const List<T>& into, const List<T>& from,
                                   const std::set<std::string>& keys)
{
    std::map<std::string, std::set<std::string>> byId;
    for (const std::string& key : keys)
        if (std::optional<EntryField> entry = entryFieldOf(key); entry && entry->list == list)
            byId[entry->id].insert(entry->field);
    if (byId.empty())
        return into;
    std::vector<T> out(into.begin(), into.end());
    for (T& entry : out) {
        const std::optional<std::string> id = idText(entry.id);
        const auto fields = id ? byId.find(*id) : byId.end();
        const T* source = fields != byId.end() ? entryWithId(from, entry.id) : nullptr;
        if (!source)
            continue;
        if constexpr (Fielded<T>)
            entry = fields->second.contains(std::string()) ? *source : fieldsTaken(entry, *source, fields->second);
        else
            entry = *source;
    }
    return List<T>(std::move(out));
}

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
        else if constexpr (KeyedList<F>::value)
            out.*field = entriesTaken(key, out.*field, from.*field, keys);
    }
};

template <typename R>
R fieldsTaken(R into, const R& from, const std::set<std::string>& keys)
{
    TakeKeys<R> take{into, from, keys};
    R::fields(take);
    return into;
}

}  // namespace merge_detail

// The keys of a model's single-valued fields that both sides changed from
// `base`, to different values: what changesOver would take from `mine` over a
// newer value of `theirs`. A list of entries with ids is looked into entry by
// entry: an entry both sides hold and changed names its fields so
// (entryFieldKey), one without fields by its id alone.
template <typename R>
[[nodiscard]] std::set<std::string> changedOnBothFields(const R& base, const R& mine, const R& theirs)
{
    return merge_detail::bothChangedFields(base, mine, theirs);
}

// `into` with the fields of `keys` as `from` has them (an entry's field, by
// its entryFieldKey, as `from`'s entry of that id has it).
template <typename R>
[[nodiscard]] R withFieldsOf(R into, const R& from, const std::set<std::string>& keys)
{
    return merge_detail::fieldsTaken(std::move(into), from, keys);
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
