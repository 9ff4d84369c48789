#pragma once

// Reading a model from JSON text or from a held Json value. Brings simdjson.h:
// include in .cpp files only.

#include "selvo/core/errors.h"
#include "selvo/core/json.h"

#include <simdjson.h>

#include <string>
#include <string_view>

namespace selvo {

namespace model {

// A parser for this thread, or a fresh one while the thread's parser is in use.
class ParserLease final {
public:
    ParserLease();
    ~ParserLease();
    ParserLease(const ParserLease&) = delete;
    ParserLease& operator=(const ParserLease&) = delete;
    // Parses text (copied into a padded buffer); throws JsonReadError when malformed.
    [[nodiscard]] simdjson::dom::element parse(std::string_view text);

private:
    simdjson::dom::parser* m_parser;
    bool m_owned;
};

}  // namespace model

// Reads M from JSON text; malformed text and read failures throw JsonReadError.
template <class M>
[[nodiscard]] M parseModel(std::string_view text)
{
    model::ParserLease lease;
    return M::fromJson(lease.parse(text));
}

// Reads M from a held generic value (metadata entries, stored documents).
template <class M>
[[nodiscard]] M modelFromJson(const Json& json)
{
    return parseModel<M>(json.dump());
}

}  // namespace selvo
