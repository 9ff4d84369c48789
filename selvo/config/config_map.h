#pragma once

#include <string>
#include <string_view>

#include <utility>
#include <vector>

namespace selvo {

// A map of text keys in the order the document gave them.
template <typename T>
using ConfigMap = std::vector<std::pair<std::string, T>>;

template <typename T>
[[nodiscard]] const T* findIn(const ConfigMap<T>& map, std::string_view key)
{
    for (const auto& [name, value] : map)
        if (name == key)
            return &value;
    return nullptr;
}

}  // namespace selvo
