#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/courier_city_metadata.h"

#include "selvo/reference/city.h"
#include "selvo/reference/state.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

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

std::optional<Json> metadataMap(const JsonMap& metadata, const char* key)
{
    if (!metadata.contains(key))
        return std::nullopt;
    Json value = metadata[key];
    return value.isObject() ? std::optional(std::move(value)) : std::nullopt;
}

// The non-empty list "zrexpress.hubIds" of a commune's or a wilaya's metadata.
std::optional<Json> zrexpressHubIds(const JsonMap& metadata)
{
    const std::optional<Json> zr = metadataMap(metadata, "zrexpress");
    if (!zr || !zr->contains("hubIds"))
        return std::nullopt;
    Json hubs = (*zr)["hubIds"];
    return hubs.isArray() && hubs.size() > 0 ? std::optional(std::move(hubs)) : std::nullopt;
}

}  // namespace

TerritoryIds zrexpressTerritoryIdsFromCity(const City& city)
{
    const std::optional<Json> zr = metadataMap(city.metadata, "zrexpress");
    if (!zr)
        return {};
    TerritoryIds ids{.cityTerritoryId = metadataText(*zr, "cid"), .districtTerritoryId = metadataText(*zr, "sid")};
    if (const std::optional<Json> hubs = zrexpressHubIds(city.metadata)) {
        const Json first = hubs->at(0);
        if (first.isString())
            ids.hubId = first->get<std::string>();
        else if (!first.isNull())
            ids.hubId = first->dump();
    }
    return ids;
}

bool zrexpressCityHasOffice(const City& city)
{
    try {
        return zrexpressHubIds(city.metadata).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> zrexpressStateHubId(const State& state)
{
    try {
        if (const std::optional<Json> hubs = zrexpressHubIds(state.metadata)) {
            const Json first = hubs->at(0);
            if (first.isString())
                return first.value().get<std::string>();
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

QCoro::Task<std::optional<std::string>> zrexpressWilayaHub(DeliveryCallsRef calls, std::string country,
                                                           std::string code)
{
    try {
        Json query = Json::object({{"countryCode", Json(country)}, {"code", Json(code)}});
        ListResponse<State> answer = co_await calls->listStates(std::move(query));
        if (!answer.data.empty())
            co_return zrexpressStateHubId(answer.data.front());
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

TerritoryIds mdmExpressTerritoryIdsFromCity(const City& city)
{
    const std::optional<Json> mdm = metadataMap(city.metadata, "mdm");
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
