#pragma once

#include "selvo/core/model/model.h"
#include "selvo/products/embadded_category.h"
#include "selvo/products/integrations_data.h"
#include "selvo/products/product_addon.h"
#include "selvo/products/product_enums.h"
#include "selvo/products/product_offer.h"
#include "selvo/products/product_variant.h"

#include <vector>

namespace selvo {

// A change to a product. A null field is left unchanged; a key named in setToNull is
// cleared. Lists, the variant tree, the integration settings and the metadata are
// replaced whole. Send it through toUpdateJson (selvo/core/model/update_body.h).
struct ProductUpdate final {
    static constexpr std::string_view typeName = "ProductUpdate";

    std::optional<std::string> name;
    std::optional<std::string> slug;
    Json decoration;
    std::optional<std::string> photoUrl;
    std::optional<List<std::string>> media;  // [] empties the media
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
    std::optional<ProductStatus> status;
    std::optional<ProductType> type;
    std::optional<JsonMap> metadata;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ProductUpdate::name);
        v("slug", &ProductUpdate::slug);
        v("decoration", &ProductUpdate::decoration);
        v("photoUrl", &ProductUpdate::photoUrl);
        v("media", &ProductUpdate::media);
        v("storeId", &ProductUpdate::storeId);
        v("shippingMethodId", &ProductUpdate::shippingMethodId);
        v("shippingPriceId", &ProductUpdate::shippingPriceId);
        v("categoryId", &ProductUpdate::categoryId);
        v("category", &ProductUpdate::category);
        v("title", &ProductUpdate::title);
        v("description", &ProductUpdate::description);
        v("body", &ProductUpdate::body);
        v("sku", &ProductUpdate::sku);
        v("barcode", &ProductUpdate::barcode);
        v("price", &ProductUpdate::price);
        v("cost", &ProductUpdate::cost);
        v("discount", &ProductUpdate::discount);
        v("stock", &ProductUpdate::stock);
        v("variant", &ProductUpdate::variant);
        v("offers", &ProductUpdate::offers);
        v("addons", &ProductUpdate::addons);
        v("integrationsData", &ProductUpdate::integrationsData);
        v("status", &ProductUpdate::status);
        v("type", &ProductUpdate::type);
        v("metadata", &ProductUpdate::metadata);
        v("setToNull", &ProductUpdate::setToNull, model::notWritten);
    }

    // Every field, nulls included, in field order (setToNull is not a key).
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductUpdate&) const = default;
};

}  // namespace selvo
