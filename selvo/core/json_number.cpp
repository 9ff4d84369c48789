#include "selvo/core/json_number.h"

#include "selvo/core/model/number.h"

#include <nlohmann/json.hpp>

namespace selvo {

std::int64_t jsonInt64(const nlohmann::ordered_json& number)
{
    if (number.is_number_unsigned())
        return Number(number.get<std::uint64_t>()).toInt64();  // clamped
    if (number.is_number_integer())
        return number.get<std::int64_t>();
    if (number.is_number_float())
        return truncateToInt64(number.get<double>());
    return 0;
}

}  // namespace selvo
