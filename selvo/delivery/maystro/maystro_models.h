#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

struct MaystroCustomer final {
    static constexpr std::string_view typeName = "MaystroCustomer";
    std::string name;
    std::string phone;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &MaystroCustomer::name, model::redacted);
        v("phone", &MaystroCustomer::phone, model::redacted);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MaystroCustomer&) const = default;
};

struct MaystroDeliveryAddress final {
    static constexpr std::string_view typeName = "MaystroDeliveryAddress";
    std::string street;
    std::string city;
    std::string district;
    std::string postalCode;
    std::string country;
    std::optional<std::string> communeId;
    std::optional<std::string> wilayaId;

    template <class V>
    static constexpr void fields(V& v)
    {
        using A = MaystroDeliveryAddress;
        v("street", &A::street, model::redacted);
        v("city", &A::city);
        v("district", &A::district);
        v("postalCode", &A::postalCode);
        v("country", &A::country);
        v("communeId", &A::communeId);
        v("wilayaId", &A::wilayaId);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MaystroDeliveryAddress&) const = default;
};

struct MaystroOrderedProduct final {
    static constexpr std::string_view typeName = "MaystroOrderedProduct";
    std::string productName;
    std::int64_t quantity = 0;
    double unitPrice = 0;
    std::string productSku;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("productName", &MaystroOrderedProduct::productName);
        v("quantity", &MaystroOrderedProduct::quantity);
        v("unitPrice", &MaystroOrderedProduct::unitPrice);
        v("productSku", &MaystroOrderedProduct::productSku);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MaystroOrderedProduct&) const = default;
};

struct MaystroCreateOrderRequest final {
    static constexpr std::string_view typeName = "MaystroCreateOrderRequest";
    std::string externalId;
    MaystroCustomer customer;
    MaystroDeliveryAddress deliveryAddress;
    List<MaystroOrderedProduct> orderedProducts;
    double amount = 0;
    std::optional<std::string> description;
    std::string stateCode;
    std::optional<std::string> cityCode;

    template <class V>
    static constexpr void fields(V& v)
    {
        using R = MaystroCreateOrderRequest;
        v("externalId", &R::externalId);
        v("customer", &R::customer);
        v("deliveryAddress", &R::deliveryAddress);
        v("orderedProducts", &R::orderedProducts);
        v("amount", &R::amount);
        v("description", &R::description, model::redacted);
        v("stateCode", &R::stateCode);
        v("cityCode", &R::cityCode);
    }
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MaystroCreateOrderRequest&) const = default;
    template <class F>
    [[nodiscard]] MaystroCreateOrderRequest copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

struct MaystroCreateOrderResponse final {
    std::string orderId;
    std::optional<std::string> trackingNumber;
    std::string externalId;
    bool success = true;

    // Equality leaves `success` out.
    bool operator==(const MaystroCreateOrderResponse& o) const
    {
        return orderId == o.orderId && trackingNumber == o.trackingNumber && externalId == o.externalId;
    }
};

struct MaystroIndividualLabel final {
    std::optional<std::string> trackingNumber;
    std::string fileUrl;
    bool operator==(const MaystroIndividualLabel&) const = default;
};

struct MaystroIndividualLabelsResponse final {
    std::vector<MaystroIndividualLabel> parcelLabelFiles;
    std::vector<std::string> failedTrackingNumbers;
    bool operator==(const MaystroIndividualLabelsResponse&) const = default;
};

}  // namespace selvo
