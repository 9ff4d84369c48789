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
#include "selvo/core/model/traits.h"

#include <simdjson.h>

#include <array>
#include <cstddef>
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

// The integer rule: any JSON number, truncated toward zero.
[[nodiscard]] std::int64_t readInteger(simdjson::dom::element e, const Where& where);
[[nodiscard]] Number readNumber(simdjson::dom::element e, const Where& where);
[[nodiscard]] DateTime readDateTime(simdjson::dom::element e, const Where& where);
[[nodiscard]] JsonMap readJsonMap(simdjson::dom::element e, const Where& where);

template <class T>
void readValue(simdjson::dom::element e, T& out, const Where& where)
{
    if constexpr (std::is_same_v<T, std::string>) {
        std::string_view text;
        if (e.get_string().get(text))
            failType(where, "text", e);
        out.assign(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        bool value = false;
        if (e.get_bool().get(value))
            failType(where, "a boolean", e);
        out = value;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        out = readInteger(e, where);
    } else if constexpr (std::is_same_v<T, double>) {
        double value = 0;
        if (e.get_double().get(value))
            failType(where, "a number", e);
        out = value;
    } else if constexpr (std::is_same_v<T, Number>) {
        out = readNumber(e, where);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = readDateTime(e, where);
    } else if constexpr (std::is_same_v<T, Json>) {
        out = Json::fromElement(e);
    } else if constexpr (std::is_same_v<T, JsonMap>) {
        out = readJsonMap(e, where);
    } else if constexpr (WireEnum<T>) {
        std::string_view text;
        if (e.get_string().get(text))
            failType(where, "text", e);
        const auto value = enumFromWire<T>(text);
        if (!value)
            failEnum(where, text, EnumTable<T>::entries.data(), EnumTable<T>::entries.size());
        out = *value;
    } else if constexpr (IsOptional<T>::value || IsBox<T>::value) {
        if (e.is_null()) {
            out = T();
        } else {
            using Inner = std::remove_cvref_t<decltype(*out)>;
            Inner inner{};
            readValue(e, inner, where);
            out = T(std::move(inner));
        }
    } else if constexpr (IsList<T>::value) {
        simdjson::dom::array items;
        if (e.get_array().get(items))
            failType(where, "a list", e);
        std::vector<typename T::value_type> values;
        values.reserve(items.size());
        std::size_t index = 0;
        for (simdjson::dom::element item : items) {
            const Where at{&where, {}, index++, true};
            readValue(item, values.emplace_back(), at);
        }
        out = T(std::move(values));
    } else if constexpr (IsOrderedMap<T>::value) {
        simdjson::dom::object members;
        if (e.get_object().get(members))
            failType(where, "an object", e);
        std::vector<typename T::Entry> entries;
        entries.reserve(members.size());
        for (simdjson::dom::key_value_pair member : members) {
            const Where at{&where, member.key};
            auto& entry = entries.emplace_back(std::string(member.key), typename T::Entry::second_type{});
            readValue(member.value, entry.second, at);
        }
        out = T(std::move(entries));
    } else if constexpr (ReadsItself<T>) {
        try {
            out = T::fromJson(e);
        } catch (const JsonReadError& inner) {
            failNested(where, inner);
        }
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

    [[nodiscard]] constexpr int find(std::string_view key, std::size_t hint) const
    {
        if (hint < N && keys[hint] == key)
            return static_cast<int>(hint);
        for (std::size_t i = 0; i < N; ++i)
            if (keys[i] == key)
                return static_cast<int>(i);
        return -1;
    }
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
    const std::array<simdjson::dom::element, N>& found;
    const std::array<bool, N>& present;
    std::size_t next = 0;

    [[nodiscard]] bool take(std::size_t slot, simdjson::dom::element& e) const
    {
        if (!present[slot] || found[slot].is_null())
            return false;
        e = found[slot];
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
    simdjson::dom::object object;
    if (element.get_object().get(object))
        failNotObject(M::typeName, element);
    const NestingGuard guard(M::typeName);
    constexpr std::size_t N = keyCount<M>();
    static constexpr KeyTable<N> table = keyTableOf<M>();
    std::array<simdjson::dom::element, N> found;
    std::array<bool, N> present{};
    std::size_t hint = 0;
    for (simdjson::dom::key_value_pair member : object) {
        const int slot = table.find(member.key, hint);
        if (slot >= 0) {
            found[static_cast<std::size_t>(slot)] = member.value;
            present[static_cast<std::size_t>(slot)] = true;
            hint = static_cast<std::size_t>(slot) + 1;
        }
    }
    M out{};
    ReadVisitor<M, N> visitor{out, found, present};
    M::fields(visitor);
    return out;
}

}  // namespace selvo::model
