#include "selvo/core/model/json_map.h"

#include "selvo/core/model/tape.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace selvo {

namespace {
thread_local JsonMap::ReadScope* t_readScope = nullptr;
}  // namespace

// Maps' states side by side, counted: each state in it holds one count, the scope
// filling it another.
class JsonMap::ReadScope::Block final {
public:
    static constexpr std::size_t kFirstBytes = 8 * 1024;
    static constexpr std::size_t kMostBytes = 64 * 1024;
    static constexpr std::size_t kLargest = kFirstBytes / 2;  // larger states stand alone

    // Each block twice the one before, up to kMostBytes: a short answer keeps little.
    [[nodiscard]] static Block* make(const Block* before)
    {
        const std::size_t bytes = before ? std::min(before->m_bytes * 2, kMostBytes) : kFirstBytes;
        return new (::operator new(sizeof(Block) + bytes)) Block(bytes);
    }
    [[nodiscard]] void* take(std::size_t bytes)
    {
        static_assert(sizeof(Block) % alignof(std::uint64_t) == 0, "the states after it stay aligned");
        if (bytes > m_bytes - m_used)
            return nullptr;
        void* at = reinterpret_cast<char*>(this + 1) + m_used;
        m_used += bytes;
        m_refs.fetch_add(1, std::memory_order_relaxed);
        return at;
    }
    void release()
    {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        this->~Block();
        ::operator delete(this);
    }

private:
    explicit Block(std::size_t bytes) : m_bytes(bytes) {}
    ~Block() = default;
    std::atomic<int> m_refs{1};
    std::size_t m_bytes;
    std::size_t m_used = 0;
};

JsonMap::ReadScope::ReadScope() : m_outer(t_readScope) { t_readScope = this; }

JsonMap::ReadScope::~ReadScope()
{
    if (m_block)
        m_block->release();
    t_readScope = m_outer;
}

