#pragma once

#include "selvo/core/json.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace simdjson::dom {
class element;
}

namespace selvo {

// A JSON object held as decoded ("map of text to any"): never null, empty by default.
// Immutable; equality ignores member order and compares deeply.
//
// A map read from an answer keeps a copy of the parser's tape for the object and
// builds its Json value on first use (most metadata of a listed order is never looked
// at); copies share that value once it is built.
class JsonMap final {
public:
    JsonMap() = default;
    JsonMap(const JsonMap& other) noexcept;
    JsonMap(JsonMap&& other) noexcept : m_state(std::exchange(other.m_state, nullptr)) {}
    JsonMap& operator=(const JsonMap& other) noexcept;
    JsonMap& operator=(JsonMap&& other) noexcept;
    ~JsonMap();
    // Takes a JSON object; null gives the empty map. Throws std::invalid_argument
    // for any other kind of value.
    JsonMap(Json object);  // NOLINT(google-explicit-constructor)
    JsonMap(std::initializer_list<std::pair<std::string, Json>> members);
    // An object element, kept as text until used (the caller has checked the kind).
    [[nodiscard]] static JsonMap fromObjectElement(simdjson::dom::element object);

    [[nodiscard]] const Json& json() const;
    operator const Json&() const { return json(); }  // NOLINT(google-explicit-constructor)
    const OrderedJson& operator*() const { return json().value(); }
    const OrderedJson* operator->() const { return &json().value(); }

    [[nodiscard]] Json operator[](std::string_view key) const { return json()[key]; }
    [[nodiscard]] bool contains(std::string_view key) const { return json().contains(key); }
    [[nodiscard]] std::size_t size() const { return json().size(); }
    [[nodiscard]] bool empty() const { return !m_state; }
    // A copy with one member set (appended, or replaced in place).
    [[nodiscard]] JsonMap with(std::string_view key, Json value) const;
    [[nodiscard]] std::size_t hash() const { return json().hash(); }
    [[nodiscard]] std::string dump() const;

    friend bool operator==(const JsonMap& a, const JsonMap& b);

    // While one lives on this thread, maps read from an answer take their copies
    // from shared blocks rather than one allocation each (a page of orders reads
    // three maps per order); a block is freed with the last map in it.
    class ReadScope final {
    public:
        ReadScope();
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        friend class JsonMap;
        class Block;
        ReadScope* m_outer;
        Block* m_block = nullptr;  // the one being filled
    };

private:
    // A non-empty object, shared by copies: built by code, or a copy of the parser's
    // tape and strings for it (position-free, in the same allocation) whose value is
    // built once.
    class State;
    const State* m_state = nullptr;  // null means empty
};

// How a value changed on both sides from `base` is merged when it is not an
// object on all three.
using JsonValueOver = OrderedJson (*)(const OrderedJson& base, const OrderedJson& mine, const OrderedJson& theirs);

// `theirs` with the members `mine` set or changed from `base` taken from `mine`
// and those `mine` took out of `base` taken out: members written elsewhere
// meanwhile under other keys stay. A member changed on both sides that is an
// object on all three merges the same way, member by member; any other goes by
// `other`, by default whole from `mine` (a list too).
[[nodiscard]] OrderedJson membersOver(const OrderedJson& base, const OrderedJson& mine, const OrderedJson& theirs,
                                      JsonValueOver other = nullptr);

// membersOver of two maps.
[[nodiscard]] JsonMap changedMembersOver(const JsonMap& base, const JsonMap& mine, const JsonMap& theirs);

}  // namespace selvo
