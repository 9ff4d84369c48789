#include "selvo_deroruda/src/kit/core/lost_listed.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

std::string listedId(const Json& record)
{
    const Json id = record["id"];
    return id.isString() ? id->get<std::string>() : std::string();
}

}  // namespace selvo::ui
