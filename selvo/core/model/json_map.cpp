#include "selvo/core/model/json_map.h"

#include "selvo/core/model/number.h"
#include "selvo/core/model/parse.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <array>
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

constexpr std::array<bool, 256> escapeTable()
{
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}

void appendEscaped(std::string& out, std::string_view text)
{
    static constexpr auto needsEscape = escapeTable();
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const char* run = text.data();
    const char* end = text.data() + text.size();
    for (const char* p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!needsEscape[c])
            continue;
        out.append(run, p);
        run = p + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(run, end);
    out += '"';
}

// Compact JSON text of an element; reals keep a fraction or exponent so that they
// read back as reals.
void appendCompact(std::string& out, simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::OBJECT: {
        out.push_back('{');
        bool first = true;
        const simdjson::dom::object members = element.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair member : members) {
            if (!first)
                out.push_back(',');
            first = false;
            appendEscaped(out, member.key);
            out.push_back(':');
            appendCompact(out, member.value);
        }
        out.push_back('}');
        break;
    }
    case element_type::ARRAY: {
        out.push_back('[');
        bool first = true;
        const simdjson::dom::array items = element.get_array().value_unsafe();
        for (simdjson::dom::element item : items) {
            if (!first)
                out.push_back(',');
            first = false;
            appendCompact(out, item);
        }
        out.push_back(']');
        break;
    }
    case element_type::STRING:
        appendEscaped(out, element.get_string().value_unsafe());
        break;
    case element_type::INT64:
        out += std::to_string(element.get_int64().value_unsafe());
        break;
    case element_type::UINT64:
        out += std::to_string(element.get_uint64().value_unsafe());
        break;
    case element_type::DOUBLE:
        out += formatDouble(element.get_double().value_unsafe());
        break;
    case element_type::BOOL:
        out += element.get_bool().value_unsafe() ? "true" : "false";
        break;
    case element_type::NULL_VALUE:
        out += "null";
        break;
    }
}

}  // namespace

JsonMap JsonMap::fromObjectElement(simdjson::dom::element object)
{
    JsonMap map;
    if (object.get_object().value_unsafe().size() == 0)
        return map;
    // Built in a reused buffer, then copied once at its final size.
    thread_local std::string scratch;
    scratch.clear();
    appendCompact(scratch, object);
    map.m_state = std::make_shared<const State>(std::string(scratch));
    return map;
}

JsonMap::State::~State() { delete m_value.load(std::memory_order_acquire); }

const Json& JsonMap::State::value() const
{
    const Json* built = m_value.load(std::memory_order_acquire);
    if (built)
        return *built;
    model::ParserLease lease;
    auto* fresh = new Json(Json::fromElement(lease.parse(m_text)));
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
    // The same text is the same value; other texts may still be equal (member order).
    if (!a.m_state->text().empty() && a.m_state->text() == b.m_state->text())
        return true;
    return a.json() == b.json();
}

}  // namespace selvo
