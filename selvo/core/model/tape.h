#pragma once

// Reading the parser's tape under its elements, for the model readers that walk
// objects and copy them without the element API's per-step checks. Include only in
// .cpp files (it brings simdjson.h).

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace selvo::model::tape {
struct Access;
}  // namespace selvo::model::tape

// DOM elements open their tape position to every string builder; this one only
// reads it and makes elements at a tape index.
template <>
class simdjson::internal::string_builder<selvo::model::tape::Access> {
public:
    static tape_ref of(const dom::element& element) { return element.tape; }
    static dom::element at(const dom::document* doc, std::size_t index) { return dom::element(tape_ref(doc, index)); }
};

namespace selvo::model::tape {

using simdjson::internal::tape_type;
using Builder = simdjson::internal::string_builder<Access>;

inline constexpr std::uint64_t kPayload = simdjson::internal::JSON_VALUE_MASK;

[[nodiscard]] inline simdjson::internal::tape_ref refOf(simdjson::dom::element element) { return Builder::of(element); }

[[nodiscard]] constexpr tape_type typeOf(std::uint64_t word) { return static_cast<tape_type>(word >> 56); }

[[nodiscard]] constexpr std::uint64_t word(tape_type type, std::uint64_t payload)
{
    return (static_cast<std::uint64_t>(type) << 56) | payload;
}

// The tape index after the value that starts at `index`.
[[nodiscard]] inline std::size_t after(const std::uint64_t* words, std::size_t index)
{
    const std::uint64_t w = words[index];
    switch (typeOf(w)) {
    case tape_type::START_OBJECT:
    case tape_type::START_ARRAY:
        return static_cast<std::uint32_t>(w);  // the index after the scope
    case tape_type::INT64:
    case tape_type::UINT64:
    case tape_type::DOUBLE:
        return index + 2;  // the value takes a second word
    default:
        return index + 1;
    }
}

// A string of the parser's string buffer: its length, its bytes, a terminating zero.
[[nodiscard]] inline std::string_view stringAt(const std::uint8_t* strings, std::uint64_t offset)
{
    std::uint32_t length = 0;
    std::memcpy(&length, strings + offset, sizeof length);
    return {reinterpret_cast<const char*>(strings + offset + sizeof length), length};
}

}  // namespace selvo::model::tape
