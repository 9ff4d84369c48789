#pragma once

#include "selvo/config/config_map.h"
#include "selvo/core/json.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo {

// A wallet top-up method.
struct PaymentMethodConfig final {
    QString name;
    bool active = false;
    std::optional<QString> instructions;
    ConfigMap<QString> credentials;
    std::optional<QString> currency;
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
    QString id;
    QString name;
    std::optional<QString> description;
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
