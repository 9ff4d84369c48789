#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace selvo {

// One member of an enum: its name (for the text form) and its wire string.
struct EnumEntry {
    std::string_view name;
    std::string_view wire;
};

// Specialise for every enum that travels as JSON; members are listed in declaration
// order and the enumerators are 0, 1, 2, ... in that order:
//   template <> struct EnumTable<OrderStatus> {
//       static constexpr std::string_view typeName = "OrderStatus";
//       static constexpr std::array entries = enumEntries("draft", "pending");
//   };
template <class E>
struct EnumTable;

template <class E>
concept WireEnum = std::is_enum_v<E> && requires {
    EnumTable<E>::typeName;
    EnumTable<E>::entries;
};

// Entries whose wire string is the member's name.
template <class... Names>
constexpr auto enumEntries(Names... names)
{
    return std::array<EnumEntry, sizeof...(Names)>{EnumEntry{names, names}...};
}

template <WireEnum E>
[[nodiscard]] constexpr std::string_view wireString(E value)
{
    return EnumTable<E>::entries[static_cast<std::size_t>(value)].wire;
}

template <WireEnum E>
[[nodiscard]] constexpr std::string_view enumName(E value)
{
    return EnumTable<E>::entries[static_cast<std::size_t>(value)].name;
}

// Exact, case-sensitive lookup; nullopt for a string outside the table.
template <WireEnum E>
[[nodiscard]] constexpr std::optional<E> enumFromWire(std::string_view wire)
{
    const auto& entries = EnumTable<E>::entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].wire == wire)
            return static_cast<E>(i);
    return std::nullopt;
}

// The members in declaration order (for pickers).
template <WireEnum E>
[[nodiscard]] constexpr auto enumValues()
{
    std::array<E, EnumTable<E>::entries.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<E>(i);
    return values;
}

// "OrderStatus.pending".
template <WireEnum E>
[[nodiscard]] std::string enumText(E value)
{
    std::string out(EnumTable<E>::typeName);
    out += '.';
    out += enumName(value);
    return out;
}

}  // namespace selvo
