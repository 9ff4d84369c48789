#pragma once

// Reading models straight from simdjson elements through their fields. Include only
// in .cpp files (it brings simdjson.h); a model's fromJson is `return readModel<M>(e);`.

#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo/core/model/date_time.h"
#include "selvo/core/model/enum_table.h"
#include "selvo/core/model/fields.h"
#include "selvo/core/model/json_map.h"
#include "selvo/core/model/number.h"
#include "selvo/core/model/tape.h"
#include "selvo/core/model/traits.h"

#include <simdjson.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvo::model {

// Where a value sits, for failure texts: "Order.items[2].addons.gift".
struct Where {
    const Where* parent = nullptr;
    std::string_view name;  // model name at the root, else a member key
    std::size_t index = 0;
    bool isIndex = false;
};

[[nodiscard]] std::string pathOf(const Where& where);
[[nodiscard]] std::string_view kindOf(simdjson::dom::element element);
[[noreturn]] void failType(const Where& where, std::string_view expected, simdjson::dom::element got);
[[noreturn]] void failMissing(const Where& where);
[[noreturn]] void failFormat(const Where& where, std::string_view what, std::string_view text);
[[noreturn]] void failEnum(const Where& where, std::string_view value, const EnumEntry* entries, std::size_t count);
[[noreturn]] void failNested(const Where& where, const JsonReadError& inner);
[[noreturn]] void failNotObject(std::string_view model, simdjson::dom::element got);
// Throws JsonUnionError for the object's "type" member (absent counts as null).
[[noreturn]] void failUnionType(std::string_view unionName, simdjson::dom::object object);

// Counts how deeply model readers are nested on this thread and refuses input nested
// deeper than kMaxNesting records (recursive models such as categories).
inline constexpr int kMaxNesting = 64;
class NestingGuard final {
public:
    explicit NestingGuard(std::string_view model);
    ~NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

template <class T>
concept ReadsItself = requires(simdjson::dom::element e) {
    { T::fromJson(e) } -> std::same_as<T>;
};

// Readers of single values, kept out of line so that a model's readers stay small.
void readText(simdjson::dom::element e, std::string& out, const Where& where);
// Text or null (reset) in one look at the value.
void readOptionalText(simdjson::dom::element e, std::optional<std::string>& out, const Where& where);
// The text in the parser's buffer, valid while the parsed document is.
[[nodiscard]] std::string_view readTextView(simdjson::dom::element e, const Where& where);
[[nodiscard]] bool readBool(simdjson::dom::element e, const Where& where);
// The integer rule: any JSON number, truncated toward zero.
[[nodiscard]] std::int64_t readInteger(simdjson::dom::element e, const Where& where);
[[nodiscard]] double readDouble(simdjson::dom::element e, const Where& where);
[[nodiscard]] Number readNumber(simdjson::dom::element e, const Where& where);
[[nodiscard]] DateTime readDateTime(simdjson::dom::element e, const Where& where);
[[nodiscard]] Json readJson(simdjson::dom::element e);
[[nodiscard]] JsonMap readJsonMap(simdjson::dom::element e, const Where& where);
[[nodiscard]] std::size_t readEnumIndex(simdjson::dom::element e, const EnumEntry* entries, std::size_t count,
                                        const Where& where);
[[nodiscard]] bool isNull(simdjson::dom::element e);

// Walking lists and objects: the length (failing for the wrong kind), then one call
// per element with its place.
using ItemReader = void (*)(void* context, simdjson::dom::element item, const Where& at);
using MemberReader = void (*)(void* context, std::string_view key, simdjson::dom::element value, const Where& at);
[[nodiscard]] std::size_t listLength(simdjson::dom::element e, const Where& where);
void forEachItem(simdjson::dom::element e, const Where& where, void* context, ItemReader read);
[[nodiscard]] std::size_t objectLength(simdjson::dom::element e, const Where& where);
void forEachMember(simdjson::dom::element e, const Where& where, void* context, MemberReader read);

// Finds the members named in `keys` of a model's object: `found[k]` is the tape index
// of key k's value, 0 when it is absent or null (no value sits at the root word).
void collectMembers(simdjson::dom::element e, std::string_view model, const std::string_view* keys, std::size_t count,
                    std::uint32_t* found);

// A nested model, its failures placed under `where`.
template <ReadsItself T>
T readNested(simdjson::dom::element e, const Where& where)
{
    try {
        return T::fromJson(e);
    } catch (const JsonReadError& inner) {
        failNested(where, inner);
    }
}

// A nested model built straight in its place, e.g. `items.emplace_back(NestedRead<T>{e, at})`
// (a list element is neither moved in nor left behind as a moved-from copy).
template <ReadsItself T>
struct NestedRead {
    simdjson::dom::element e;
    const Where& where;
    operator T() const { return readNested<T>(e, where); }  // NOLINT(google-explicit-constructor)
};

template <class T>
void readValue(simdjson::dom::element e, T& out, const Where& where)
{
    if constexpr (std::is_same_v<T, std::string>) {
        readText(e, out, where);
    } else if constexpr (std::is_same_v<T, bool>) {
        out = readBool(e, where);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        out = readInteger(e, where);
    } else if constexpr (std::is_same_v<T, double>) {
        out = readDouble(e, where);
    } else if constexpr (std::is_same_v<T, Number>) {
        out = readNumber(e, where);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = readDateTime(e, where);
    } else if constexpr (std::is_same_v<T, Json>) {
        out = readJson(e);
    } else if constexpr (std::is_same_v<T, JsonMap>) {
        out = readJsonMap(e, where);
    } else if constexpr (WireEnum<T>) {
        out = static_cast<T>(readEnumIndex(e, EnumTable<T>::entries.data(), EnumTable<T>::entries.size(), where));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        readOptionalText(e, out, where);
    } else if constexpr (IsOptional<T>::value) {
        if (isNull(e))
            out.reset();
        else
            readValue(e, out.emplace(), where);  // read in place
    } else if constexpr (IsBox<T>::value) {
        if (isNull(e)) {
            out = T();
        } else {
            using Inner = std::remove_cvref_t<decltype(*out)>;
            Inner inner{};
            readValue(e, inner, where);
            out = T(std::move(inner));
        }
    } else if constexpr (IsList<T>::value) {
        using Item = typename T::value_type;
        using Items = std::vector<Item>;
        Items values;
        values.reserve(listLength(e, where));
        forEachItem(e, where, &values, [](void* context, simdjson::dom::element item, const Where& at) {
            if constexpr (ReadsItself<Item>)
                static_cast<Items*>(context)->emplace_back(NestedRead<Item>{item, at});
            else
                readValue(item, static_cast<Items*>(context)->emplace_back(), at);
        });
        out = T(std::move(values));
    } else if constexpr (IsOrderedMap<T>::value) {
        using Entries = std::vector<typename T::Entry>;
        Entries entries;
        entries.reserve(objectLength(e, where));
        forEachMember(e, where, &entries,
                      [](void* context, std::string_view key, simdjson::dom::element value, const Where& at) {
                          auto& entry = static_cast<Entries*>(context)->emplace_back(
                              std::string(key), typename T::Entry::second_type{});
                          readValue(value, entry.second, at);
                      });
        out = T(std::move(entries));
    } else if constexpr (ReadsItself<T>) {
        out = readNested<T>(e, where);
    } else {
        static_assert(sizeof(T) == 0, "no read rule for this member type");
    }
}

template <class P, class... Ps>
constexpr auto readWithFn()
{
    if constexpr (IsReadWith<P>::value)
        return IsReadWith<P>::fn;
    else
        return readWithFn<Ps...>();
}

template <std::size_t N>
struct KeyTable {
    std::array<std::string_view, N> keys{};
};

template <std::size_t N>
struct KeyCollector {
    KeyTable<N> table{};
    std::size_t next = 0;
    template <class M, class T, class... Ps>
    constexpr void operator()(std::string_view key, T M::*, const Ps&... policies)
    {
        table.keys[next++] = key;
        if constexpr (hasAltKey<Ps...>)
            table.keys[next++] = policyOf<AltKey>(policies...).key;
    }
};

template <FieldModel M>
constexpr KeyTable<keyCount<M>()> keyTableOf()
{
    KeyCollector<keyCount<M>()> collector;
    M::fields(collector);
    return collector.table;
}

template <class M, std::size_t N>
struct ReadVisitor {
    M& out;
    const simdjson::dom::document* doc;
    const std::array<std::uint32_t, N>& found;
    std::size_t next = 0;

