#pragma once

#include "selvo/core/model/model.h"
#include "selvo/products/embadded_category.h"
#include "selvo/products/held_records.h"
#include "selvo/products/integrations_data.h"
#include "selvo/products/product_addon.h"
#include "selvo/products/product_enums.h"
#include "selvo/products/product_offer.h"
#include "selvo/products/product_variant.h"

namespace selvo {

// A product of a store, as the API sends it.
struct Product final {
    static constexpr std::string_view typeName = "Product";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    std::string slug;
    Json decoration;  // presentation data, held as decoded
    std::string name;
    std::optional<std::string> photoUrl;
    List<std::string> media;
    std::string storeId;
    std::optional<std::string> shippingMethodId;
    std::optional<std::string> shippingPriceId;
    std::optional<std::string> categoryId;
    std::optional<EmbaddedCategory> category;
    Json categoryRelation;  // the category resource's object, when the server includes it
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> body;  // the long description
    std::optional<std::string> sku;
    std::optional<std::string> barcode;
    Number price;
    std::optional<Number> cost;
    std::optional<Number> discount;
    std::optional<Number> stock;
    Number sold = 0;
    Number views = 0;
    Number likes = 0;
    std::optional<ProductVariant> variant;  // root level of the variant tree
    std::optional<List<ProductOffer>> offers;  // stays null when absent
    std::optional<List<ProductAddon>> addons;  // stays null when absent
    Number dislikes = 0;
    ProductStatus status = ProductStatus::draft;
    ProductType type = ProductType::physical;
    std::optional<IntegrationsData> integrationsData;
    std::optional<DateTime> verifiedAt;
    std::optional<DateTime> blockedAt;
    JsonMap metadata;
    Json lor;  // the lite orders report's object, or null; any other value reads as null

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &Product::id, model::required);
        v("createdAt", &Product::createdAt, model::required);
        v("updatedAt", &Product::updatedAt, model::required);
        v("slug", &Product::slug, model::required);
        v("decoration", &Product::decoration);
        v("name", &Product::name, model::required);
        v("photoUrl", &Product::photoUrl);
        v("media", &Product::media, model::required);
        v("storeId", &Product::storeId, model::required);
        v("shippingMethodId", &Product::shippingMethodId);
        v("shippingPriceId", &Product::shippingPriceId);
        v("categoryId", &Product::categoryId);
        v("category", &Product::category);
        v("categoryRelation", &Product::categoryRelation, model::readWith<&heldCategory>, model::idOnly("Category"));
        v("title", &Product::title);
        v("description", &Product::description);
        v("body", &Product::body);
        v("sku", &Product::sku);
        v("barcode", &Product::barcode);
        v("price", &Product::price, model::required);
        v("cost", &Product::cost);
        v("discount", &Product::discount);
        v("stock", &Product::stock);
        v("sold", &Product::sold);
        v("views", &Product::views);
        v("likes", &Product::likes);
        v("variant", &Product::variant);
        v("offers", &Product::offers);
        v("addons", &Product::addons);
        v("dislikes", &Product::dislikes);
        v("status", &Product::status);
        v("type", &Product::type);
        v("integrationsData", &Product::integrationsData);
        v("verifiedAt", &Product::verifiedAt);
        v("blockedAt", &Product::blockedAt);
        v("metadata", &Product::metadata);
        v("lor", &Product::lor, model::readWith<&heldLiteOrdersReport>);
    }

    [[nodiscard]] static Product fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Product&) const = default;
};

}  // namespace selvo
