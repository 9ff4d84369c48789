#include "selvo/core/model/read.h"

#include "selvo/core/model/tape.h"
#include "selvo/core/model/union_error.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace selvo::model {

namespace {

thread_local int t_nesting = 0;

// Member keys are short: compared inline, without a library call, by length and
// then by at most two overlapping loads (or 8-byte words for longer keys).
template <class W>
[[gnu::always_inline]] inline W load(const char* p)
{
    W w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

[[gnu::always_inline]] inline bool sameKey(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load<std::uint64_t>(x + i) != load<std::uint64_t>(y + i))
                return false;
        return load<std::uint64_t>(x + n - 8) == load<std::uint64_t>(y + n - 8);
    }
    if (n >= 4)
        return load<std::uint32_t>(x) == load<std::uint32_t>(y)
               && load<std::uint32_t>(x + n - 4) == load<std::uint32_t>(y + n - 4);
    if (n >= 2)
        return load<std::uint16_t>(x) == load<std::uint16_t>(y)
               && load<std::uint16_t>(x + n - 2) == load<std::uint16_t>(y + n - 2);
    return n == 0 || *x == *y;
}

// A value's tape word and, for a number, the word after it that holds it.
struct Value {
    const simdjson::dom::document* doc;
    std::size_t index;
    std::uint64_t word;
    [[nodiscard]] tape::tape_type type() const { return tape::typeOf(word); }
    [[nodiscard]] std::uint64_t payload() const { return doc->tape[index + 1]; }
};

[[gnu::always_inline]] inline Value valueOf(simdjson::dom::element e)
{
    const simdjson::internal::tape_ref ref = tape::refOf(e);
    return {ref.doc, ref.json_index, ref.doc->tape[ref.json_index]};
}

// The text of a string value; false for any other kind.
[[gnu::always_inline]] inline bool textOf(simdjson::dom::element e, std::string_view& text)
{
    const Value v = valueOf(e);
    if (v.type() != tape::tape_type::STRING)
        return false;
    text = tape::stringAt(v.doc->string_buf.get(), v.word & tape::kPayload);
    return true;
}

void appendPath(std::string& out, const Where& where)
{
    if (where.parent)
        appendPath(out, *where.parent);
    if (where.isIndex) {
        out += '[';
        out += std::to_string(where.index);
        out += ']';
    } else {
        if (where.parent)
            out += '.';
        out += where.name;
    }
}

}  // namespace

std::string pathOf(const Where& where)
{
    std::string out;
    appendPath(out, where);
    return out;
}

std::string_view kindOf(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY:
        return "a list";
    case element_type::OBJECT:
        return "an object";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return "a number";
    case element_type::STRING:
        return "text";
    case element_type::BOOL:
        return "a boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "an unknown value";
}

void failType(const Where& where, std::string_view expected, simdjson::dom::element got)
{
    throw JsonReadError(pathOf(where) + ": expected " + std::string(expected) + ", got " + std::string(kindOf(got)));
}

void failMissing(const Where& where) { throw JsonReadError(pathOf(where) + ": required value is missing or null"); }

void failFormat(const Where& where, std::string_view what, std::string_view text)
{
    throw JsonReadError(pathOf(where) + ": not " + std::string(what) + ": \"" + std::string(text) + "\"");
}

void failEnum(const Where& where, std::string_view value, const EnumEntry* entries, std::size_t count)
{
    std::string message = pathOf(where) + ": `" + std::string(value) + "` is not one of the supported values: ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            message += ", ";
        message += entries[i].wire;
    }
    throw JsonReadError(message);
}

void failNested(const Where& where, const JsonReadError& inner)
{
    throw JsonReadError(pathOf(where) + ": " + inner.what());
}

void failNotObject(std::string_view model, simdjson::dom::element got)
{
    throw JsonReadError(std::string(model) + ": expected an object, got " + std::string(kindOf(got)));
}

