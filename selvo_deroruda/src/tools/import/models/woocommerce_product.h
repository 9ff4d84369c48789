#pragma once

#include "selvo/core/model/model.h"

namespace selvo::ui::import {

// A WooCommerce shop product as the importer action hands it over, under
// WooCommerce's own keys (the field names are the keys). Integers truncate any
// number; a number written as text does not read.

struct WooCommerceProductPrices final {
    static constexpr std::string_view typeName = "WooCommerceProductPrices";
    std::string price;
    std::string regular_price;
    std::string sale_price;
    Json price_range;
    std::string currency_code;
    std::string currency_symbol;
    std::int64_t currency_minor_unit = 0;
    std::string currency_decimal_separator;
    std::string currency_thousand_separator;
    std::string currency_prefix;
    std::string currency_suffix;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("price", &WooCommerceProductPrices::price, model::required);
        v("regular_price", &WooCommerceProductPrices::regular_price, model::required);
        v("sale_price", &WooCommerceProductPrices::sale_price, model::required);
        v("price_range", &WooCommerceProductPrices::price_range);
        v("currency_code", &WooCommerceProductPrices::currency_code, model::required);
        v("currency_symbol", &WooCommerceProductPrices::currency_symbol, model::required);
        v("currency_minor_unit", &WooCommerceProductPrices::currency_minor_unit, model::required);
        v("currency_decimal_separator", &WooCommerceProductPrices::currency_decimal_separator, model::required);
        v("currency_thousand_separator", &WooCommerceProductPrices::currency_thousand_separator, model::required);
        v("currency_prefix", &WooCommerceProductPrices::currency_prefix, model::required);
        v("currency_suffix", &WooCommerceProductPrices::currency_suffix, model::required);
    }

    [[nodiscard]] static WooCommerceProductPrices fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductPrices&) const = default;
};

struct WooCommerceProductImage final {
    static constexpr std::string_view typeName = "WooCommerceProductImage";
    std::int64_t id = 0;
    std::string src;
    std::string thumbnail;
    std::string srcset;
    std::string sizes;
    std::string name;
    std::string alt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WooCommerceProductImage::id, model::required);
        v("src", &WooCommerceProductImage::src, model::required);
        v("thumbnail", &WooCommerceProductImage::thumbnail, model::required);
        v("srcset", &WooCommerceProductImage::srcset, model::required);
        v("sizes", &WooCommerceProductImage::sizes, model::required);
        v("name", &WooCommerceProductImage::name, model::required);
        v("alt", &WooCommerceProductImage::alt, model::required);
    }

    [[nodiscard]] static WooCommerceProductImage fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductImage&) const = default;
};

struct WooCommerceProductCategory final {
    static constexpr std::string_view typeName = "WooCommerceProductCategory";
    std::int64_t id = 0;
    std::string name;
    std::string slug;
    std::string link;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WooCommerceProductCategory::id, model::required);
        v("name", &WooCommerceProductCategory::name, model::required);
        v("slug", &WooCommerceProductCategory::slug, model::required);
        v("link", &WooCommerceProductCategory::link, model::required);
    }

    [[nodiscard]] static WooCommerceProductCategory fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductCategory&) const = default;
};

struct WooCommerceProductTag final {
    static constexpr std::string_view typeName = "WooCommerceProductTag";
    std::int64_t id = 0;
    std::string name;
    std::string slug;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WooCommerceProductTag::id, model::required);
        v("name", &WooCommerceProductTag::name, model::required);
        v("slug", &WooCommerceProductTag::slug, model::required);
    }

    [[nodiscard]] static WooCommerceProductTag fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductTag&) const = default;
};

struct WooCommerceProductAttributeTerm final {
    static constexpr std::string_view typeName = "WooCommerceProductAttributeTerm";
    std::int64_t id = 0;
    std::string name;
    std::string slug;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WooCommerceProductAttributeTerm::id, model::required);
        v("name", &WooCommerceProductAttributeTerm::name, model::required);
        v("slug", &WooCommerceProductAttributeTerm::slug, model::required);
    }

    [[nodiscard]] static WooCommerceProductAttributeTerm fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductAttributeTerm&) const = default;
};

struct WooCommerceProductAttribute final {
    static constexpr std::string_view typeName = "WooCommerceProductAttribute";
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> taxonomy;
    bool has_variations = false;
    List<WooCommerceProductAttributeTerm> terms;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WooCommerceProductAttribute::id, model::required);
        v("name", &WooCommerceProductAttribute::name, model::required);
        v("taxonomy", &WooCommerceProductAttribute::taxonomy);
        v("has_variations", &WooCommerceProductAttribute::has_variations, model::required);
        v("terms", &WooCommerceProductAttribute::terms, model::required);
    }

    [[nodiscard]] static WooCommerceProductAttribute fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductAttribute&) const = default;
};

