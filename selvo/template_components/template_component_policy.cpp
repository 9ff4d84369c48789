#include "selvo/template_components/template_component_policy.h"

#include "selvo/core/ascii_text.h"
#include "selvo/core/model/read.h"

#include <simdjson.h>

#include <string>

namespace selvo {

TemplateComponentPolicy templateComponentPolicyFromWire(std::string_view text)
{
    return enumFromWire<TemplateComponentPolicy>(lowerAscii(trimmedAscii(text)))
        .value_or(TemplateComponentPolicy::private_);
}

TemplateComponentPolicy templateComponentPolicyFromJson(simdjson::dom::element value)
{
    std::string_view text;
    if (value.get_string().get(text))
        throw JsonReadError("expected text, got " + std::string(model::kindOf(value)));
    return templateComponentPolicyFromWire(text);
}

}  // namespace selvo