void failUnionType(std::string_view unionName, simdjson::dom::object object)
{
    simdjson::dom::element type;
    std::string value = "null";
    if (!object["type"].get(type)) {
        std::string_view text;
        if (!type.get_string().get(text))
            value = std::string(text);
        else
            value = Json::fromElement(type).dump();
    }
    throw JsonUnionError(std::string(unionName), value);
}

NestingGuard::NestingGuard(std::string_view model)
{
    if (t_nesting >= kMaxNesting)
        throw JsonReadError(std::string(model) + ": records nested deeper than " + std::to_string(kMaxNesting)
                            + " levels");
    ++t_nesting;
}

NestingGuard::~NestingGuard() { --t_nesting; }

std::string_view readTextView(simdjson::dom::element e, const Where& where)
{
    std::string_view text;
    if (!textOf(e, text))
        failType(where, "text", e);
    return text;
}

void readText(simdjson::dom::element e, std::string& out, const Where& where)
{
    // Built at its size (assign into the empty string takes the slower growing path).
    out = std::string(readTextView(e, where));
}

void readOptionalText(simdjson::dom::element e, std::optional<std::string>& out, const Where& where)
{
    const Value v = valueOf(e);
    switch (v.type()) {
    case tape::tape_type::STRING:
        out.emplace(tape::stringAt(v.doc->string_buf.get(), v.word & tape::kPayload));  // built once, at its size
        return;
    case tape::tape_type::NULL_VALUE:
        out.reset();
        return;
    default:
        failType(where, "text", e);
    }
}

bool readBool(simdjson::dom::element e, const Where& where)
{
    bool value = false;
    if (e.get_bool().get(value))
        failType(where, "a boolean", e);
    return value;
}

double readDouble(simdjson::dom::element e, const Where& where)
{
    double value = 0;
    if (e.get_double().get(value))
        failType(where, "a number", e);
    return value;
}

Json readJson(simdjson::dom::element e) { return Json::fromElement(e); }

std::size_t readEnumIndex(simdjson::dom::element e, const EnumEntry* entries, std::size_t count, const Where& where)
{
    std::string_view text;
    if (!textOf(e, text))
        failType(where, "text", e);
    for (std::size_t i = 0; i < count; ++i)
        if (entries[i].wire == text)
            return i;
    failEnum(where, text, entries, count);
}

bool isNull(simdjson::dom::element e) { return e.is_null(); }

std::size_t listLength(simdjson::dom::element e, const Where& where)
{
    simdjson::dom::array items;
    if (e.get_array().get(items))
        failType(where, "a list", e);
    return items.size();
}

void forEachItem(simdjson::dom::element e, const Where& where, void* context, ItemReader read)
{
    const simdjson::dom::array items = e.get_array().value_unsafe();
    std::size_t index = 0;
    for (simdjson::dom::element item : items) {
        const Where at{&where, {}, index++, true};
        read(context, item, at);
    }
}

std::size_t objectLength(simdjson::dom::element e, const Where& where)
{
    simdjson::dom::object members;
    if (e.get_object().get(members))
        failType(where, "an object", e);
    return members.size();
}

void forEachMember(simdjson::dom::element e, const Where& where, void* context, MemberReader read)
{
    const simdjson::dom::object members = e.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair member : members) {
        const Where at{&where, member.key};
        read(context, member.key, member.value, at);
    }
}

