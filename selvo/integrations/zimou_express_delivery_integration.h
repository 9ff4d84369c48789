#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A store's Zimou Express account.
struct ZimouExpressDeliveryIntegration final {
    static constexpr std::string_view typeName = "ZimouExpressDeliveryIntegration";

    std::string id;  // "default" for a first connection
    std::string apiKey;
    bool active = true;
    bool silentMode = false;  // list sends post at once, without the form
    bool autoSend = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ZimouExpressDeliveryIntegration::id, model::required);
        v("apiKey", &ZimouExpressDeliveryIntegration::apiKey, model::required, model::redacted);
        v("active", &ZimouExpressDeliveryIntegration::active);
        v("silentMode", &ZimouExpressDeliveryIntegration::silentMode);
        v("autoSend", &ZimouExpressDeliveryIntegration::autoSend);
        v("metadata", &ZimouExpressDeliveryIntegration::metadata);
    }

    [[nodiscard]] static ZimouExpressDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ZimouExpressDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] ZimouExpressDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
