#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The network of a Yalidine account.
enum class YalidineAgent { yalidine, guepex };

template <>
struct EnumTable<YalidineAgent> {
    static constexpr std::string_view typeName = "YalidineAgent";
    static constexpr std::array entries = enumEntries("yalidine", "guepex");
};

// A store's Yalidine (or GuepEX) account. Metadata keys: "state" (departure
// wilaya code) and "webhook_secret"; the text form masks the credentials and the
// metadata, which holds that secret.
struct YalidineDeliveryIntegration final {
    static constexpr std::string_view typeName = "YalidineDeliveryIntegration";

    std::string id;  // the account's APP ID
    std::string token;
    YalidineAgent agent = YalidineAgent::yalidine;
    bool active = true;
    bool autoSend = false;
    bool forceFreeShipping = false;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &YalidineDeliveryIntegration::id, model::required, model::redacted);
        v("token", &YalidineDeliveryIntegration::token, model::required, model::redacted);
        v("agent", &YalidineDeliveryIntegration::agent);
        v("active", &YalidineDeliveryIntegration::active);
        v("autoSend", &YalidineDeliveryIntegration::autoSend);
        v("forceFreeShipping", &YalidineDeliveryIntegration::forceFreeShipping);
        v("metadata", &YalidineDeliveryIntegration::metadata, model::redacted);
    }

    [[nodiscard]] static YalidineDeliveryIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YalidineDeliveryIntegration&) const = default;
    template <class F>
    [[nodiscard]] YalidineDeliveryIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
