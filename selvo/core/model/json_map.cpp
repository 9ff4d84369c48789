#include "selvo/core/model/json_map.h"

#include "selvo/core/model/tape.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace selvo {

// One allocation: the shared count, the value once built, and for a map read from an
// answer its tape words (the object between two root words), then the strings they
// point at.
class JsonMap::State final {
public:
    [[nodiscard]] static State* make(Json value)
    {
        auto held = std::make_unique<Json>(std::move(value));
        void* raw = ::operator new(sizeof(State));
        return new (raw) State(held.release(), 0, 0);
    }
    // A state with room for `tapeWords` words and `stringBytes` bytes after it.
    [[nodiscard]] static State* makeRead(std::size_t tapeWords, std::size_t stringBytes)
    {
        static_assert(sizeof(State) % alignof(std::uint64_t) == 0, "the words follow the state");
        const std::size_t extra = (tapeWords + (stringBytes + 7) / 8) * sizeof(std::uint64_t);
        return new (::operator new(sizeof(State) + extra)) State(nullptr, tapeWords, stringBytes);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void retain() const { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release() const
    {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        this->~State();
        ::operator delete(const_cast<State*>(this));
    }

    [[nodiscard]] bool isRead() const { return m_tapeWords != 0; }
    [[nodiscard]] std::uint64_t* words() { return reinterpret_cast<std::uint64_t*>(this + 1); }
    [[nodiscard]] const std::uint64_t* words() const { return reinterpret_cast<const std::uint64_t*>(this + 1); }
    // Same copied tape and strings: the same value.
    [[nodiscard]] bool sameRead(const State& other) const
    {
        return m_tapeWords == other.m_tapeWords && m_stringBytes == other.m_stringBytes
               && std::memcmp(words(), other.words(), m_tapeWords * sizeof(std::uint64_t) + m_stringBytes) == 0;
    }
    [[nodiscard]] const Json& value() const;

private:
    State(const Json* value, std::size_t tapeWords, std::size_t stringBytes)
        : m_tapeWords(tapeWords), m_stringBytes(stringBytes), m_value(value)
    {
    }
    ~State() { delete m_value.load(std::memory_order_acquire); }

    mutable std::atomic<int> m_refs{1};
    std::size_t m_tapeWords;
    std::size_t m_stringBytes;
    mutable std::atomic<const Json*> m_value;
};

JsonMap::JsonMap(const JsonMap& other) noexcept : m_state(other.m_state)
{
    if (m_state)
        m_state->retain();
}

JsonMap& JsonMap::operator=(const JsonMap& other) noexcept
{
    if (other.m_state)
        other.m_state->retain();
    if (m_state)
        m_state->release();
    m_state = other.m_state;
    return *this;
}

JsonMap& JsonMap::operator=(JsonMap&& other) noexcept
{
    if (this != &other) {
        if (m_state)
            m_state->release();
        m_state = std::exchange(other.m_state, nullptr);
    }
    return *this;
}

JsonMap::~JsonMap()
{
    if (m_state)
        m_state->release();
}

JsonMap::JsonMap(Json object)
{
    if (!object.isNull() && !object.isObject())
        throw std::invalid_argument("JsonMap needs a JSON object");
    if (object.isObject() && object.size() > 0)
        m_state = State::make(std::move(object));
}

JsonMap::JsonMap(std::initializer_list<std::pair<std::string, Json>> members) : JsonMap(Json::object(members)) {}

// The object's tape words are copied with their tape and string positions moved to
// start at zero, so that the copy reads as a document of its own: one root word, the
// object, the closing root word, then the object's strings (the parser writes them in
// document order, so they are one run of its string buffer).
JsonMap JsonMap::fromObjectElement(simdjson::dom::element object)
{
    using model::tape::kPayload;
    using model::tape::tape_type;
    using model::tape::typeOf;
    using model::tape::word;
    const simdjson::internal::tape_ref ref = model::tape::refOf(object);
    const std::uint64_t* tape = ref.doc->tape.get();
    const std::size_t begin = ref.json_index;
    const std::size_t end = ref.matching_brace_index();  // the word after the closing brace
    JsonMap map;
    if (end - begin <= 2)
        return map;  // {}
    const std::size_t shift = begin - 1;
    const std::uint64_t firstString = tape[begin + 1] & kPayload;  // the first key
    // The run of strings ends where the next string starts: a held object is mostly a
    // member value, followed by the next key. Otherwise after its last string.
    std::uint64_t stringEnd = 0;
    const std::uint8_t* strings = ref.doc->string_buf.get();
    if (typeOf(tape[end]) == tape_type::STRING) {
        stringEnd = tape[end] & kPayload;
    } else {
        std::uint64_t lastString = firstString;
        for (std::size_t i = begin + 1; i < end; ++i) {
            const tape_type type = typeOf(tape[i]);
            if (type == tape_type::STRING)
                lastString = tape[i] & kPayload;
            else if (type == tape_type::INT64 || type == tape_type::UINT64 || type == tape_type::DOUBLE)
                ++i;  // number values take two words
        }
        // each string: its length, its bytes, a terminating zero
        stringEnd = lastString + sizeof(std::uint32_t) + model::tape::stringAt(strings, lastString).size() + 1;
    }
    const std::size_t stringBytes = stringEnd - firstString;
    const std::size_t tapeWords = end - begin + 2;
    State* state = State::makeRead(tapeWords, stringBytes);
    map.m_state = state;

    std::uint64_t* out = state->words();
    *out++ = word(tape_type::ROOT, tapeWords - 1);
    for (std::size_t i = begin; i < end; ++i) {
        const std::uint64_t w = tape[i];
        switch (typeOf(w)) {
        case tape_type::STRING:
            *out++ = word(tape_type::STRING, (w & kPayload) - firstString);
            break;
        case tape_type::START_OBJECT:
        case tape_type::START_ARRAY:
            // count above, the index after the scope in the low 32 bits
            *out++ = (w & ~std::uint64_t{0xffffffff}) | (static_cast<std::uint32_t>(w) - shift);
            break;
        case tape_type::END_OBJECT:
        case tape_type::END_ARRAY:
            *out++ = word(typeOf(w), (w & kPayload) - shift);
            break;
        case tape_type::INT64:
        case tape_type::UINT64:
        case tape_type::DOUBLE:
            *out++ = w;
            *out++ = tape[++i];  // the value itself
            break;
        default:
            *out++ = w;
        }
    }
    *out = word(tape_type::ROOT, 0);
    std::memcpy(state->words() + tapeWords, strings + firstString, stringBytes);
    return map;
}

const Json& JsonMap::State::value() const
{
    const Json* built = m_value.load(std::memory_order_acquire);
    if (built)
        return *built;
    // A document lent the copied tape and strings while the value is built.
    simdjson::dom::document document;
    auto* words = const_cast<std::uint64_t*>(this->words());
    document.tape.reset(words);
    document.string_buf.reset(reinterpret_cast<std::uint8_t*>(words + m_tapeWords));
    struct Lent {
        simdjson::dom::document& document;
        ~Lent()
        {
            (void)document.tape.release();
            (void)document.string_buf.release();
        }
    } lent{document};
    auto* fresh = new Json(Json::fromElement(document.root()));
    // Whoever builds it first wins; a value built at the same time is dropped.
    if (m_value.compare_exchange_strong(built, fresh, std::memory_order_acq_rel))
        return *fresh;
    delete fresh;
    return *built;
}

const Json& JsonMap::json() const
{
    static const Json empty = Json::object();
    return m_state ? m_state->value() : empty;
}

JsonMap JsonMap::with(std::string_view key, Json value) const { return JsonMap(json().with(key, std::move(value))); }

std::string JsonMap::dump() const { return json().dump(); }

bool operator==(const JsonMap& a, const JsonMap& b)
{
    if (a.m_state == b.m_state)
        return true;
    if (!a.m_state || !b.m_state)
        return false;
    // The same tape is the same value; other tapes may still be equal (member order).
    if (a.m_state->isRead() && b.m_state->isRead() && a.m_state->sameRead(*b.m_state))
        return true;
    return a.json() == b.json();
}

}  // namespace selvo