    [[nodiscard]] bool take(std::size_t slot, simdjson::dom::element& e) const
    {
        if (found[slot] == 0)
            return false;
        e = tape::Builder::at(doc, found[slot]);
        return true;
    }

    template <class T, class... Ps>
    void operator()(std::string_view key, T M::*member, const Ps&...)
    {
        simdjson::dom::element e;
        bool has = take(next++, e);
        if constexpr (hasAltKey<Ps...>) {
            const std::size_t alt = next++;
            if (!has)
                has = take(alt, e);
        }
        const Where root{nullptr, M::typeName};
        const Where where{&root, key};
        if (!has) {
            if constexpr (hasPolicy<Required, Ps...>)
                failMissing(where);
            return;  // the member keeps its default
        }
        if constexpr (hasReadWith<Ps...>) {
            try {
                out.*member = readWithFn<Ps...>()(e);
            } catch (const JsonReadError& inner) {
                failNested(where, inner);
            }
        } else {
            readValue(e, out.*member, where);
        }
    }
};

// Reads a JSON object into M field by field; fails as a whole.
template <FieldModel M>
M readModel(simdjson::dom::element element)
{
    const NestingGuard guard(M::typeName);
    constexpr std::size_t N = keyCount<M>();
    static constexpr KeyTable<N> table = keyTableOf<M>();
    std::array<std::uint32_t, N> found{};
    collectMembers(element, M::typeName, table.keys.data(), N, found.data());
    M out{};
    ReadVisitor<M, N> visitor{out, tape::refOf(element).doc, found};
    M::fields(visitor);
    return out;
}

}  // namespace selvo::model
