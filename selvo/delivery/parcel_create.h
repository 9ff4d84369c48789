#pragma once

#include "selvo/core/json.h"
#include "selvo/orders/shipping_type.h"

#include <optional>
#include <string>
#include <vector>

namespace selvo {

struct EcotrackOrderCreateRequest;

struct ParcelContact final {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::vector<std::string> phones;

    // First and last name, trimmed and joined; "Client" when both are empty.
    [[nodiscard]] std::string displayName() const;
    bool operator==(const ParcelContact&) const = default;
};

struct ParcelAddress final {
    std::string line;
    std::string city;
    std::optional<std::string> stateCode;
    std::string countryCode;
    bool operator==(const ParcelAddress&) const = default;
};

struct ParcelLineItem final {
    std::string label;
    std::int64_t quantity = 1;
    bool operator==(const ParcelLineItem&) const = default;
};

struct ParcelPackage final {
    std::optional<double> weight;
    bool fragile = false;
    bool operator==(const ParcelPackage&) const = default;
};

// A courier-neutral parcel that the Ecotrack screens build from an order.
struct ParcelCreate final {
    std::string storeId;
    std::string orderId;
    ParcelContact contact;
    ParcelAddress address;
    double codAmount = 0;
    double declaredValue = 0;
    ShippingType shippingType = ShippingType::home;
    std::optional<double> shippingPrice;
    std::optional<bool> freeShipping;
    std::optional<std::string> pickupPointId;
    std::optional<bool> stock;
    std::optional<bool> canOpen;
    std::vector<ParcelLineItem> lineItems;
    std::string productsDescription;
    std::optional<std::string> note;
    std::optional<Json> metadata;
    Json ext = Json::object();
    std::optional<ParcelPackage> package;
    std::string parcelType = "forward";

    [[nodiscard]] ParcelCreate copyWith(std::optional<std::string> newNote) const
    {
        ParcelCreate copy = *this;
        copy.note = std::move(newNote);
        return copy;
    }
    bool operator==(const ParcelCreate&) const = default;
};

// Throws JsonReadError when ext.ecotrack holds a non-number where a number is read.
[[nodiscard]] EcotrackOrderCreateRequest ecotrackOrderFromParcelCreateRequest(const ParcelCreate& parcel,
                                                                              const std::string& storeName);
[[nodiscard]] ParcelCreate parcelCreateFromEcotrackOrder(const EcotrackOrderCreateRequest& request,
                                                         const std::string& countryCode, const std::string& orderId,
                                                         const std::string& storeId);
// "2, 1" for quantities 2 and 1; empty for no items.
[[nodiscard]] std::string parcelLineItemsQuantitiesJoin(const std::vector<ParcelLineItem>& items);

}  // namespace selvo
