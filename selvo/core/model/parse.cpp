#include "selvo/core/model/parse.h"

#include "selvo/core/threads.h"

namespace selvo::model {

namespace {

struct ThreadParser {
    simdjson::dom::parser parser;
    bool inUse = false;
};

PerThread<ThreadParser> g_parsers;

}  // namespace

ParserLease::ParserLease() : m_parser(nullptr), m_owned(false)
{
    ThreadParser& mine = g_parsers.local();
    if (mine.inUse) {
        m_parser = new simdjson::dom::parser();
        m_owned = true;
    } else {
        mine.inUse = true;
        m_parser = &mine.parser;
    }
}

ParserLease::~ParserLease()
{
    if (m_owned)
        delete m_parser;
    else
        g_parsers.local().inUse = false;
}

simdjson::dom::element ParserLease::parse(std::string_view text)
{
    simdjson::dom::element root;
    const auto error = m_parser->parse(text.data(), text.size(), true).get(root);
    if (error)
        throw JsonReadError(std::string("Malformed JSON: ") + simdjson::error_message(error));
    return root;
}

}  // namespace selvo::model
