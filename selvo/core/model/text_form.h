#pragma once

// The text form of models for logs, derived from their fields; included by model
// .cpp files. "Order(id: o1, createdAt: 2024-01-02 03:04:05.000Z, ...)".

#include "selvo/core/json.h"
#include "selvo/core/model/date_time.h"
#include "selvo/core/model/enum_table.h"
#include "selvo/core/model/fields.h"
#include "selvo/core/model/json_map.h"
#include "selvo/core/model/number.h"
#include "selvo/core/model/traits.h"

#include <string>
#include <string_view>

namespace selvo::model {

inline constexpr std::string_view kRedacted = "***";

// The text shown for a nested record printed by its id only ("Store(id: s1)").
std::string idOnlyText(std::string_view typeName, const Json& record);

template <class T>
void appendText(std::string& out, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        out += value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out += formatDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, Number>) {
        out += value.toString();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out += value.toText();
    } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, JsonMap>) {
        out += value.dump();
    } else if constexpr (WireEnum<T>) {
        out += enumText(value);
    } else if constexpr (IsOptional<T>::value || IsBox<T>::value) {
        if (value)
            appendText(out, *value);
        else
            out += "null";
    } else if constexpr (IsList<T>::value || IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first)
                out += ", ";
            first = false;
            appendText(out, item);
        }
        out += ']';
    } else if constexpr (IsOrderedMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first)
                out += ", ";
            first = false;
            out += key;
            out += ": ";
            appendText(out, item);
        }
        out += '}';
    } else if constexpr (HasToString<T>) {
        out += value.toString();
    } else {
        static_assert(sizeof(T) == 0, "no text rule for this member type");
    }
}

template <class M>
struct TextVisitor {
    const M& value;
    std::string& out;
    bool first = true;

    template <class T, class... Ps>
    void operator()(std::string_view key, T M::*member, [[maybe_unused]] const Ps&... policies)
    {
        if constexpr (!hasPolicy<Discriminator, Ps...>) {
            if (!first)
                out += ", ";
            first = false;
            if constexpr (hasPolicy<TextName, Ps...>)
                out += policyOf<TextName>(policies...).name;
            else
                out += key;
            out += ": ";
            const T& field = value.*member;
            if constexpr (hasPolicy<Redacted, Ps...>) {
                out += isNullMember(field) ? std::string_view("null") : kRedacted;
            } else if constexpr (hasPolicy<IdOnly, Ps...>) {
                if (isNullMember(field)) {
                    out += "null";
                } else if constexpr (std::is_same_v<T, Json>) {
                    out += idOnlyText(policyOf<IdOnly>(policies...).typeName, field);
                } else {
                    out += idOnlyText(std::remove_cvref_t<decltype(*field)>::typeName, Json(field->id));
                }
            } else {
                appendText(out, field);
            }
        }
    }
};

template <FieldModel M>
std::string textForm(const M& value)
{
    std::string out(M::typeName);
    out += '(';
    TextVisitor<M> v{value, out};
    M::fields(v);
    out += ')';
    return out;
}

}  // namespace selvo::model
