#include "selvo/orders/order.h"

#include "selvo/core/model/metadata_list.h"
#include "selvo/core/model/model_impl.h"

namespace selvo {

Order Order::fromJson(simdjson::dom::element element) { return model::readModel<Order>(element); }
Json Order::toJson() const { return Json(model::writeModel(*this)); }
std::string Order::toString() const { return model::textForm(*this); }
std::size_t Order::hash() const { return model::hashModel(*this); }

List<OrderHistoryEvent> Order::history() const
{
    return model::readMetadataList<OrderHistoryEvent>(metadata, "history", "Order.history");
}

List<CustomOrderTagHistory> Order::customOrderTagHistories() const
{
    return model::readMetadataList<CustomOrderTagHistory>(metadata, "customOrderTagHistories",
                                                          "Order.customOrderTagHistories");
}

std::optional<std::string> Order::deviceFingerprint() const
{
    if (!claims)
        return std::nullopt;
    const Json fingerprint = (*claims)["security"]["deviceFingerprint"];
    if (!fingerprint.isString())
        return std::nullopt;
    return fingerprint->get<std::string>();
}

Json Order::storeFromJson(simdjson::dom::element store)
{
    if (!store.is_object())
        throw JsonReadError("Store: expected an object, got " + std::string(model::kindOf(store)));
    Json json = Json::fromElement(store);
    if (json["templateId"].isNull() && !json["template_id"].isNull())
        json = json.with("templateId", json["template_id"]);
    return json;
}

}  // namespace selvo
