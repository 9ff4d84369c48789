#include "selvo_deroruda/src/storefront/template_doc/props_typings.h"

#include "selvo/core/json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>

namespace selvo::template_doc {

namespace props_typings {

namespace {

constexpr std::array<std::string_view, 62> kReservedWords = {
    "break",     "case",       "catch",     "class",     "const",    "continue", "debugger", "default",
    "delete",    "do",         "else",      "enum",      "export",   "extends",  "false",    "finally",
    "for",       "function",   "if",        "import",    "in",       "instanceof", "new",    "null",
    "return",    "super",      "switch",    "this",      "throw",    "true",     "try",      "typeof",
    "var",       "void",       "while",     "with",      "as",       "implements", "interface", "let",
    "package",   "private",    "protected", "public",    "static",   "yield",    "type",     "any",
    "unknown",   "never",      "string",    "number",    "boolean",  "object",   "symbol",   "readonly",
    "satisfies", "out",        "using",     "accessor",  "get",      "set"};

bool isReserved(std::string_view name)
{
    return std::find(kReservedWords.begin(), kReservedWords.end(), name) != kReservedWords.end();
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), type) != names.end();
}

// Inside single quotes: backslash and quote escaped, and control characters
// (and the two Unicode line separators) written as escapes so the member
// stays on its line.
std::string quoted(std::string_view name)
{
    std::string out = "'";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\'') {
            out += "\\'";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else if (c == 0xe2 && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0x80
                   && (static_cast<unsigned char>(name[i + 2]) == 0xa8
                       || static_cast<unsigned char>(name[i + 2]) == 0xa9)) {
            out += static_cast<unsigned char>(name[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '\'';
    return out;
}

std::string memberOf(const std::string& name, const OrderedJson& value)
{
    if (value.is_object())
        return tsPropertyName(name) + ": " + schemaToTsType(Json(value));
    return tsPropertyName(name) + ": any";
}

}  // namespace

bool isValidIdent(std::string_view name)
{
    if (name.empty())
        return false;
    const char first = name.front();
    if (!isAsciiLetter(first) && first != '_' && first != '$')
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) {
        return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
}

std::string tsPropertyName(std::string_view name)
{
    if (isValidIdent(name) && !isReserved(name))
        return std::string(name);
    return quoted(name);
}

std::string schemaToTsType(const Json& schema)
{
    const Json typeValue = schema["type"];
    if (!typeValue.isNull() && !typeValue.isString())
        return "any";
    const std::string type = typeValue.isString() ? typeValue->get<std::string>() : std::string("string");
    if (type == "object") {
        const Json nested = schema["propsSchema"];
        if (!nested.isObject() || nested.size() == 0)
            return "Record<string, any>";
        std::string out = "{ ";
        bool first = true;
        for (auto it = nested->begin(); it != nested->end(); ++it) {
            if (!first)
                out += "; ";
            first = false;
            out += memberOf(it.key(), *it);
        }
        return out + " }";
    }
    if (type == "array") {
        const Json items = schema["items"];
        return items.isObject() ? schemaToTsType(items) + "[]" : std::string("any[]");
    }
    if (isOneOf(type, {"number", "int", "double", "integer", "num"}))
        return "number";
    if (isOneOf(type, {"bool", "boolean"}))
        return "boolean";
    if (type == "color")
        return "number | null | undefined";
    if (isOneOf(type, {"date", "datetime", "time", "string", "text", "longText", "email", "url", "image", "file",
                       "code", "richText"}))
        return "string";
    return "any";
}

void writeSlotsBlock(std::string& out, const Json& slotsSchema)
{
    if (slotsSchema.isObject() && slotsSchema.size() > 0) {
        out += "  /** Pre-rendered slot nodes from the template (see quarnel `CustomLive`). */\n";
        out += "  slots: {\n";
        for (auto it = slotsSchema->begin(); it != slotsSchema->end(); ++it)
            out += "    " + tsPropertyName(it.key()) + "?: any;\n";
        out += "  };\n";
        return;
    }
    out += "  /** Populated on the storefront when the component has slots. */\n";
    out += "  slots?: Record<string, any>;\n";
}

}  // namespace props_typings

std::string buildSelvoCustomComponentPropsExtraLib(const Json& propsSchema, const Json& slotsSchema)
{
    std::string out = "/** Generated from template propsSchema \u2014 Selvo merchant. */\n";
    out += "export interface SelvoCustomComponentProps {\n";
    if (propsSchema.isObject()) {
        for (auto it = propsSchema->begin(); it != propsSchema->end(); ++it) {
            if (it.key() == "code" || it.key() == "propsSchema")
                continue;
            out += "  " + props_typings::memberOf(it.key(), *it) + ";\n";
        }
    }
    props_typings::writeSlotsBlock(out, slotsSchema);
    out += "}\n";
    out += "declare const props: SelvoCustomComponentProps;\n";
    return out;
}

}  // namespace selvo::template_doc
