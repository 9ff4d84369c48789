#include "selvo/template_components/template_component_policy.h"

#include "selvo/core/model/read.h"

#include <simdjson.h>

#include <string>

namespace selvo {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

TemplateComponentPolicy templateComponentPolicyFromWire(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return enumFromWire<TemplateComponentPolicy>(lower).value_or(TemplateComponentPolicy::private_);
}

TemplateComponentPolicy templateComponentPolicyFromJson(simdjson::dom::element value)
{
    std::string_view text;
    if (value.get_string().get(text))
        throw JsonReadError("expected text, got " + std::string(model::kindOf(value)));
    return templateComponentPolicyFromWire(text);
}

}  // namespace selvo
