#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

// Field-line policies of a model's `fields` visitor. A model lists every field once:
//
//   template <class V>
//   static constexpr void fields(V& v)
//   {
//       v("id", &Order::id, model::required);
//       v("shippingType", &Order::shippingType, model::readWith<&shippingTypeFromJson>);
//   }
//
// The member type carries the rules (text, integer, Number, DateTime, JsonMap, Json,
// enums, List, OrderedMap, std::optional, Box, nested models); policies name the
// exceptions. Readers, writers, equality, hash and the text form all walk this list.
namespace selvo::model {

// The value must be present and not null.
struct Required {};
inline constexpr Required required{};

// Read from this key when the field's own key is absent or null.
struct AltKey {
    std::string_view key;
};
constexpr AltKey altKey(std::string_view key) { return {key}; }

// Reads a present, non-null value with `Fn(simdjson::dom::element) -> member type`
// instead of the member type's rule (lenient or normalising readers).
template <auto Fn>
struct ReadWith {};
template <auto Fn>
inline constexpr ReadWith<Fn> readWith{};

// Text form names the field so instead of by its JSON key (requests whose JSON keys
// are a courier's own words).
struct TextName {
    std::string_view name;
};
constexpr TextName textName(std::string_view name) { return {name}; }

// Text form shows "***" instead of the value (credentials, personal data).
struct Redacted {};
inline constexpr Redacted redacted{};

// Text form shows a nested record only by its id: "Store(id: s1)". The name is
// needed for records held as JSON; a nested model gives its own.
struct IdOnly {
    std::string_view typeName;
};
constexpr IdOnly idOnly(std::string_view typeName = {}) { return {typeName}; }

// A union's discriminator: read and written, but left out of equality, hash and
// the text form.
struct Discriminator {};
inline constexpr Discriminator discriminator{};

// Not written by toJson (an update payload's setToNull); still compared and printed.
struct NotWritten {};
inline constexpr NotWritten notWritten{};

// Written only when not null.
struct OmitNull {};
inline constexpr OmitNull omitNull{};

template <class P, class... Ps>
inline constexpr bool hasPolicy = (std::is_same_v<P, Ps> || ...);

template <class P>
struct IsReadWith : std::false_type {};
template <auto Fn>
struct IsReadWith<ReadWith<Fn>> : std::true_type {
    static constexpr auto fn = Fn;
};

template <class... Ps>
inline constexpr bool hasReadWith = (IsReadWith<Ps>::value || ...);

template <class... Ps>
inline constexpr bool hasAltKey = (std::is_same_v<Ps, AltKey> || ...);

// The policy of type P among the given ones (a default P when there is none).
template <class P, class... Ps>
constexpr P policyOf(const Ps&... policies)
{
    P found{};
    (
        [&] {
            if constexpr (std::is_same_v<Ps, P>)
                found = policies;
        }(),
        ...);
    return found;
}

// Counts the JSON keys a model reads (its fields plus alternative keys).
struct KeyCountVisitor {
    std::size_t count = 0;
    template <class M, class T, class... Ps>
    constexpr void operator()(std::string_view, T M::*, const Ps&...)
    {
        count += 1 + (hasAltKey<Ps...> ? 1 : 0);
    }
};

template <class T>
concept FieldModel = requires(KeyCountVisitor& v) {
    T::typeName;
    T::fields(v);
};

template <FieldModel M>
constexpr std::size_t keyCount()
{
    KeyCountVisitor v;
    M::fields(v);
    return v.count;
}

}  // namespace selvo::model