struct WooCommerceProductVariationAttribute final {
    static constexpr std::string_view typeName = "WooCommerceProductVariationAttribute";
    std::string name;
    std::optional<std::string> value;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &WooCommerceProductVariationAttribute::name, model::required);
        v("value", &WooCommerceProductVariationAttribute::value);
    }

    [[nodiscard]] static WooCommerceProductVariationAttribute fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductVariationAttribute&) const = default;
};

struct WooCommerceProductVariation final {
    static constexpr std::string_view typeName = "WooCommerceProductVariation";
    std::int64_t id = 0;
    List<WooCommerceProductVariationAttribute> attributes;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WooCommerceProductVariation::id, model::required);
        v("attributes", &WooCommerceProductVariation::attributes, model::required);
    }

    [[nodiscard]] static WooCommerceProductVariation fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProductVariation&) const = default;
};

struct WooCommerceAddToCart final {
    static constexpr std::string_view typeName = "WooCommerceAddToCart";
    std::string text;
    std::string description;
    std::string url;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t multiple_of = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("text", &WooCommerceAddToCart::text, model::required);
        v("description", &WooCommerceAddToCart::description, model::required);
        v("url", &WooCommerceAddToCart::url, model::required);
        v("minimum", &WooCommerceAddToCart::minimum, model::required);
        v("maximum", &WooCommerceAddToCart::maximum, model::required);
        v("multiple_of", &WooCommerceAddToCart::multiple_of, model::required);
    }

    [[nodiscard]] static WooCommerceAddToCart fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceAddToCart&) const = default;
};

struct WooCommerceProduct final {
    static constexpr std::string_view typeName = "WooCommerceProduct";
    std::int64_t id = 0;
    std::string name;
    std::string slug;
    std::int64_t parent = 0;
    std::string type;
    std::string variation;
    std::string permalink;
    std::string sku;
    std::string short_description;
    std::string description;
    bool on_sale = false;
    WooCommerceProductPrices prices;
    std::string price_html;
    std::string average_rating = "0";
    std::int64_t review_count = 0;
    List<WooCommerceProductImage> images;
    List<WooCommerceProductCategory> categories;
    List<WooCommerceProductTag> tags;
    List<WooCommerceProductAttribute> attributes;
    List<WooCommerceProductVariation> variations;
    bool has_options = false;
    bool is_purchasable = false;
    bool is_in_stock = false;
    bool is_on_backorder = false;
    Json low_stock_remaining;
    bool sold_individually = false;
    WooCommerceAddToCart add_to_cart;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WooCommerceProduct::id, model::required);
        v("name", &WooCommerceProduct::name, model::required);
        v("slug", &WooCommerceProduct::slug, model::required);
        v("parent", &WooCommerceProduct::parent);
        v("type", &WooCommerceProduct::type, model::required);
        v("variation", &WooCommerceProduct::variation);
        v("permalink", &WooCommerceProduct::permalink, model::required);
        v("sku", &WooCommerceProduct::sku, model::required);
        v("short_description", &WooCommerceProduct::short_description);
        v("description", &WooCommerceProduct::description);
        v("on_sale", &WooCommerceProduct::on_sale, model::required);
        v("prices", &WooCommerceProduct::prices, model::required);
        v("price_html", &WooCommerceProduct::price_html, model::required);
        v("average_rating", &WooCommerceProduct::average_rating);
        v("review_count", &WooCommerceProduct::review_count);
        v("images", &WooCommerceProduct::images, model::required);
        v("categories", &WooCommerceProduct::categories, model::required);
        v("tags", &WooCommerceProduct::tags);
        v("attributes", &WooCommerceProduct::attributes);
        v("variations", &WooCommerceProduct::variations);
        v("has_options", &WooCommerceProduct::has_options, model::required);
        v("is_purchasable", &WooCommerceProduct::is_purchasable, model::required);
        v("is_in_stock", &WooCommerceProduct::is_in_stock, model::required);
        v("is_on_backorder", &WooCommerceProduct::is_on_backorder, model::required);
        v("low_stock_remaining", &WooCommerceProduct::low_stock_remaining);
        v("sold_individually", &WooCommerceProduct::sold_individually, model::required);
        v("add_to_cart", &WooCommerceProduct::add_to_cart, model::required);
    }

    [[nodiscard]] static WooCommerceProduct fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProduct&) const = default;
};

}  // namespace selvo::ui::import
