// The JSON classes that the shared headers declare extern: the basic_json
// members and the reader and writer classes behind parse() and dump(), for both
// JSON types and the three inputs parse() is given (a text, a pointer range, a
// stream). Compiled once and optimised, in json_instances.cpp
// (selvo_json_instances), instead of in every unit that parses or writes. In a
// test program this also keeps the parses of the libraries (the stand-in's
// above all) on optimised code: of the copies the linker finds it keeps the
// first, which was the test unit's, built at -O0.
#pragma once

#include <nlohmann/json.hpp>

#include <istream>
#include <string>

#define SELVO_JSON_READERS_AND_WRITERS(EXTERN, JSON)                                                                     \
    EXTERN template class nlohmann::detail::lexer<JSON, nlohmann::detail::iterator_input_adapter<const char*>>;         \
    EXTERN template class nlohmann::detail::lexer<JSON,                                                                 \
                                                  nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
    EXTERN template class nlohmann::detail::lexer<JSON, nlohmann::detail::input_stream_adapter>;                        \
    EXTERN template class nlohmann::detail::parser<JSON, nlohmann::detail::iterator_input_adapter<const char*>>;        \
    EXTERN template class nlohmann::detail::parser<                                                                     \
        JSON, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;                                   \
    EXTERN template class nlohmann::detail::parser<JSON, nlohmann::detail::input_stream_adapter>;                       \
    EXTERN template class nlohmann::detail::json_sax_dom_parser<JSON>;                                                  \
    EXTERN template class nlohmann::detail::json_sax_dom_callback_parser<JSON>;                                         \
    EXTERN template class nlohmann::detail::serializer<JSON>;

#define SELVO_JSON_INSTANCES(EXTERN)                                    \
    EXTERN template class nlohmann::basic_json<>;                       \
    EXTERN template class nlohmann::basic_json<nlohmann::ordered_map>;  \
    SELVO_JSON_READERS_AND_WRITERS(EXTERN, nlohmann::json)              \
    SELVO_JSON_READERS_AND_WRITERS(EXTERN, nlohmann::ordered_json)

#ifndef SELVO_JSON_INSTANCES_HERE
SELVO_JSON_INSTANCES(extern)
#endif
