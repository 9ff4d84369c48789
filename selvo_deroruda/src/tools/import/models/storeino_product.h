#pragma once

#include "selvo/core/model/json_map.h"
#include "selvo/core/model/model.h"
#include "selvo_deroruda/src/tools/import/models/unused_keys.h"

namespace selvo::ui::import {

// The lenient readers of the Storeino and Foorweb formats.
// An id as text: a number as its decimal text, a blank text a fresh 24-character id.
[[nodiscard]] std::string sourceIdFromJson(simdjson::dom::element element);
// A whole number: reals truncate toward zero, texts are parsed, anything else is 0.
[[nodiscard]] std::int64_t sourceNumberFromJson(simdjson::dom::element element);
// A real: integers convert, texts are parsed, anything else is 0.
[[nodiscard]] double sourceDoubleFromJson(simdjson::dom::element element);
// A yes/no: "false" (any case) and "0" and the number 0 are false, anything else true.
[[nodiscard]] bool sourceBoolFromJson(simdjson::dom::element element);

// A Storeino shop's catalogue entry as the importer action hands it over.
// Absent ids are generated; numbers and yes/no values never fail to read.
struct StoreinoPrice final {
    static constexpr std::string_view typeName = "StoreinoPrice";
    double buyingPrice = 0;
    double salePrice = 0;
    double comparePrice = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("buyingPrice", &StoreinoPrice::buyingPrice, model::readWith<&sourceDoubleFromJson>);
        v("salePrice", &StoreinoPrice::salePrice, model::readWith<&sourceDoubleFromJson>);
        v("comparePrice", &StoreinoPrice::comparePrice, model::readWith<&sourceDoubleFromJson>);
    }

    [[nodiscard]] static StoreinoPrice fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoPrice&) const = default;
};

struct StoreinoQuantity final {
    static constexpr std::string_view typeName = "StoreinoQuantity";
    std::int64_t instock = 0;
    std::int64_t transporting = 0;
    std::optional<std::string> unit;
    std::int64_t increment = 1;
    std::int64_t default_ = 1;
    std::int64_t min = 1;
    std::int64_t max = 10000;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("instock", &StoreinoQuantity::instock, model::readWith<&sourceNumberFromJson>);
        v("transporting", &StoreinoQuantity::transporting, model::readWith<&sourceNumberFromJson>);
        v("unit", &StoreinoQuantity::unit, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("increment", &StoreinoQuantity::increment, model::readWith<&sourceNumberFromJson>);
        v("default", &StoreinoQuantity::default_, model::readWith<&sourceNumberFromJson>, model::textName("default_"));
        v("min", &StoreinoQuantity::min, model::readWith<&sourceNumberFromJson>);
        v("max", &StoreinoQuantity::max, model::readWith<&sourceNumberFromJson>);
    }

    [[nodiscard]] static StoreinoQuantity fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoQuantity&) const = default;
};

// A fresh 24-character id for every record read without one.
[[nodiscard]] std::string freshSourceId();

struct StoreinoImage final {
    static constexpr std::string_view typeName = "StoreinoImage";
    std::string src;
    std::optional<std::string> title;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::string id = freshSourceId();

    template <class V>
    static constexpr void fields(V& v)
    {
        v("src", &StoreinoImage::src, model::required);
        v("title", &StoreinoImage::title, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("width", &StoreinoImage::width, model::readWith<&sourceNumberFromJson>);
        v("height", &StoreinoImage::height, model::readWith<&sourceNumberFromJson>);
        v("_id", &StoreinoImage::id, model::readWith<&sourceIdFromJson>, model::textName("id"));
    }

    [[nodiscard]] static StoreinoImage fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoImage&) const = default;
};

struct StoreinoOptionValue final {
    static constexpr std::string_view typeName = "StoreinoOptionValue";
    std::optional<std::string> value1;
    std::string id = freshSourceId();

    template <class V>
    static constexpr void fields(V& v)
    {
        v("value1", &StoreinoOptionValue::value1);
        v("_id", &StoreinoOptionValue::id, model::readWith<&sourceIdFromJson>, model::textName("id"));
    }

    [[nodiscard]] static StoreinoOptionValue fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoOptionValue&) const = default;
};

struct StoreinoOption final {
    static constexpr std::string_view typeName = "StoreinoOption";
    std::string name;
    std::optional<std::string> style;  // "IMAGE", "COLOR" or another style
    List<StoreinoOptionValue> values;
    std::string id = freshSourceId();
    std::optional<std::string> key;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &StoreinoOption::name, model::required);
        v("style", &StoreinoOption::style);
        v("values", &StoreinoOption::values, model::readWith<&unusedKey<List<StoreinoOptionValue>>>);
        v("_id", &StoreinoOption::id, model::readWith<&sourceIdFromJson>, model::textName("id"));
        v("key", &StoreinoOption::key, model::readWith<&unusedKey<std::optional<std::string>>>);
    }

    [[nodiscard]] static StoreinoOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoOption&) const = default;
};

struct StoreinoVariantOption final {
    static constexpr std::string_view typeName = "StoreinoVariantOption";
    std::optional<std::string> option;
    std::optional<std::string> value;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("option", &StoreinoVariantOption::option);
        v("value", &StoreinoVariantOption::value);
    }

    [[nodiscard]] static StoreinoVariantOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoVariantOption&) const = default;
};

