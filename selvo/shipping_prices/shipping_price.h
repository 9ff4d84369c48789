#pragma once

#include "selvo/core/model/model.h"
#include "selvo/shipping_prices/shipping_price_status.h"
#include "selvo/shipping_prices/shipping_state_rates.h"

namespace selvo {

// A named table of a store's delivery prices per country and state.
struct ShippingPrice final {
    static constexpr std::string_view typeName = "ShippingPrice";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    JsonMap metadata;
    std::string name;
    std::optional<std::string> logoUrl;
    std::string storeId;
    ShippingPriceTable prices;
    ShippingPriceStatus status = ShippingPriceStatus::draft;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ShippingPrice::id, model::required);
        v("createdAt", &ShippingPrice::createdAt, model::required);
        v("updatedAt", &ShippingPrice::updatedAt, model::required);
        v("metadata", &ShippingPrice::metadata);
        v("name", &ShippingPrice::name, model::required);
        v("logoUrl", &ShippingPrice::logoUrl);
        v("storeId", &ShippingPrice::storeId, model::required);
        v("prices", &ShippingPrice::prices);
        v("status", &ShippingPrice::status);
    }

    [[nodiscard]] static ShippingPrice fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ShippingPrice&) const = default;
    template <class F>
    [[nodiscard]] ShippingPrice copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// The body of a new shipping price table; every key is sent.
struct ShippingPriceCreate final {
    static constexpr std::string_view typeName = "ShippingPriceCreate";

    std::optional<std::string> id;
    JsonMap metadata;
    std::string name;
    std::optional<std::string> logoUrl;
    std::string storeId;
    ShippingPriceTable prices;
    ShippingPriceStatus status = ShippingPriceStatus::draft;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ShippingPriceCreate::id);
        v("metadata", &ShippingPriceCreate::metadata);
        v("name", &ShippingPriceCreate::name);
        v("logoUrl", &ShippingPriceCreate::logoUrl);
        v("storeId", &ShippingPriceCreate::storeId);
        v("prices", &ShippingPriceCreate::prices);
        v("status", &ShippingPriceCreate::status);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ShippingPriceCreate&) const = default;
};

// A change to a shipping price table; `prices` is always the whole table.
struct ShippingPriceUpdate final {
    static constexpr std::string_view typeName = "ShippingPriceUpdate";

    std::optional<JsonMap> metadata;
    std::optional<std::string> name;
    std::optional<std::string> logoUrl;
    std::optional<std::string> storeId;
    ShippingPriceTable prices;
    std::optional<ShippingPriceStatus> status;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("metadata", &ShippingPriceUpdate::metadata);
        v("name", &ShippingPriceUpdate::name);
        v("logoUrl", &ShippingPriceUpdate::logoUrl);
        v("storeId", &ShippingPriceUpdate::storeId);
        v("prices", &ShippingPriceUpdate::prices);
        v("status", &ShippingPriceUpdate::status);
        v("setToNull", &ShippingPriceUpdate::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ShippingPriceUpdate&) const = default;
};

}  // namespace selvo
