#include "selvo/delivery/zimou/zimou_location.h"

#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

std::int64_t zimouInteger(const Json& object, const char* key, const char* type)
{
    const Json value = object[key];
    if (!value->is_number_integer())
        throw JsonReadError(std::string(type) + "." + key + ": expected an integer");
    return value->get<std::int64_t>();
}

std::string zimouText(const Json& object, const char* key, const char* type)
{
    const Json value = object[key];
    if (!value.isString())
        throw JsonReadError(std::string(type) + "." + key + ": expected text");
    return value->get<std::string>();
}

}  // namespace

ZimouState ZimouState::fromJson(const Json& object)
{
    if (!object.isObject())
        throw JsonReadError("ZimouState: expected an object");
    return {zimouInteger(object, "id", "ZimouState"), zimouText(object, "name", "ZimouState")};
}

Json ZimouState::toJson() const { return Json::object({{"id", id}, {"name", name}}); }

ZimouCity ZimouCity::fromJson(const Json& object)
{
    if (!object.isObject())
        throw JsonReadError("ZimouCity: expected an object");
    ZimouCity city;
    city.id = zimouInteger(object, "id", "ZimouCity");
    city.name = zimouText(object, "name", "ZimouCity");
    city.wilayaId = zimouInteger(object, "wilaya_id", "ZimouCity");
    if (!object["zip_code"].isNull())
        city.zipCode = zimouText(object, "zip_code", "ZimouCity");
    if (!object["wilaya"].isNull())
        city.wilaya = ZimouState::fromJson(object["wilaya"]);
    return city;
}

Json ZimouCity::toJson() const
{
    return Json::object({{"id", id},
                         {"name", name},
                         {"wilaya_id", wilayaId},
                         {"zip_code", zipCode ? Json(*zipCode) : Json()},
                         {"wilaya", wilaya ? wilaya->toJson() : Json()}});
}

}  // namespace selvo
