#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's ZR Express account.
struct ZrexpressDeliveryIntegration final {
    static constexpr std::string_view typeName = "ZrexpressDeliveryIntegration";

    std::string id;  // first connection time, epoch milliseconds
    std::string apiKey;
    std::string tenantId;
    std::optional<std::string> webhookSecret;
    bool active = true;
    bool silentMode = false;  // kept as read
    bool autoSend = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ZrexpressDeliveryIntegration::id, model::required);
        v("apiKey", &ZrexpressDeliveryIntegration::apiKey, model::required, model::redacted);
        v("tenantId", &ZrexpressDeliveryIntegration::tenantId, model::required);
        v("webhookSecret", &ZrexpressDeliveryIntegration::webhookSecret, model::redacted);
        v("active", &ZrexpressDeliveryIntegration::active);
        v("silentMode", &ZrexpressDeliveryIntegration::silentMode);
        v("autoSend", &ZrexpressDeliveryIntegration::autoSend);
        v("metadata", &ZrexpressDeliveryIntegration::metadata);
    }

    [[nodiscard]] static ZrexpressDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ZrexpressDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] ZrexpressDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
