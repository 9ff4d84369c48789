#include "selvo/core/model/update_body.h"

#include "selvo/core/model/write.h"

#include <algorithm>

namespace selvo {

Json toUpdateJson(const Json& all, const std::vector<std::string>& setToNull)
{
    OrderedJson body = OrderedJson::object();
    if (!all.isObject())
        return Json(std::move(body));
    for (const auto& [key, value] : all->items()) {
        if (!value.is_null() || std::find(setToNull.begin(), setToNull.end(), key) != setToNull.end())
            model::appendMember(body, key, value);
    }
    return Json(std::move(body));
}

}  // namespace selvo
