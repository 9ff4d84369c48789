#pragma once

// The Ecomanager payload of an order, the edited order the form produces and the
// product lines of an existing payload (the answers' readers are the SDK's).

#include "selvo/core/json.h"
#include "selvo/delivery/ecomanager/ecomanager_service.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

// To the nearest whole number, halves away from zero.
[[nodiscard]] std::int64_t roundHalfAway(double value);
// "5" gives "05", "007" "07", "123" stays; names and negative numbers stay as typed.
[[nodiscard]] std::string ecomanagerCode(const std::string& text);

struct EcomanagerOrderProduct final {
    std::string sku;
    std::int64_t quantity = 0;
    std::int64_t price = 0;
    [[nodiscard]] Json toJson() const;
    bool operator==(const EcomanagerOrderProduct&) const = default;
};

struct EcomanagerOrder final {
    std::string fullName;
    std::string telephone;
    std::optional<std::string> telephone2;
    std::optional<std::string> wilaya;
    std::optional<std::string> commune;
    std::optional<std::string> address;
    std::optional<std::string> note;
    std::optional<std::string> email;
    std::optional<std::string> refererUrl;
    std::vector<EcomanagerOrderProduct> products;
    std::int64_t totalShipping = 0;
    std::int64_t totalDiscount = 0;
    bool isStopdesk = false;
    std::string sourceOrderId;
    std::string sourceOrderNumber;

    [[nodiscard]] Json toPayload() const;
    bool operator==(const EcomanagerOrder&) const = default;
};

[[nodiscard]] Json buildDefaultEcomanagerPayload(const Order& order);
// The lines of `payload.products` (objects only), else the order's items.
[[nodiscard]] std::vector<EcomanagerOrderProduct> extractEcomanagerProducts(const Json& payload, const Order& order);
}  // namespace selvo::ui
