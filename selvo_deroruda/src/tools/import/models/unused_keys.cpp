#include "selvo_deroruda/src/tools/import/models/unused_keys.h"

#include <simdjson.h>

namespace selvo::ui::import {

std::string unusedTextOrZero(simdjson::dom::element value)
{
    std::string_view text;
    if (value.get_string().get(text))
        return "0";
    return std::string(text);
}

}  // namespace selvo::ui::import
