#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's MDM Express account; a bearer token, when present, replaces the API key.
struct MdmExpressDeliveryIntegration final {
    static constexpr std::string_view typeName = "MdmExpressDeliveryIntegration";

    std::string id;  // first connection time, epoch milliseconds
    std::optional<std::string> apiKey;
    std::optional<std::string> bearerToken;
    std::string mdmStoreId;  // store id of the parcels sent
    std::optional<std::string> mdmSellerId;  // for the service fees
    std::optional<std::string> webhookSecret;
    bool active = true;
    bool silentMode = false;  // kept as read
    bool autoSend = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &MdmExpressDeliveryIntegration::id, model::required);
        v("apiKey", &MdmExpressDeliveryIntegration::apiKey, model::redacted);
        v("bearerToken", &MdmExpressDeliveryIntegration::bearerToken, model::redacted);
        v("mdmStoreId", &MdmExpressDeliveryIntegration::mdmStoreId, model::required);
        v("mdmSellerId", &MdmExpressDeliveryIntegration::mdmSellerId);
        v("webhookSecret", &MdmExpressDeliveryIntegration::webhookSecret, model::redacted);
        v("active", &MdmExpressDeliveryIntegration::active);
        v("silentMode", &MdmExpressDeliveryIntegration::silentMode);
        v("autoSend", &MdmExpressDeliveryIntegration::autoSend);
        v("metadata", &MdmExpressDeliveryIntegration::metadata);
    }

    [[nodiscard]] static MdmExpressDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MdmExpressDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] MdmExpressDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