struct StoreinoVariantQuantity final {
    static constexpr std::string_view typeName = "StoreinoVariantQuantity";
    std::int64_t instock = 0;
    std::int64_t transporting = 0;
    std::int64_t pack = 1;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("instock", &StoreinoVariantQuantity::instock, model::readWith<&sourceNumberFromJson>);
        v("transporting", &StoreinoVariantQuantity::transporting, model::readWith<&sourceNumberFromJson>);
        v("pack", &StoreinoVariantQuantity::pack, model::readWith<&sourceNumberFromJson>);
    }

    [[nodiscard]] static StoreinoVariantQuantity fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoVariantQuantity&) const = default;
};

struct StoreinoVariant final {
    static constexpr std::string_view typeName = "StoreinoVariant";
    std::string name;
    std::optional<StoreinoVariantOption> option1;
    std::optional<StoreinoVariantOption> option2;
    std::optional<StoreinoVariantOption> option3;
    std::optional<StoreinoPrice> price;
    std::optional<StoreinoVariantQuantity> quantity;
    std::string imageId = freshSourceId();  // an image's id; a fresh one matches none
    bool unavailable = false;
    std::string id = freshSourceId();

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &StoreinoVariant::name, model::required);
        v("option1", &StoreinoVariant::option1, model::readWith<&unusedKey<std::optional<StoreinoVariantOption>>>);
        v("option2", &StoreinoVariant::option2, model::readWith<&unusedKey<std::optional<StoreinoVariantOption>>>);
        v("option3", &StoreinoVariant::option3, model::readWith<&unusedKey<std::optional<StoreinoVariantOption>>>);
        v("price", &StoreinoVariant::price);
        v("quantity", &StoreinoVariant::quantity);
        v("imageId", &StoreinoVariant::imageId, model::readWith<&sourceIdFromJson>);
        v("unavailable", &StoreinoVariant::unavailable, model::readWith<&sourceBoolFromJson>);
        v("_id", &StoreinoVariant::id, model::readWith<&sourceIdFromJson>, model::textName("id"));
    }

    [[nodiscard]] static StoreinoVariant fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoVariant&) const = default;
};

struct StoreinoSeo final {
    static constexpr std::string_view typeName = "StoreinoSeo";
    std::optional<std::string> title;
    std::optional<std::string> description;  // the short description
    List<std::string> keywords;
    bool hide = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("title", &StoreinoSeo::title);
        v("description", &StoreinoSeo::description);
        v("keywords", &StoreinoSeo::keywords, model::readWith<&unusedKey<List<std::string>>>);
        v("hide", &StoreinoSeo::hide, model::readWith<&sourceBoolFromJson>);
    }

    [[nodiscard]] static StoreinoSeo fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoSeo&) const = default;
};

struct StoreinoCollection final {
    static constexpr std::string_view typeName = "StoreinoCollection";
    std::string id = freshSourceId();
    std::string name;
    std::optional<std::string> slug;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("_id", &StoreinoCollection::id, model::readWith<&sourceIdFromJson>, model::textName("id"));
        v("name", &StoreinoCollection::name, model::required);
        v("slug", &StoreinoCollection::slug);
    }

    [[nodiscard]] static StoreinoCollection fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoCollection&) const = default;
};

struct StoreinoProduct final {
    static constexpr std::string_view typeName = "StoreinoProduct";
    std::string id = freshSourceId();
    std::string name;
    std::optional<std::string> slug;
    std::optional<std::string> description;  // the long description
    std::optional<std::string> sku;          // the source's "reference"
    std::optional<StoreinoPrice> price;
    std::optional<StoreinoQuantity> quantity;
    List<StoreinoImage> images;
    List<StoreinoOption> options;
    List<StoreinoVariant> variants;
    std::optional<StoreinoSeo> seo;
    std::optional<std::string> status;       // "PUBLISH" when published
    std::optional<std::string> type;
    std::optional<std::string> productType;  // "PHYSICAL", "DIGITAL"
    List<StoreinoCollection> collections;
    List<std::string> tags;
    std::optional<JsonMap> metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("_id", &StoreinoProduct::id, model::readWith<&sourceIdFromJson>, model::textName("id"));
        v("name", &StoreinoProduct::name, model::required);
        v("slug", &StoreinoProduct::slug);
        v("description", &StoreinoProduct::description);
        v("reference", &StoreinoProduct::sku, model::textName("sku"));
        v("price", &StoreinoProduct::price);
        v("quantity", &StoreinoProduct::quantity);
        v("images", &StoreinoProduct::images);
        v("options", &StoreinoProduct::options);
        v("variants", &StoreinoProduct::variants);
        v("seo", &StoreinoProduct::seo);
        v("status", &StoreinoProduct::status);
        v("type", &StoreinoProduct::type);
        v("productType", &StoreinoProduct::productType);
        v("collections", &StoreinoProduct::collections, model::readWith<&unusedKey<List<StoreinoCollection>>>);
        v("tags", &StoreinoProduct::tags, model::readWith<&unusedKey<List<std::string>>>);
        v("metadata", &StoreinoProduct::metadata, model::readWith<&unusedKey<std::optional<JsonMap>>>);
    }

    [[nodiscard]] static StoreinoProduct fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreinoProduct&) const = default;
};

}  // namespace selvo::ui::import
