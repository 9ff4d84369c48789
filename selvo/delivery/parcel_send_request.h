#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

enum class ParcelSendDeliveryType { home, pickupPoint };

template <>
struct EnumTable<ParcelSendDeliveryType> {
    static constexpr std::string_view typeName = "ParcelSendDeliveryType";
    static constexpr std::array entries =
        std::array{EnumEntry{"home", "home"}, EnumEntry{"pickupPoint", "pickup-point"}};
};

struct ParcelSendPhone final {
    static constexpr std::string_view typeName = "ParcelSendPhone";
    std::string number1;
    std::optional<std::string> number2;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("number1", &ParcelSendPhone::number1, model::redacted);
        v("number2", &ParcelSendPhone::number2, model::redacted);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ParcelSendPhone&) const = default;
};

struct ParcelSendCustomer final {
    static constexpr std::string_view typeName = "ParcelSendCustomer";
    std::optional<std::string> customerId;
    std::string name;
    ParcelSendPhone phone;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("customerId", &ParcelSendCustomer::customerId);
        v("name", &ParcelSendCustomer::name, model::redacted);
        v("phone", &ParcelSendCustomer::phone);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ParcelSendCustomer&) const = default;
};

struct ParcelSendDeliveryAddress final {
    static constexpr std::string_view typeName = "ParcelSendDeliveryAddress";
    std::string street;
    std::string city;
    std::string district;
    std::string postalCode;
    std::string country;
    std::optional<std::string> cityTerritoryId;
    std::optional<std::string> districtTerritoryId;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("street", &ParcelSendDeliveryAddress::street, model::redacted);
        v("city", &ParcelSendDeliveryAddress::city);
        v("district", &ParcelSendDeliveryAddress::district);
        v("postalCode", &ParcelSendDeliveryAddress::postalCode);
        v("country", &ParcelSendDeliveryAddress::country);
        v("cityTerritoryId", &ParcelSendDeliveryAddress::cityTerritoryId);
        v("districtTerritoryId", &ParcelSendDeliveryAddress::districtTerritoryId);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ParcelSendDeliveryAddress&) const = default;
};

struct ParcelSendOrderedProduct final {
    static constexpr std::string_view typeName = "ParcelSendOrderedProduct";
    std::string productName;
    std::int64_t quantity = 0;
    double unitPrice = 0;
    std::string stockType = "none";
    std::string productSku;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("productName", &ParcelSendOrderedProduct::productName);
        v("quantity", &ParcelSendOrderedProduct::quantity);
        v("unitPrice", &ParcelSendOrderedProduct::unitPrice);
        v("stockType", &ParcelSendOrderedProduct::stockType);
        v("productSku", &ParcelSendOrderedProduct::productSku);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ParcelSendOrderedProduct&) const = default;
};

// A courier-neutral parcel to create (ZR Express and MDM Express build their
// bodies from it). Copies with changes: `request.copyWith([](auto& r) { r.hubId = {}; })`.
struct ParcelSendRequest final {
    static constexpr std::string_view typeName = "ParcelSendRequest";
    std::string externalId;
    ParcelSendCustomer customer;
    ParcelSendDeliveryAddress deliveryAddress;
    List<ParcelSendOrderedProduct> orderedProducts;
    double amount = 0;
    ParcelSendDeliveryType deliveryType = ParcelSendDeliveryType::home;
    std::optional<std::string> hubId;
    std::optional<std::string> description;
    std::string stateCode;
    std::optional<std::string> cityCode;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("externalId", &ParcelSendRequest::externalId);
        v("customer", &ParcelSendRequest::customer);
        v("deliveryAddress", &ParcelSendRequest::deliveryAddress);
        v("orderedProducts", &ParcelSendRequest::orderedProducts);
        v("amount", &ParcelSendRequest::amount);
        v("deliveryType", &ParcelSendRequest::deliveryType);
        v("hubId", &ParcelSendRequest::hubId);
        v("description", &ParcelSendRequest::description);
        v("stateCode", &ParcelSendRequest::stateCode);
        v("cityCode", &ParcelSendRequest::cityCode);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ParcelSendRequest&) const = default;
    template <class F>
    [[nodiscard]] ParcelSendRequest copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
