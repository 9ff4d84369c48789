#include "selvo/core/model/open_enum.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/read.h"

namespace selvo::model {

std::string readOpenEnumText(const simdjson::dom::element& element)
{
    std::string_view text;
    if (element.get_string().get(text))
        throw JsonReadError("expected text, got " + std::string(kindOf(element)));
    return std::string(text);
}

}  // namespace selvo::model
