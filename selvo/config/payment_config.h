#pragma once

#include "selvo/config/config_map.h"
#include "selvo/core/json.h"


#include <optional>
#include <string>
#include <vector>

namespace selvo {

// A wallet top-up method.
struct PaymentMethodConfig final {
    std::string name;
    bool active = false;
    std::optional<std::string> instructions;
    ConfigMap<std::string> credentials;
    std::optional<std::string> currency;
    std::optional<Json> exchangeRate;  // numbers kept as read
    std::optional<Json> minAmount;
    std::optional<Json> maxAmount;

    [[nodiscard]] static PaymentMethodConfig fromJson(simdjson::dom::element json,
                                                      const std::string& path = "PaymentMethodConfig");
    [[nodiscard]] Json toJson() const;
};

struct PaymentConfig final {
    ConfigMap<PaymentMethodConfig> automatic;
    ConfigMap<PaymentMethodConfig> manual;

    [[nodiscard]] static PaymentConfig fromJson(simdjson::dom::element json, const std::string& path = "PaymentConfig");
    [[nodiscard]] Json toJson() const;
};

// A payment method that stores may offer.
struct StorePaymentMethod final {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    bool active = false;

    [[nodiscard]] static StorePaymentMethod fromJson(simdjson::dom::element json,
                                                     const std::string& path = "StorePaymentMethod");
    [[nodiscard]] Json toJson() const;
};

struct StorePaymentMethodsConfig final {
    std::vector<StorePaymentMethod> methods;

    [[nodiscard]] static StorePaymentMethodsConfig fromJson(simdjson::dom::element json,
                                                            const std::string& path = "StorePaymentMethodsConfig");
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
