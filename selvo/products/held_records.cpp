#include "selvo/products/held_records.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/read.h"

namespace selvo {

Json heldLiteOrdersReport(simdjson::dom::element value)
{
    if (!value.is_object())
        return {};
    return Json::fromElement(value);
}

Json heldCategory(simdjson::dom::element value)
{
    if (!value.is_object())
        model::failNotObject("Category", value);
    return Json::fromElement(value);
}

}  // namespace selvo
