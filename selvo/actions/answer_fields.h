#pragma once

// Reading the members of one answer object; include from .cpp files only.

#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo/core/parsed_json.h"

#include <simdjson.h>

#include <optional>
#include <string>

namespace selvo::actions_detail {

// Typed access to the members of an answer object; a member of the wrong type
// throws JsonReadError, an absent or null one reads as missing.
class AnswerFields final {
public:
    explicit AnswerFields(simdjson::dom::element root)
    {
        if (root.get_object().get(m_object))
            throw JsonReadError("expected a JSON object in the answer");
    }

    [[nodiscard]] bool flag(const char* key) const
    {
        const auto value = find(key);
        if (!value)
            return false;
        bool out = false;
        if (value->get_bool().get(out))
            throw JsonReadError(std::string(key) + ": expected a bool");
        return out;
    }

    [[nodiscard]] std::optional<std::string> text(const char* key) const
    {
        const auto value = find(key);
        if (!value)
            return std::nullopt;
        std::string_view out;
        if (value->get_string().get(out))
            throw JsonReadError(std::string(key) + ": expected a text");
        return std::string(out);
    }

    [[nodiscard]] std::string textOr(const char* key, std::string fallback) const
    {
        return text(key).value_or(std::move(fallback));
    }

    [[nodiscard]] std::int64_t integer(const char* key) const
    {
        const auto value = find(key);
        std::int64_t out = 0;
        if (!value || value->get_int64().get(out))
            throw JsonReadError(std::string(key) + ": expected an integer");
        return out;
    }

    // A copy when the member is an object, else none.
    [[nodiscard]] std::optional<Json> object(const char* key) const
    {
        const auto value = find(key);
        if (!value || !value->is_object())
            return std::nullopt;
        return Json::fromElement(*value);
    }

private:
    [[nodiscard]] std::optional<simdjson::dom::element> find(const char* key) const
    {
        simdjson::dom::element value;
        if (m_object.at_key(key).get(value) || value.is_null())
            return std::nullopt;
        return value;
    }

    simdjson::dom::object m_object;
};

// Parses the answer and reads the members of its object with `read`.
template <class Read>
auto readAnswer(const QByteArray& body, Read&& read)
{
    return withParsedJson(body, [&](simdjson::dom::element root) { return read(AnswerFields(root)); });
}

}  // namespace selvo::actions_detail
