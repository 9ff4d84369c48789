#include "selvo/core/model/update_body.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo {

Json toUpdateJson(const Json& all, const std::vector<std::string>& setToNull)
{
    OrderedJson body = OrderedJson::object();
    if (all.isObject()) {
        for (auto it = all->begin(); it != all->end(); ++it) {
            if (!it.value().is_null()
                || std::find(setToNull.begin(), setToNull.end(), it.key()) != setToNull.end())
                body[it.key()] = it.value();
        }
    }
    return Json(std::move(body));
}

}  // namespace selvo
