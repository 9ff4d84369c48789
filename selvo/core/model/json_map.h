#pragma once

#include "selvo/core/json.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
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

private:
    // A non-empty object: built by code, or a copy of the parser's tape and strings for
    // it (position-free) whose value is built once.
    class State final {
    public:
        State(std::unique_ptr<std::uint64_t[]> words, std::size_t tapeWords, std::size_t stringBytes)
            : m_words(std::move(words)), m_tapeWords(tapeWords), m_stringBytes(stringBytes)
        {
        }
        explicit State(Json value) : m_value(new Json(std::move(value))) {}
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        [[nodiscard]] bool isRead() const { return m_words != nullptr; }
        // Same copied tape and strings: the same value.
        [[nodiscard]] bool sameRead(const State& other) const;
        [[nodiscard]] const Json& value() const;

    private:
        // Tape words (the object between two root words), then the strings they point at.
        std::unique_ptr<std::uint64_t[]> m_words;
        std::size_t m_tapeWords = 0;
        std::size_t m_stringBytes = 0;
        mutable std::atomic<const Json*> m_value{nullptr};
    };

    std::shared_ptr<const State> m_state;  // null means empty
};

}  // namespace selvo
