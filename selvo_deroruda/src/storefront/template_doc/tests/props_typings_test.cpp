#include "selvo_deroruda/src/storefront/template_doc/props_typings.h"

#include "selvo/core/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using selvo::Json;
using selvo::template_doc::buildSelvoCustomComponentPropsExtraLib;
namespace typings = selvo::template_doc::props_typings;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line feed";
    return lines;
}

TEST(PropsTypings, EmptySchemaGivesTheSixLinesWithTheOptionalSlotsRecord)
{
    const std::vector<std::string> expected = {
        "/** Generated from template propsSchema \u2014 Selvo merchant. */",
        "export interface SelvoCustomComponentProps {",
        "  /** Populated on the storefront when the component has slots. */",
        "  slots?: Record<string, any>;",
        "}",
        "declare const props: SelvoCustomComponentProps;",
    };
    EXPECT_EQ(linesOf(buildSelvoCustomComponentPropsExtraLib(Json::object(), Json())), expected);
    // A present but empty slots schema reads like a missing one.
    EXPECT_EQ(linesOf(buildSelvoCustomComponentPropsExtraLib(Json::object(), Json::object())), expected);
}

TEST(PropsTypings, TypesEachPropInSchemaOrderAndSkipsCodeAndPropsSchema)
{
    const Json props = Json::parse(R"({"title":{"type":"text"},"count":{"type":"int"},"tags":{"type":"array"},
        "default":{},"code":{"type":"code"},"opts":{"type":"object","propsSchema":{"on":{"type":"bool"}}},
        "propsSchema":{"type":"text"},"loose":3,"palette":{"type":"array","items":{"type":"color"}},
        "bag":{"type":"object"},"odd":{"type":7}})");
    const Json slotSchema = Json::parse(R"({"header":{},"my-slot":[]})");
    const std::vector<std::string> expected = {
        "/** Generated from template propsSchema \u2014 Selvo merchant. */",
        "export interface SelvoCustomComponentProps {",
        "  title: string;",
        "  count: number;",
        "  tags: any[];",
        "  'default': string;",
        "  opts: { on: boolean };",
        "  loose: any;",
        "  palette: number | null | undefined[];",
        "  bag: Record<string, any>;",
        "  odd: any;",
        "  /** Pre-rendered slot nodes from the template (see quarnel `CustomLive`). */",
        "  slots: {",
        "    header?: any;",
        "    'my-slot'?: any;",
        "  };",
        "}",
        "declare const props: SelvoCustomComponentProps;",
    };
    EXPECT_EQ(linesOf(buildSelvoCustomComponentPropsExtraLib(props, slotSchema)), expected);
}

TEST(PropsTypings, QuotesNamesThatAreNotPlainIdentifiers)
{
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"title", "title"},
        {"_private$1", "_private$1"},
        {"class", "'class'"},
        {"type", "'type'"},
        {"get", "'get'"},
        {"my-prop", "'my-prop'"},
        {"two words", "'two words'"},
        {"1st", "'1st'"},
        {"42", "'42'"},
        {"", "''"},
        {"caf\u00e9", "'caf\u00e9'"},
        {"it's", "'it\\'s'"},
        {"back\\slash", "'back\\\\slash'"},
        {"line\nfeed", "'line\\nfeed'"},
        {"tab\there", "'tab\\there'"},
        {std::string("bell\x07", 5), "'bell\\x07'"},
        {"sep\u2028arator", "'sep\\u2028arator'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typings::tsPropertyName(c.name), c.expected) << c.name;
}

TEST(PropsTypings, ASlotNamedWithALineFeedStaysOnOneLine)
{
    const Json slotSchema = Json::object({{"a\nb", Json::object()}});
    const std::vector<std::string> lines = linesOf(buildSelvoCustomComponentPropsExtraLib(Json::object(), slotSchema));
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[4], "    'a\\nb'?: any;");
}

TEST(PropsTypings, MapsEveryKnownTypeName)
{
    const struct {
        const char* type;
        const char* expected;
    } cases[] = {
        {"number", "number"},  {"int", "number"},     {"double", "number"},  {"integer", "number"},
        {"num", "number"},     {"bool", "boolean"},   {"boolean", "boolean"}, {"color", "number | null | undefined"},
        {"date", "string"},    {"datetime", "string"}, {"time", "string"},   {"string", "string"},
        {"text", "string"},    {"longText", "string"}, {"email", "string"},  {"url", "string"},
        {"image", "string"},   {"file", "string"},    {"code", "string"},    {"richText", "string"},
        {"Number", "any"},     {"select", "any"},     {"longtext", "any"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typings::schemaToTsType(Json::object({{"type", c.type}})), c.expected) << c.type;
    EXPECT_EQ(typings::schemaToTsType(Json::object()), "string");
}

}  // namespace
