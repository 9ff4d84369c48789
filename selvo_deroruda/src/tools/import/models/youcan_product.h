#pragma once

#include "selvo/core/model/model.h"

namespace selvo::ui::import {

// A YouCan shop's catalogue entry as the importer action hands it over: YouCan's
// snake-case keys on the wire, camel case here. Every field is required unless
// it is optional; one unreadable entry makes the whole answer unreadable.
struct YouCanProductVariantOptionValue final {
    static constexpr std::string_view typeName = "YouCanProductVariantOptionValue";
    std::string value;
    std::optional<std::string> preview;  // a hex colour for colour options

    template <class V>
    static constexpr void fields(V& v)
    {
        v("value", &YouCanProductVariantOptionValue::value, model::required);
        v("preview", &YouCanProductVariantOptionValue::preview);
    }

    [[nodiscard]] static YouCanProductVariantOptionValue fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YouCanProductVariantOptionValue&) const = default;
};

// Option values come as bare texts or as {value, preview} objects.
[[nodiscard]] List<YouCanProductVariantOptionValue> readYouCanOptionValues(simdjson::dom::element element);

struct YouCanProductVariantOption final {
    static constexpr std::string_view typeName = "YouCanProductVariantOption";
    std::string name;
    std::int64_t type = 0;  // YouCan's option kind; 3 is a colour
    List<YouCanProductVariantOptionValue> values;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &YouCanProductVariantOption::name, model::required);
        v("type", &YouCanProductVariantOption::type, model::required);
        v("values", &YouCanProductVariantOption::values, model::required, model::readWith<&readYouCanOptionValues>);
    }

    [[nodiscard]] static YouCanProductVariantOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YouCanProductVariantOption&) const = default;
};

struct YouCanProductImageVariations final {
    static constexpr std::string_view typeName = "YouCanProductImageVariations";
    std::string original;
    std::string sm;
    std::string md;
    std::string lg;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("original", &YouCanProductImageVariations::original, model::required);
        v("sm", &YouCanProductImageVariations::sm, model::required);
        v("md", &YouCanProductImageVariations::md, model::required);
        v("lg", &YouCanProductImageVariations::lg, model::required);
    }

    [[nodiscard]] static YouCanProductImageVariations fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YouCanProductImageVariations&) const = default;
};

struct YouCanProductImage final {
    static constexpr std::string_view typeName = "YouCanProductImage";
    std::string id;
    std::string name;
    std::int64_t type = 0;
    std::string url;
    std::int64_t order = 0;
    YouCanProductImageVariations variations;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &YouCanProductImage::id, model::required);
        v("name", &YouCanProductImage::name, model::required);
        v("type", &YouCanProductImage::type, model::required);
        v("url", &YouCanProductImage::url, model::required);
        v("order", &YouCanProductImage::order, model::required);
        v("variations", &YouCanProductImage::variations, model::required);
    }

    [[nodiscard]] static YouCanProductImage fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YouCanProductImage&) const = default;
};

struct YouCanProductMeta final {
    static constexpr std::string_view typeName = "YouCanProductMeta";
    std::string title;
    std::string description;  // the short description
    List<Json> images;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("title", &YouCanProductMeta::title, model::required);
        v("description", &YouCanProductMeta::description, model::required);
        v("images", &YouCanProductMeta::images, model::required);
    }

    [[nodiscard]] static YouCanProductMeta fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YouCanProductMeta&) const = default;
};

struct YouCanProduct final {
    static constexpr std::string_view typeName = "YouCanProduct";
    std::string id;
    std::string name;
    std::string slug;
    std::string publicUrl;
    std::string thumbnail;
    std::optional<std::string> description;  // HTML
    Number price;
    std::optional<Number> compareAtPrice;
    bool hasVariants = false;
    std::int64_t variantsCount = 0;
    List<YouCanProductVariantOption> variantOptions;
    bool trackInventory = false;
    YouCanProductMeta meta;
    bool hasRelatedProducts = false;
    List<Json> relatedProducts;
    List<YouCanProductImage> images;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &YouCanProduct::id, model::required);
        v("name", &YouCanProduct::name, model::required);
        v("slug", &YouCanProduct::slug, model::required);
        v("public_url", &YouCanProduct::publicUrl, model::required, model::textName("publicUrl"));
        v("thumbnail", &YouCanProduct::thumbnail, model::required);
        v("description", &YouCanProduct::description);
        v("price", &YouCanProduct::price, model::required);
        v("compare_at_price", &YouCanProduct::compareAtPrice, model::textName("compareAtPrice"));
        v("has_variants", &YouCanProduct::hasVariants, model::required, model::textName("hasVariants"));
        v("variants_count", &YouCanProduct::variantsCount, model::required, model::textName("variantsCount"));
        v("variant_options", &YouCanProduct::variantOptions, model::required, model::textName("variantOptions"));
        v("track_inventory", &YouCanProduct::trackInventory, model::required, model::textName("trackInventory"));
        v("meta", &YouCanProduct::meta, model::required);
        v("has_related_products", &YouCanProduct::hasRelatedProducts, model::required,
          model::textName("hasRelatedProducts"));
        v("related_products", &YouCanProduct::relatedProducts, model::required, model::textName("relatedProducts"));
        v("images", &YouCanProduct::images, model::required);
    }

    [[nodiscard]] static YouCanProduct fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YouCanProduct&) const = default;
};

}  // namespace selvo::ui::import
