#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

namespace integrations {

// One payment method of a store with the merchant's credentials at the provider
// ("chargily" and "stripe" use apiKey, "paypal" clientId and clientSecret). Not the
// remote configuration's payment-method entry of the same name.
struct PaymentMethodConfig final {
    static constexpr std::string_view typeName = "PaymentMethodConfig";

    std::string id;  // a store payment method of the remote configuration
    std::string name;
    bool active = true;
    std::optional<std::string> apiKey;
    std::optional<std::string> clientId;
    std::optional<std::string> clientSecret;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &PaymentMethodConfig::id, model::required);
        v("name", &PaymentMethodConfig::name, model::required);
        v("active", &PaymentMethodConfig::active);
        v("apiKey", &PaymentMethodConfig::apiKey, model::redacted);
        v("clientId", &PaymentMethodConfig::clientId, model::redacted);
        v("clientSecret", &PaymentMethodConfig::clientSecret, model::redacted);
        v("metadata", &PaymentMethodConfig::metadata);
    }

    [[nodiscard]] static PaymentMethodConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const PaymentMethodConfig&) const = default;
    template <class F>
    [[nodiscard]] PaymentMethodConfig copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace integrations

// The store's online payment methods. defaultMethod is the id of the method used for
// products that name none; it is not checked against the list.
struct PaymentIntegration final {
    static constexpr std::string_view typeName = "PaymentIntegration";

    bool active = true;
    List<integrations::PaymentMethodConfig> methods;
    std::optional<std::string> defaultMethod;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &PaymentIntegration::active);
        v("methods", &PaymentIntegration::methods);
        v("defaultMethod", &PaymentIntegration::defaultMethod);
        v("metadata", &PaymentIntegration::metadata);
    }

    [[nodiscard]] static PaymentIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const PaymentIntegration&) const = default;
    template <class F>
    [[nodiscard]] PaymentIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
