#pragma once

#include "selvo/core/model/model.h"
#include "selvo_deroruda/src/tools/import/models/unused_keys.h"

namespace selvo::ui::import {

// A YouCan shop's catalogue entry as the importer action hands it over: YouCan's
// snake-case keys on the wire, camel case here. The keys the import uses are
// required unless optional; the others read when present (unused_keys.h).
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
        v("original", &YouCanProductImageVariations::original, model::readWith<&unusedKey<std::string>>);
        v("sm", &YouCanProductImageVariations::sm, model::readWith<&unusedKey<std::string>>);
        v("md", &YouCanProductImageVariations::md, model::readWith<&unusedKey<std::string>>);
        v("lg", &YouCanProductImageVariations::lg, model::readWith<&unusedKey<std::string>>);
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
        v("id", &YouCanProductImage::id, model::readWith<&unusedKey<std::string>>);
        v("name", &YouCanProductImage::name, model::readWith<&unusedKey<std::string>>);
        v("type", &YouCanProductImage::type, model::readWith<&unusedKey<std::int64_t>>);
        v("url", &YouCanProductImage::url, model::required);
        v("order", &YouCanProductImage::order, model::readWith<&unusedKey<std::int64_t>>);
        v("variations", &YouCanProductImage::variations, model::readWith<&unusedKey<YouCanProductImageVariations>>);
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
        v("title", &YouCanProductMeta::title, model::readWith<&unusedKey<std::string>>);
        v("description", &YouCanProductMeta::description, model::required);
        v("images", &YouCanProductMeta::images, model::readWith<&unusedKey<List<Json>>>);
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
        v("slug", &YouCanProduct::slug, model::readWith<&unusedKey<std::string>>);
        v("public_url", &YouCanProduct::publicUrl, model::readWith<&unusedKey<std::string>>, model::textName("publicUrl"));
        v("thumbnail", &YouCanProduct::thumbnail, model::required);
        v("description", &YouCanProduct::description);
        v("price", &YouCanProduct::price, model::required);
        v("compare_at_price", &YouCanProduct::compareAtPrice, model::textName("compareAtPrice"));
        v("has_variants", &YouCanProduct::hasVariants, model::readWith<&unusedKey<bool>>, model::textName("hasVariants"));
        v("variants_count", &YouCanProduct::variantsCount, model::readWith<&unusedKey<std::int64_t>>, model::textName("variantsCount"));
        v("variant_options", &YouCanProduct::variantOptions, model::required, model::textName("variantOptions"));
        v("track_inventory", &YouCanProduct::trackInventory, model::readWith<&unusedKey<bool>>, model::textName("trackInventory"));
        v("meta", &YouCanProduct::meta, model::required);
        v("has_related_products", &YouCanProduct::hasRelatedProducts, model::readWith<&unusedKey<bool>>, model::textName("hasRelatedProducts"));
        v("related_products", &YouCanProduct::relatedProducts, model::readWith<&unusedKey<List<Json>>>, model::textName("relatedProducts"));
        v("images", &YouCanProduct::images, model::required);
    }

    [[nodiscard]] static YouCanProduct fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const YouCanProduct&) const = default;
};

}  // namespace selvo::ui::import
