#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/enum_table.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace selvo {

namespace model {
// The text of an open enum's JSON value; anything but a string throws JsonReadError.
[[nodiscard]] std::string readOpenEnumText(const simdjson::dom::element& element);
}  // namespace model

// An enum whose readers take any text: a wire string of E's table gives its member,
// any other string is kept as received and reads as an unknown entry, so one entry
// of a kind this client does not know does not fail a whole list. Written back as
// received; a non-string value still fails the read.
template <WireEnum E>
class OpenEnum final {
public:
    OpenEnum() : OpenEnum(E{}) {}
    OpenEnum(E value) : m_value(value), m_wire(wireString(value)) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] static OpenEnum fromWire(std::string_view wire)
    {
        OpenEnum out;
        out.m_value = enumFromWire<E>(wire);
        out.m_wire.assign(wire);
        return out;
    }
    [[nodiscard]] static OpenEnum fromJson(const simdjson::dom::element& element)
    {
        return fromWire(model::readOpenEnumText(element));
    }

    // The member, or none for an unknown entry.
    [[nodiscard]] const std::optional<E>& value() const { return m_value; }
    [[nodiscard]] bool isKnown() const { return m_value.has_value(); }
    // The wire string as received.
    [[nodiscard]] const std::string& wire() const { return m_wire; }

    [[nodiscard]] Json toJson() const { return Json(m_wire); }
    // "TransferType.refund", or "TransferType.unknown(cashback)".
    [[nodiscard]] std::string toString() const
    {
        if (m_value)
            return enumText(*m_value);
        std::string out(EnumTable<E>::typeName);
        out.append(".unknown(").append(m_wire).push_back(')');
        return out;
    }
    [[nodiscard]] std::size_t hash() const { return std::hash<std::string_view>{}(m_wire) ^ 0x0e7u; }

    friend bool operator==(const OpenEnum& a, const OpenEnum& b) { return a.m_wire == b.m_wire; }
    friend bool operator==(const OpenEnum& a, E b) { return a.m_value == b; }

private:
    std::optional<E> m_value;
    std::string m_wire;
};

}  // namespace selvo
