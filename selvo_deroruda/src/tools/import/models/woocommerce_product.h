#pragma once

#include "selvo/core/model/model.h"
#include "selvo_deroruda/src/tools/import/models/unused_keys.h"

namespace selvo::ui::import {

// A WooCommerce shop product as the importer action hands it over, under
// WooCommerce's own keys (the field names are the keys). Integers truncate any
// number; a number written as text does not read. Only the keys the import
// uses are strict; the others read when present (unused_keys.h).

struct WooCommerceProductPrices final {
    static constexpr std::string_view typeName = "WooCommerceProductPrices";
    std::string price;  // whole minor units as text: "1105" with a minor unit of 2 is 11.05
    std::string regular_price;
    std::string sale_price;
    Json price_range;
    std::string currency_code;
    std::string currency_symbol;
    std::int64_t currency_minor_unit = 0;  // digits after the point
    std::string currency_decimal_separator;
    std::string currency_thousand_separator;
    std::string currency_prefix;
    std::string currency_suffix;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("price", &WooCommerceProductPrices::price, model::required);
        v("regular_price", &WooCommerceProductPrices::regular_price, model::required);
        v("sale_price", &WooCommerceProductPrices::sale_price, model::readWith<&unusedKey<std::string>>);
        v("price_range", &WooCommerceProductPrices::price_range);
        v("currency_code", &WooCommerceProductPrices::currency_code, model::readWith<&unusedKey<std::string>>);
        v("currency_symbol", &WooCommerceProductPrices::currency_symbol, model::readWith<&unusedKey<std::string>>);
        v("currency_minor_unit", &WooCommerceProductPrices::currency_minor_unit);
        v("currency_decimal_separator", &WooCommerceProductPrices::currency_decimal_separator, model::readWith<&unusedKey<std::string>>);
        v("currency_thousand_separator", &WooCommerceProductPrices::currency_thousand_separator, model::readWith<&unusedKey<std::string>>);
        v("currency_prefix", &WooCommerceProductPrices::currency_prefix, model::readWith<&unusedKey<std::string>>);
        v("currency_suffix", &WooCommerceProductPrices::currency_suffix, model::readWith<&unusedKey<std::string>>);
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
        v("id", &WooCommerceProductImage::id, model::readWith<&unusedKey<std::int64_t>>);
        v("src", &WooCommerceProductImage::src, model::required);
        v("thumbnail", &WooCommerceProductImage::thumbnail, model::readWith<&unusedKey<std::string>>);
        v("srcset", &WooCommerceProductImage::srcset, model::readWith<&unusedKey<std::string>>);
        v("sizes", &WooCommerceProductImage::sizes, model::readWith<&unusedKey<std::string>>);
        v("name", &WooCommerceProductImage::name, model::readWith<&unusedKey<std::string>>);
        v("alt", &WooCommerceProductImage::alt, model::readWith<&unusedKey<std::string>>);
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
        v("id", &WooCommerceProductCategory::id, model::readWith<&unusedKey<std::int64_t>>);
        v("name", &WooCommerceProductCategory::name, model::readWith<&unusedKey<std::string>>);
        v("slug", &WooCommerceProductCategory::slug, model::readWith<&unusedKey<std::string>>);
        v("link", &WooCommerceProductCategory::link, model::readWith<&unusedKey<std::string>>);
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
        v("id", &WooCommerceProductTag::id, model::readWith<&unusedKey<std::int64_t>>);
        v("name", &WooCommerceProductTag::name, model::readWith<&unusedKey<std::string>>);
        v("slug", &WooCommerceProductTag::slug, model::readWith<&unusedKey<std::string>>);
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
        v("id", &WooCommerceProductAttributeTerm::id, model::readWith<&unusedKey<std::int64_t>>);
        v("name", &WooCommerceProductAttributeTerm::name, model::required);
        v("slug", &WooCommerceProductAttributeTerm::slug, model::readWith<&unusedKey<std::string>>);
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
        v("id", &WooCommerceProductAttribute::id, model::readWith<&unusedKey<std::int64_t>>);
        v("name", &WooCommerceProductAttribute::name, model::required);
        v("taxonomy", &WooCommerceProductAttribute::taxonomy, model::readWith<&unusedKey<std::optional<std::string>>>);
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
        v("name", &WooCommerceProductVariationAttribute::name, model::readWith<&unusedKey<std::string>>);
        v("value", &WooCommerceProductVariationAttribute::value, model::readWith<&unusedKey<std::optional<std::string>>>);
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
        v("id", &WooCommerceProductVariation::id, model::readWith<&unusedKey<std::int64_t>>);
        v("attributes", &WooCommerceProductVariation::attributes, model::readWith<&unusedKey<List<WooCommerceProductVariationAttribute>>>);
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
        v("text", &WooCommerceAddToCart::text, model::readWith<&unusedKey<std::string>>);
        v("description", &WooCommerceAddToCart::description, model::readWith<&unusedKey<std::string>>);
        v("url", &WooCommerceAddToCart::url, model::readWith<&unusedKey<std::string>>);
        v("minimum", &WooCommerceAddToCart::minimum, model::readWith<&unusedKey<std::int64_t>>);
        v("maximum", &WooCommerceAddToCart::maximum, model::readWith<&unusedKey<std::int64_t>>);
        v("multiple_of", &WooCommerceAddToCart::multiple_of, model::readWith<&unusedKey<std::int64_t>>);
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
        v("slug", &WooCommerceProduct::slug, model::readWith<&unusedKey<std::string>>);
        v("parent", &WooCommerceProduct::parent, model::readWith<&unusedKey<std::int64_t>>);
        v("type", &WooCommerceProduct::type, model::readWith<&unusedKey<std::string>>);
        v("variation", &WooCommerceProduct::variation, model::readWith<&unusedKey<std::string>>);
        v("permalink", &WooCommerceProduct::permalink, model::readWith<&unusedKey<std::string>>);
        v("sku", &WooCommerceProduct::sku, model::required);
        v("short_description", &WooCommerceProduct::short_description);
        v("description", &WooCommerceProduct::description);
        v("on_sale", &WooCommerceProduct::on_sale, model::required);
        v("prices", &WooCommerceProduct::prices, model::required);
        v("price_html", &WooCommerceProduct::price_html, model::readWith<&unusedKey<std::string>>);
        v("average_rating", &WooCommerceProduct::average_rating, model::readWith<&unusedTextOrZero>);
        v("review_count", &WooCommerceProduct::review_count, model::readWith<&unusedKey<std::int64_t>>);
        v("images", &WooCommerceProduct::images, model::required);
        v("categories", &WooCommerceProduct::categories, model::readWith<&unusedKey<List<WooCommerceProductCategory>>>);
        v("tags", &WooCommerceProduct::tags, model::readWith<&unusedKey<List<WooCommerceProductTag>>>);
        v("attributes", &WooCommerceProduct::attributes);
        v("variations", &WooCommerceProduct::variations, model::readWith<&unusedKey<List<WooCommerceProductVariation>>>);
        v("has_options", &WooCommerceProduct::has_options, model::readWith<&unusedKey<bool>>);
        v("is_purchasable", &WooCommerceProduct::is_purchasable, model::readWith<&unusedKey<bool>>);
        v("is_in_stock", &WooCommerceProduct::is_in_stock, model::readWith<&unusedKey<bool>>);
        v("is_on_backorder", &WooCommerceProduct::is_on_backorder, model::readWith<&unusedKey<bool>>);
        v("low_stock_remaining", &WooCommerceProduct::low_stock_remaining);
        v("sold_individually", &WooCommerceProduct::sold_individually, model::readWith<&unusedKey<bool>>);
        v("add_to_cart", &WooCommerceProduct::add_to_cart, model::readWith<&unusedKey<WooCommerceAddToCart>>);
    }

    [[nodiscard]] static WooCommerceProduct fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WooCommerceProduct&) const = default;
};

}  // namespace selvo::ui::import
