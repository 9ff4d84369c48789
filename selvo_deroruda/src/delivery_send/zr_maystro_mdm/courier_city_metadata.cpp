#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/courier_city_metadata.h"

#include "selvo/reference/city.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace selvo::ui {

namespace {

// A value as trimmed text; none for absent, null or blank.
std::optional<std::string> metadataText(const Json& map, const char* key)
{
    if (!map.contains(key))
        return std::nullopt;
    const Json value = map[key];
    if (value.isNull())
        return std::nullopt;
    const std::string raw = value.isString() ? value->get<std::string>() : value->dump();
    const QString text = QString::fromStdString(raw).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

std::optional<Json> metadataMap(const City& city, const char* key)
{
    if (!city.metadata.contains(key))
        return std::nullopt;
    Json value = city.metadata[key];
    return value.isObject() ? std::optional(std::move(value)) : std::nullopt;
}

}  // namespace

TerritoryIds zrexpressTerritoryIdsFromCity(const City& city)
{
    const std::optional<Json> zr = metadataMap(city, "zrexpress");
    if (!zr)
        return {};
    TerritoryIds ids{.cityTerritoryId = metadataText(*zr, "cid"), .districtTerritoryId = metadataText(*zr, "sid")};
    if (zr->contains("hubIds")) {
        const Json hubs = (*zr)["hubIds"];
        if (hubs.isArray() && hubs.size() > 0) {
            const Json first = hubs.at(0);
            if (first.isString())
                ids.hubId = first->get<std::string>();
            else if (!first.isNull())
                ids.hubId = first->dump();
        }
    }
    return ids;
}

TerritoryIds mdmExpressTerritoryIdsFromCity(const City& city)
{
    const std::optional<Json> mdm = metadataMap(city, "mdm");
    if (!mdm)
        return {};
    const std::optional<std::string> cid = metadataText(*mdm, "cid");
    const std::optional<std::string> sid = metadataText(*mdm, "sid");
    TerritoryIds ids;
    if (cid)
        ids.cityTerritoryId = sid ? *sid + *cid : *cid;
    ids.districtTerritoryId = sid;
    return ids;
}

}  // namespace selvo::ui
