#include "selvo/core/model/json_map.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace selvo {

JsonMap::JsonMap(Json object) : m_value(std::move(object))
{
    if (!m_value.isNull() && !m_value.isObject())
        throw std::invalid_argument("JsonMap needs a JSON object");
    if (m_value.isObject() && m_value.size() == 0)
        m_value = Json();
}

JsonMap::JsonMap(std::initializer_list<std::pair<std::string, Json>> members) : JsonMap(Json::object(members)) {}

const Json& JsonMap::json() const
{
    static const Json empty = Json::object();
    return m_value.isNull() ? empty : m_value;
}

JsonMap JsonMap::with(std::string_view key, Json value) const { return JsonMap(json().with(key, std::move(value))); }

}  // namespace selvo
