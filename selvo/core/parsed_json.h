#pragma once

// Parsing answer bytes with simdjson; include only from .cpp files.

#include "selvo/core/errors.h"
#include "selvo/core/json.h"

#include <simdjson.h>

#include <QByteArray>

#include <algorithm>
#include <string>
#include <string_view>

namespace selvo {

// Parses `text` and calls `use(element)` while the parsed document is alive.
template <typename Use>
auto withParsedJson(std::string_view text, Use&& use)
{
    if (text.size() > kMaxJsonBytes)
        throw JsonReadError("Answer too large: " + std::to_string(text.size()) + " bytes");
    simdjson::dom::parser parser(kMaxJsonBytes);
    if (parser.allocate(std::max<std::size_t>(text.size(), 1), static_cast<std::size_t>(kMaxJsonDepth)) != simdjson::SUCCESS)
        throw JsonReadError("Answer too large to read");
    simdjson::dom::element root;
    const auto error = parser.parse(text.data(), text.size()).get(root);
    if (error != simdjson::SUCCESS)
        throw JsonReadError(std::string("Malformed JSON: ") + simdjson::error_message(error));
    return use(root);
}

template <typename Use>
auto withParsedJson(const QByteArray& bytes, Use&& use)
{
    return withParsedJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                          std::forward<Use>(use));
}

// The answer's JSON object; `what` names the answer in the error.
inline Json objectAnswer(const QByteArray& body, const char* what)
{
    return withParsedJson(body, [what](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError(std::string(what) + ": expected an object");
        return Json::fromElement(root);
    });
}

}  // namespace selvo
