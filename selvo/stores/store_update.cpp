#include "selvo/stores/store_update.h"

#include "selvo/core/model/model_impl.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"

namespace selvo {

StoreUpdate StoreUpdate::fromJson(simdjson::dom::element element) { return model::readModel<StoreUpdate>(element); }

Json StoreUpdate::toJson() const
{
    OrderedJson out = model::writeModel(*this);
    if (integrations)
        out["integrations"] = integrations->toStoreJson().value();
    return Json(std::move(out));
}

std::string StoreUpdate::toString() const { return model::textForm(*this); }
std::size_t StoreUpdate::hash() const { return model::hashModel(*this); }

std::optional<StoreIntegrations> StoreUpdate::integrationsFromJson(simdjson::dom::element value)
{
    return StoreIntegrations::fromStoreJson(value);
}

std::vector<std::string> StoreUpdate::noKeysToClear(simdjson::dom::element) { return {}; }

Store overlayStoreUpdate(const Store& store, const StoreUpdate& change)
{
    OrderedJson merged = store.toJson().value();
    const Json body = toUpdateJson(change);
    for (const auto& [key, value] : body->items())
        merged[key] = value;
    return modelFromJson<Store>(Json(std::move(merged)));
}

}  // namespace selvo
