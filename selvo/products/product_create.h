#pragma once

#include "selvo/core/model/model.h"
#include "selvo/products/embadded_category.h"
#include "selvo/products/integrations_data.h"
#include "selvo/products/product_addon.h"
#include "selvo/products/product_enums.h"
#include "selvo/products/product_offer.h"
#include "selvo/products/product_variant.h"

namespace selvo {

// The body that creates a product: every field, nulls included. Screens give at
// least name, slug, storeId and price.
struct ProductCreate final {
    static constexpr std::string_view typeName = "ProductCreate";

    std::optional<std::string> id;  // chosen by the client; null lets the server choose
    std::optional<std::string> name;
    std::optional<std::string> slug;
    Json decoration;
    std::optional<std::string> photoUrl;
    List<std::string> media;
    std::optional<std::string> storeId;
    std::optional<std::string> shippingMethodId;
    std::optional<std::string> shippingPriceId;
    std::optional<std::string> categoryId;
    std::optional<EmbaddedCategory> category;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> body;
    std::optional<std::string> sku;
    std::optional<std::string> barcode;
    std::optional<Number> price;
    std::optional<Number> cost;
    std::optional<Number> discount;
    std::optional<Number> stock;
    std::optional<ProductVariant> variant;
    std::optional<List<ProductOffer>> offers;
    std::optional<List<ProductAddon>> addons;
    std::optional<IntegrationsData> integrationsData;
    ProductStatus status = ProductStatus::draft;
    ProductType type = ProductType::physical;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ProductCreate::id);
        v("name", &ProductCreate::name);
        v("slug", &ProductCreate::slug);
        v("decoration", &ProductCreate::decoration);
        v("photoUrl", &ProductCreate::photoUrl);
        v("media", &ProductCreate::media);
        v("storeId", &ProductCreate::storeId);
        v("shippingMethodId", &ProductCreate::shippingMethodId);
        v("shippingPriceId", &ProductCreate::shippingPriceId);
        v("categoryId", &ProductCreate::categoryId);
        v("category", &ProductCreate::category);
        v("title", &ProductCreate::title);
        v("description", &ProductCreate::description);
        v("body", &ProductCreate::body);
        v("sku", &ProductCreate::sku);
        v("barcode", &ProductCreate::barcode);
        v("price", &ProductCreate::price);
        v("cost", &ProductCreate::cost);
        v("discount", &ProductCreate::discount);
        v("stock", &ProductCreate::stock);
        v("variant", &ProductCreate::variant);
        v("offers", &ProductCreate::offers);
        v("addons", &ProductCreate::addons);
        v("integrationsData", &ProductCreate::integrationsData);
        v("status", &ProductCreate::status);
        v("type", &ProductCreate::type);
        v("metadata", &ProductCreate::metadata);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductCreate&) const = default;
};

}  // namespace selvo