void collectMembers(simdjson::dom::element e, std::string_view model, const std::string_view* keys, std::size_t count,
                    std::uint32_t* found)
{
    if (!e.is_object())
        failNotObject(model, e);
    // Straight over the tape: each member is a key word, then its value.
    const simdjson::internal::tape_ref ref = tape::refOf(e);
    const std::uint64_t* words = ref.doc->tape.get();
    const std::uint8_t* strings = ref.doc->string_buf.get();
    const std::size_t end = ref.matching_brace_index() - 1;  // the closing brace
    // The walk below steps from member to member through loads that wait on each
    // other. In an answer too large for the caches the tape is out of them by now:
    // ask for this object's words and strings and as much again past them, where the
    // next record of a list sits in both buffers, so that it arrives while this one
    // is read (an order takes about 2 KB of words and 3 KB of strings; a page's outer
    // object is not fetched whole). Only the outermost record asks: what it nests lies
    // in what it fetched. A smaller answer is still in the caches.
    constexpr std::size_t kCachedWords = std::size_t{1} << 19;  // 4 MB of tape
    if (t_nesting == 1 && (words[0] & tape::kPayload) > kCachedWords && ref.json_index + 1 < end) {
        constexpr std::size_t kAhead = 4096;
        const std::size_t tapeSpan = std::min((end - ref.json_index) * sizeof(std::uint64_t), kAhead);
        const std::size_t stringSpan = std::min(2 * tapeSpan, kAhead);  // strings run longer than their words
        // As addresses: the last record's look-ahead runs past the buffers' ends.
        const auto tapeAt = reinterpret_cast<std::uintptr_t>(words + ref.json_index);
        const auto stringsAt = reinterpret_cast<std::uintptr_t>(strings + (words[ref.json_index + 1] & tape::kPayload));
        for (std::size_t b = 64; b < 2 * tapeSpan; b += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(tapeAt + b));
        for (std::size_t b = 64; b < 2 * stringSpan; b += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(stringsAt + b));
    }
    std::size_t hint = 0;
    for (std::size_t i = ref.json_index + 1; i < end;) {
        const std::string_view key = tape::stringAt(strings, words[i] & tape::kPayload);
        const std::size_t value = i + 1;
        i = tape::after(words, value);
        // Answers usually list keys in field order: try the next field first.
        std::size_t slot = count;
        if (hint < count && sameKey(keys[hint], key)) {
            slot = hint;
        } else {
            for (std::size_t k = 0; k < count; ++k) {
                if (sameKey(keys[k], key)) {
                    slot = k;
                    break;
                }
            }
        }
        if (slot == count)
            continue;
        hint = slot + 1;
        // A later duplicate replaces an earlier one; null reads like absent.
        found[slot] = tape::typeOf(words[value]) != tape::tape_type::NULL_VALUE ? static_cast<std::uint32_t>(value) : 0;
    }
}

std::int64_t readInteger(simdjson::dom::element e, const Where& where)
{
    const Value v = valueOf(e);
    switch (v.type()) {
    case tape::tape_type::INT64:
        return std::bit_cast<std::int64_t>(v.payload());
    case tape::tape_type::UINT64:
        return Number(static_cast<unsigned long long>(v.payload())).toInt64();
    case tape::tape_type::DOUBLE:
        return truncateToInt64(std::bit_cast<double>(v.payload()));
    default:
        failType(where, "a number", e);
    }
}

Number readNumber(simdjson::dom::element e, const Where& where)
{
    const Value v = valueOf(e);
    switch (v.type()) {
    case tape::tape_type::INT64:
        return Number(static_cast<long long>(std::bit_cast<std::int64_t>(v.payload())));
    case tape::tape_type::UINT64:
        return Number(static_cast<unsigned long long>(v.payload()));
    case tape::tape_type::DOUBLE:
        return Number(std::bit_cast<double>(v.payload()));
    default:
        failType(where, "a number", e);
    }
}

DateTime readDateTime(simdjson::dom::element e, const Where& where)
{
    std::string_view text;
    if (!textOf(e, text))
        failType(where, "a date-time text", e);
    const auto value = DateTime::tryParse(text);
    if (!value)
        failFormat(where, "an ISO-8601 date-time", text);
    return *value;
}

JsonMap readJsonMap(simdjson::dom::element e, const Where& where)
{
    simdjson::dom::object members;
    if (e.get_object().get(members))
        failType(where, "an object", e);
    return JsonMap::fromObjectElement(e);
}

}  // namespace selvo::model
