#include "selvo/core/model/json_map.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cstring>
#include <stdexcept>

namespace selvo {

JsonMap::JsonMap(Json object)
{
    if (!object.isNull() && !object.isObject())
        throw std::invalid_argument("JsonMap needs a JSON object");
    if (object.isObject() && object.size() > 0)
        m_state = std::make_shared<const State>(std::move(object));
}

JsonMap::JsonMap(std::initializer_list<std::pair<std::string, Json>> members) : JsonMap(Json::object(members)) {}

namespace {
struct TapeAccess;
}  // namespace

}  // namespace selvo

// DOM elements open their tape position to every string builder; this one only reads it.
template <>
class simdjson::internal::string_builder<selvo::TapeAccess> {
public:
    static tape_ref of(const dom::element& element) { return element.tape; }
};

namespace selvo {

namespace {

using simdjson::internal::tape_type;

constexpr std::uint64_t kPayload = simdjson::internal::JSON_VALUE_MASK;

[[nodiscard]] constexpr tape_type typeOf(std::uint64_t word) { return static_cast<tape_type>(word >> 56); }

[[nodiscard]] constexpr std::uint64_t word(tape_type type, std::uint64_t payload)
{
    return (static_cast<std::uint64_t>(type) << 56) | payload;
}

}  // namespace

// The object's tape words are copied with their tape and string positions moved to
// start at zero, so that the copy reads as a document of its own: one root word, the
// object, the closing root word, then the object's strings (the parser writes them in
// document order, so they are one run of its string buffer).
JsonMap JsonMap::fromObjectElement(simdjson::dom::element object)
{
    const simdjson::internal::tape_ref ref = simdjson::internal::string_builder<TapeAccess>::of(object);
    const std::uint64_t* tape = ref.doc->tape.get();
    const std::size_t begin = ref.json_index;
    const std::size_t end = ref.matching_brace_index();  // the word after the closing brace
    JsonMap map;
    if (end - begin <= 2)
        return map;  // {}
    const std::size_t shift = begin - 1;
    const std::uint64_t firstString = tape[begin + 1] & kPayload;  // the first key
    // The last string, for the end of the run (number values take two words).
    std::uint64_t lastString = firstString;
    for (std::size_t i = begin + 1; i < end; ++i) {
        switch (typeOf(tape[i])) {
        case tape_type::STRING:
            lastString = tape[i] & kPayload;
            break;
        case tape_type::INT64:
        case tape_type::UINT64:
        case tape_type::DOUBLE:
            ++i;
            break;
        default:
            break;
        }
    }
    const std::uint8_t* strings = ref.doc->string_buf.get();
    std::uint32_t lastLength = 0;
    std::memcpy(&lastLength, strings + lastString, sizeof lastLength);
    // each string: its length, its bytes, a terminating zero
    const std::size_t stringBytes = lastString + sizeof lastLength + lastLength + 1 - firstString;
    const std::size_t tapeWords = end - begin + 2;
    auto words = std::make_unique_for_overwrite<std::uint64_t[]>(tapeWords + (stringBytes + 7) / 8);

    std::uint64_t* out = words.get();
    *out++ = word(tape_type::ROOT, tapeWords - 1);
    for (std::size_t i = begin; i < end; ++i) {
        const std::uint64_t w = tape[i];
        switch (typeOf(w)) {
        case tape_type::START_OBJECT:
        case tape_type::START_ARRAY:
            // count above, the index after the scope in the low 32 bits
            *out++ = (w & ~std::uint64_t{0xffffffff}) | (static_cast<std::uint32_t>(w) - shift);
            break;
        case tape_type::END_OBJECT:
        case tape_type::END_ARRAY:
            *out++ = word(typeOf(w), (w & kPayload) - shift);
            break;
        case tape_type::STRING:
            *out++ = word(tape_type::STRING, (w & kPayload) - firstString);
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
    std::memcpy(words.get() + tapeWords, strings + firstString, stringBytes);
    map.m_state = std::make_shared<const State>(std::move(words), tapeWords, stringBytes);
    return map;
}

JsonMap::State::~State() { delete m_value.load(std::memory_order_acquire); }

bool JsonMap::State::sameRead(const State& other) const
{
    return m_tapeWords == other.m_tapeWords && m_stringBytes == other.m_stringBytes
           && std::memcmp(m_words.get(), other.m_words.get(), m_tapeWords * sizeof(std::uint64_t) + m_stringBytes)
                  == 0;
}

const Json& JsonMap::State::value() const
{
    const Json* built = m_value.load(std::memory_order_acquire);
    if (built)
        return *built;
    // A document lent the copied tape and strings while the value is built.
    simdjson::dom::document document;
    document.tape.reset(m_words.get());
    document.string_buf.reset(reinterpret_cast<std::uint8_t*>(m_words.get() + m_tapeWords));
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
