#pragma once

#include "selvo/core/json.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo::testing {

// The member names of a JSON object, in their written order.
inline std::vector<std::string> keysOf(const OrderedJson& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

inline std::vector<std::string> keysOf(const Json& object) { return keysOf(object.value()); }

}  // namespace selvo::testing