// One allocation: the shared count, the value once built, and for a map read from an
// answer its tape words (the object, as the parser wrote them), then the strings they
// point at. Tape and string positions in the words still count from the parser's
// document; `m_tapeShift` and `m_stringShift` move them to start at zero.
class JsonMap::State final {
public:
    [[nodiscard]] static State* make(Json value)
    {
        auto held = std::make_unique<Json>(std::move(value));
        void* raw = ::operator new(sizeof(State));
        return new (raw) State(held.release(), 0, 0, 0, 0, nullptr);
    }
    // A state with room for `tapeWords` words and `stringBytes` bytes after it.
    // In the thread's read scope's block when one is open and it fits.
    [[nodiscard]] static State* makeRead(std::size_t tapeWords, std::size_t stringBytes, std::size_t tapeShift,
                                         std::uint64_t stringShift)
    {
        static_assert(sizeof(State) % alignof(std::uint64_t) == 0, "the words follow the state");
        const std::size_t bytes = sizeof(State) + (tapeWords + (stringBytes + 7) / 8) * sizeof(std::uint64_t);
        ReadScope::Block* block = nullptr;
        void* at = nullptr;
        if (ReadScope* scope = t_readScope; scope && bytes <= ReadScope::Block::kLargest) {
            if (!scope->m_block || !(at = scope->m_block->take(bytes))) {
                ReadScope::Block* full = std::exchange(scope->m_block, ReadScope::Block::make(scope->m_block));
                if (full)
                    full->release();
                at = scope->m_block->take(bytes);
            }
            block = scope->m_block;
        } else {
            at = ::operator new(bytes);
        }
        return new (at) State(nullptr, tapeWords, stringBytes, tapeShift, stringShift, block);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void retain() const { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release() const
    {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        ReadScope::Block* block = m_block;
        this->~State();
        if (block)
            block->release();
        else
            ::operator delete(const_cast<State*>(this));
    }

    [[nodiscard]] bool isRead() const { return m_tapeWords != 0; }
    [[nodiscard]] std::uint64_t* words() { return reinterpret_cast<std::uint64_t*>(this + 1); }
    [[nodiscard]] const std::uint64_t* words() const { return reinterpret_cast<const std::uint64_t*>(this + 1); }
    [[nodiscard]] const std::uint8_t* strings() const
    {
        return reinterpret_cast<const std::uint8_t*>(words() + m_tapeWords);
    }
    // Same tape and strings once their positions are moved: the same value.
    [[nodiscard]] bool sameRead(const State& other) const;
    [[nodiscard]] const Json& value() const;

private:
    State(const Json* value, std::size_t tapeWords, std::size_t stringBytes, std::size_t tapeShift,
          std::uint64_t stringShift, ReadScope::Block* block)
        : m_tapeWords(tapeWords), m_stringBytes(stringBytes), m_tapeShift(tapeShift), m_stringShift(stringShift),
          m_value(value), m_block(block)
    {
    }
    ~State() { delete m_value.load(std::memory_order_acquire); }

    // The word at `index` of the copy with its position moved; `*value` is set when
    // the next word is a number's value, which is copied as it is.
    [[nodiscard]] std::uint64_t movedWord(std::size_t index, bool* value) const;

    mutable std::atomic<int> m_refs{1};
    std::size_t m_tapeWords;
    std::size_t m_stringBytes;
    std::size_t m_tapeShift;
    std::uint64_t m_stringShift;
    mutable std::atomic<const Json*> m_value;
    ReadScope::Block* m_block;  // the block it lies in, or none: its own allocation
};

std::uint64_t JsonMap::State::movedWord(std::size_t index, bool* value) const
{
    using model::tape::kPayload;
    using model::tape::tape_type;
    using model::tape::typeOf;
    using model::tape::word;
    const std::uint64_t w = words()[index];
    *value = false;
    switch (typeOf(w)) {
    case tape_type::STRING:
        return word(tape_type::STRING, (w & kPayload) - m_stringShift);
    case tape_type::START_OBJECT:
    case tape_type::START_ARRAY:
        // count above, the index after the scope in the low 32 bits
        return (w & ~std::uint64_t{0xffffffff}) | (static_cast<std::uint32_t>(w) - m_tapeShift);
    case tape_type::END_OBJECT:
    case tape_type::END_ARRAY:
        return word(typeOf(w), (w & kPayload) - m_tapeShift);
    case tape_type::INT64:
    case tape_type::UINT64:
    case tape_type::DOUBLE:
        *value = true;
        return w;
    default:
        return w;
    }
}

bool JsonMap::State::sameRead(const State& other) const
{
    if (m_tapeWords != other.m_tapeWords || m_stringBytes != other.m_stringBytes
        || std::memcmp(strings(), other.strings(), m_stringBytes) != 0)
        return false;
    if (m_tapeShift == other.m_tapeShift && m_stringShift == other.m_stringShift)
        return std::memcmp(words(), other.words(), m_tapeWords * sizeof(std::uint64_t)) == 0;
    for (std::size_t i = 0; i < m_tapeWords; ++i) {
        bool value = false;
        bool otherValue = false;
        if (movedWord(i, &value) != other.movedWord(i, &otherValue))
            return false;
        if (value) {
            ++i;  // same type: both are numbers
            if (words()[i] != other.words()[i])
                return false;
        }
    }
    return true;
}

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

// The object's tape words and its strings are copied as the parser wrote them (the
// parser writes strings in document order, so they are one run of its string buffer);
// their positions are moved to start at zero only when the value is built.
JsonMap JsonMap::fromObjectElement(simdjson::dom::element object)
{
    using model::tape::kPayload;
    using model::tape::tape_type;
    using model::tape::typeOf;
    const simdjson::internal::tape_ref ref = model::tape::refOf(object);
    const std::uint64_t* tape = ref.doc->tape.get();
    const std::size_t begin = ref.json_index;
    const std::size_t end = ref.matching_brace_index();  // the word after the closing brace
    JsonMap map;
    if (end - begin <= 2)
        return map;  // {}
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
    const std::size_t tapeWords = end - begin;
    // Moved, the object starts at 1, after the root word.
    State* state = State::makeRead(tapeWords, stringBytes, begin - 1, firstString);
    map.m_state = state;
    std::memcpy(state->words(), tape + begin, tapeWords * sizeof(std::uint64_t));
    std::memcpy(state->words() + tapeWords, strings + firstString, stringBytes);
    return map;
}

const Json& JsonMap::State::value() const
{
    using model::tape::tape_type;
    using model::tape::word;
    const Json* built = m_value.load(std::memory_order_acquire);
    if (built)
        return *built;
    // A document of its own: one root word, the object with its positions moved, the
    // closing root word; the strings are lent as they are.
    auto tape = std::make_unique<std::uint64_t[]>(m_tapeWords + 2);
    tape[0] = word(tape_type::ROOT, m_tapeWords + 1);
    for (std::size_t i = 0; i < m_tapeWords; ++i) {
        bool value = false;
        tape[i + 1] = movedWord(i, &value);
        if (value) {
            ++i;
            tape[i + 1] = words()[i];
        }
    }
    tape[m_tapeWords + 1] = word(tape_type::ROOT, 0);
    simdjson::dom::document document;
    document.tape = std::move(tape);
    document.string_buf.reset(const_cast<std::uint8_t*>(strings()));
    struct Lent {
        simdjson::dom::document& document;
        ~Lent() { (void)document.string_buf.release(); }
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

namespace {

OrderedJson valueOver(const OrderedJson& base, const OrderedJson& mine, const OrderedJson& theirs, JsonValueOver other)
{
    if (jsonEquals(base, theirs))
        return mine;
    if (base.is_object() && mine.is_object() && theirs.is_object())
        return membersOver(base, mine, theirs, other);
    return other ? other(base, mine, theirs) : mine;
}

}  // namespace

OrderedJson membersOver(const OrderedJson& base, const OrderedJson& mine, const OrderedJson& theirs, JsonValueOver other)
{
    OrderedJson merged = theirs.is_object() ? theirs : OrderedJson::object();
    for (auto it = mine.begin(); it != mine.end(); ++it) {
        const auto was = base.find(it.key());
        if (was != base.end() && jsonEquals(*was, *it))
            continue;
        const auto their = merged.find(it.key());
        OrderedJson value = was != base.end() && their != merged.end() ? valueOver(*was, *it, *their, other) : *it;
        merged[it.key()] = std::move(value);
    }
    for (auto it = base.begin(); it != base.end(); ++it)
        if (!mine.contains(it.key()))
            merged.erase(it.key());
    return merged;
}

JsonMap changedMembersOver(const JsonMap& base, const JsonMap& mine, const JsonMap& theirs)
{
    return JsonMap(Json(membersOver(*base, *mine, *theirs)));
}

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
