#include "selvo/core/model/parse.h"

namespace selvo::model {

namespace {

thread_local simdjson::dom::parser t_parser;
thread_local bool t_parserInUse = false;

}  // namespace

ParserLease::ParserLease() : m_parser(&t_parser), m_owned(false)
{
    if (t_parserInUse) {
        m_parser = new simdjson::dom::parser();
        m_owned = true;
    } else {
        t_parserInUse = true;
    }
}

ParserLease::~ParserLease()
{
    if (m_owned)
        delete m_parser;
    else
        t_parserInUse = false;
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
