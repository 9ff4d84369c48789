#pragma once

#include "selvo/core/model/model.h"
#include "selvo_deroruda/src/tools/import/models/unused_keys.h"

namespace selvo::ui::import {

// A Lightfunnels product as the importer action hands it over, under the
// platform's own keys (the field names are the keys). Everything is kept so
// the product travels whole; the import reads only a few fields, and only
// those are strict (unused_keys.h).

struct LightfunnelsProductOption final {
    static constexpr std::string_view typeName = "LightfunnelsProductOption";
    std::string id;
    std::string type;
    std::string label;
    List<std::string> options;
    List<Json> options_types;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsProductOption::id, model::readWith<&unusedKey<std::string>>);
        v("type", &LightfunnelsProductOption::type);
        v("label", &LightfunnelsProductOption::label, model::required);
        v("options", &LightfunnelsProductOption::options);
        v("options_types", &LightfunnelsProductOption::options_types);
    }

    [[nodiscard]] static LightfunnelsProductOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsProductOption&) const = default;
};

struct LightfunnelsVariantOption final {
    static constexpr std::string_view typeName = "LightfunnelsVariantOption";
    std::string id;
    std::string label;
    std::string value;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsVariantOption::id, model::required);
        v("label", &LightfunnelsVariantOption::label, model::required);
        v("value", &LightfunnelsVariantOption::value, model::required);
    }

    [[nodiscard]] static LightfunnelsVariantOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsVariantOption&) const = default;
};

struct LightfunnelsVariant final {
    static constexpr std::string_view typeName = "LightfunnelsVariant";
    std::string product_title;
    std::int64_t id = 0;
    std::string uid;
    Number price;
    std::optional<Number> compare_at_price;
    std::string image;
    List<LightfunnelsVariantOption> options;
    std::string sku;
    std::int64_t product_id = 0;
    std::string product_uid;
    std::optional<std::string> file_id;
    std::optional<std::string> file_uid;
    std::optional<std::string> image_uid;
    std::string title;
    std::string product_type;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("product_title", &LightfunnelsVariant::product_title, model::readWith<&unusedKey<std::string>>);
        v("id", &LightfunnelsVariant::id, model::readWith<&unusedKey<std::int64_t>>);
        v("uid", &LightfunnelsVariant::uid, model::readWith<&unusedKey<std::string>>);
        v("price", &LightfunnelsVariant::price, model::readWith<&unusedKey<Number>>);
        v("compare_at_price", &LightfunnelsVariant::compare_at_price, model::readWith<&unusedKey<std::optional<Number>>>);
        v("image", &LightfunnelsVariant::image, model::readWith<&unusedKey<std::string>>);
        v("options", &LightfunnelsVariant::options, model::readWith<&unusedKey<List<LightfunnelsVariantOption>>>);
        v("sku", &LightfunnelsVariant::sku, model::readWith<&unusedKey<std::string>>);
        v("product_id", &LightfunnelsVariant::product_id, model::readWith<&unusedKey<std::int64_t>>);
        v("product_uid", &LightfunnelsVariant::product_uid, model::readWith<&unusedKey<std::string>>);
        v("file_id", &LightfunnelsVariant::file_id, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("file_uid", &LightfunnelsVariant::file_uid, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("image_uid", &LightfunnelsVariant::image_uid, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("title", &LightfunnelsVariant::title, model::readWith<&unusedKey<std::string>>);
        v("product_type", &LightfunnelsVariant::product_type, model::readWith<&unusedKey<std::string>>);
    }

    [[nodiscard]] static LightfunnelsVariant fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsVariant&) const = default;
};

struct LightfunnelsPriceBundle final {
    static constexpr std::string_view typeName = "LightfunnelsPriceBundle";
    std::int64_t product_id = 0;
    std::string id;
    std::int64_t quantity = 0;
    Number value;
    std::string type;
    std::optional<std::string> sticker_text;
    std::optional<std::string> offer_text;
    std::string label;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("product_id", &LightfunnelsPriceBundle::product_id, model::readWith<&unusedKey<std::int64_t>>);
        v("id", &LightfunnelsPriceBundle::id, model::readWith<&unusedKey<std::string>>);
        v("quantity", &LightfunnelsPriceBundle::quantity, model::required);
        v("value", &LightfunnelsPriceBundle::value, model::required);
        v("type", &LightfunnelsPriceBundle::type, model::required);
        v("sticker_text", &LightfunnelsPriceBundle::sticker_text, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("offer_text", &LightfunnelsPriceBundle::offer_text, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("label", &LightfunnelsPriceBundle::label, model::required);
    }

    [[nodiscard]] static LightfunnelsPriceBundle fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsPriceBundle&) const = default;
};

struct LightfunnelsOrderBump final {
    static constexpr std::string_view typeName = "LightfunnelsOrderBump";
    std::string id;
    std::string sku;
    Number price;
    std::string title;
    bool enabled = false;
    std::optional<std::string> file_uid;
    std::optional<std::string> image_uid;
    std::string description;
    Number compare_at_price;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsOrderBump::id, model::required);
        v("sku", &LightfunnelsOrderBump::sku);
        v("price", &LightfunnelsOrderBump::price);
        v("title", &LightfunnelsOrderBump::title);
        v("enabled", &LightfunnelsOrderBump::enabled);
        v("file_uid", &LightfunnelsOrderBump::file_uid);
        v("image_uid", &LightfunnelsOrderBump::image_uid);
        v("description", &LightfunnelsOrderBump::description);
        v("compare_at_price", &LightfunnelsOrderBump::compare_at_price);
    }

    [[nodiscard]] static LightfunnelsOrderBump fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsOrderBump&) const = default;
};

struct LightfunnelsCountdown final {
    static constexpr std::string_view typeName = "LightfunnelsCountdown";
    std::optional<std::string> id;
    std::optional<std::string> type;
    std::optional<std::string> text;
    std::optional<std::string> end_date;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsCountdown::id);
        v("type", &LightfunnelsCountdown::type);
        v("text", &LightfunnelsCountdown::text);
        v("end_date", &LightfunnelsCountdown::end_date);
    }

    [[nodiscard]] static LightfunnelsCountdown fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsCountdown&) const = default;
};

struct LightfunnelsReview final {
    static constexpr std::string_view typeName = "LightfunnelsReview";
    std::string uid;
    std::int64_t id = 0;
    std::string name;
    std::string rate;
    std::string avatar;
    std::string content;
    std::string date;
    std::string raw_date;
    List<std::string> images;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("uid", &LightfunnelsReview::uid, model::required);
        v("id", &LightfunnelsReview::id, model::required);
        v("name", &LightfunnelsReview::name, model::required);
        v("rate", &LightfunnelsReview::rate, model::required);
        v("avatar", &LightfunnelsReview::avatar, model::required);
        v("content", &LightfunnelsReview::content, model::required);
        v("date", &LightfunnelsReview::date, model::required);
        v("raw_date", &LightfunnelsReview::raw_date, model::required);
        v("images", &LightfunnelsReview::images);
    }

    [[nodiscard]] static LightfunnelsReview fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsReview&) const = default;
};

struct LightfunnelsImage final {
    static constexpr std::string_view typeName = "LightfunnelsImage";
    std::int64_t id = 0;
    std::string uid;
    std::string path;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsImage::id, model::required);
        v("uid", &LightfunnelsImage::uid, model::required);
        v("path", &LightfunnelsImage::path, model::required);
    }

    [[nodiscard]] static LightfunnelsImage fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsImage&) const = default;
};

struct LightfunnelsFeature final {
    static constexpr std::string_view typeName = "LightfunnelsFeature";
    std::string id;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> image;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsFeature::id, model::required);
        v("title", &LightfunnelsFeature::title);
        v("description", &LightfunnelsFeature::description);
        v("image", &LightfunnelsFeature::image);
    }

    [[nodiscard]] static LightfunnelsFeature fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsFeature&) const = default;
};

struct LightfunnelsTestimonial final {
    static constexpr std::string_view typeName = "LightfunnelsTestimonial";
    std::string id;
    std::optional<std::string> image;
    std::optional<std::string> name;
    std::optional<std::string> position;
    std::optional<std::string> comment;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsTestimonial::id, model::required);
        v("image", &LightfunnelsTestimonial::image);
        v("name", &LightfunnelsTestimonial::name);
        v("position", &LightfunnelsTestimonial::position);
        v("comment", &LightfunnelsTestimonial::comment);
    }

    [[nodiscard]] static LightfunnelsTestimonial fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsTestimonial&) const = default;
};

struct LightfunnelsCustomOptionValue final {
    static constexpr std::string_view typeName = "LightfunnelsCustomOptionValue";
    std::string id;
    std::string name;
    Number price;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsCustomOptionValue::id, model::required);
        v("name", &LightfunnelsCustomOptionValue::name, model::required);
        v("price", &LightfunnelsCustomOptionValue::price);
    }

    [[nodiscard]] static LightfunnelsCustomOptionValue fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsCustomOptionValue&) const = default;
};

struct LightfunnelsCustomOption final {
    static constexpr std::string_view typeName = "LightfunnelsCustomOption";
    std::string id;
    std::string name;
    std::string type;
    bool required = false;
    List<LightfunnelsCustomOptionValue> values;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsCustomOption::id, model::required);
        v("name", &LightfunnelsCustomOption::name, model::required);
        v("type", &LightfunnelsCustomOption::type, model::required);
        v("required", &LightfunnelsCustomOption::required);
        v("values", &LightfunnelsCustomOption::values);
    }

    [[nodiscard]] static LightfunnelsCustomOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsCustomOption&) const = default;
};

struct LightfunnelsFaq final {
    static constexpr std::string_view typeName = "LightfunnelsFaq";
    std::string id;
    std::string answer;
    std::string question;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsFaq::id, model::required);
        v("answer", &LightfunnelsFaq::answer, model::required);
        v("question", &LightfunnelsFaq::question, model::required);
    }

    [[nodiscard]] static LightfunnelsFaq fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsFaq&) const = default;
};

struct LightfunnelsProduct final {
    static constexpr std::string_view typeName = "LightfunnelsProduct";
    std::int64_t id = 0;
    std::string uid;
    std::string title;
    std::string slug;
    std::optional<std::string> notice_text;
    std::string description;
    std::optional<std::string> seo_description;
    List<LightfunnelsProductOption> options;
    std::optional<std::int64_t> default_variant_id;
    std::string sku;
    Number price;
    std::optional<Number> compare_at_price;
    std::optional<LightfunnelsOrderBump> order_bump;
    List<LightfunnelsFaq> faq;
    List<std::string> tags;
    std::optional<LightfunnelsCountdown> countdown;
    std::optional<std::string> shipping_group_id;
    std::optional<std::string> custom_funnel_uid;
    List<LightfunnelsCustomOption> custom_options;
    bool enable_custom_options = false;
    List<LightfunnelsTestimonial> testimonials;
    List<LightfunnelsFeature> features;
    std::string product_type;
    List<std::int64_t> variants_ids;
    List<LightfunnelsVariant> variants;
    List<std::string> images;
    List<LightfunnelsImage> imagesList;
    std::optional<std::string> thumbnail;
    List<LightfunnelsPriceBundle> price_bundles;
    std::optional<std::string> price_bundle_id;
    std::string review_score = "0";
    std::string review_count = "0";
    List<LightfunnelsReview> reviews;
    List<Json> shipping;
    List<Json> crossSell;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &LightfunnelsProduct::id, model::required);
        v("uid", &LightfunnelsProduct::uid, model::readWith<&unusedKey<std::string>>);
        v("title", &LightfunnelsProduct::title, model::required);
        v("slug", &LightfunnelsProduct::slug, model::readWith<&unusedKey<std::string>>);
        v("notice_text", &LightfunnelsProduct::notice_text, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("description", &LightfunnelsProduct::description, model::required);
        v("seo_description", &LightfunnelsProduct::seo_description);
        v("options", &LightfunnelsProduct::options);
        v("default_variant_id", &LightfunnelsProduct::default_variant_id, model::readWith<&unusedKey<std::optional<std::int64_t>>>);
        v("sku", &LightfunnelsProduct::sku);
        v("price", &LightfunnelsProduct::price, model::required);
        v("compare_at_price", &LightfunnelsProduct::compare_at_price);
        v("order_bump", &LightfunnelsProduct::order_bump, model::readWith<&unusedKey<std::optional<LightfunnelsOrderBump>>>);
        v("faq", &LightfunnelsProduct::faq, model::readWith<&unusedKey<List<LightfunnelsFaq>>>);
        v("tags", &LightfunnelsProduct::tags, model::readWith<&unusedKey<List<std::string>>>);
        v("countdown", &LightfunnelsProduct::countdown, model::readWith<&unusedKey<std::optional<LightfunnelsCountdown>>>);
        v("shipping_group_id", &LightfunnelsProduct::shipping_group_id, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("custom_funnel_uid", &LightfunnelsProduct::custom_funnel_uid, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("custom_options", &LightfunnelsProduct::custom_options, model::readWith<&unusedKey<List<LightfunnelsCustomOption>>>);
        v("enable_custom_options", &LightfunnelsProduct::enable_custom_options, model::readWith<&unusedKey<bool>>);
        v("testimonials", &LightfunnelsProduct::testimonials, model::readWith<&unusedKey<List<LightfunnelsTestimonial>>>);
        v("features", &LightfunnelsProduct::features, model::readWith<&unusedKey<List<LightfunnelsFeature>>>);
        v("product_type", &LightfunnelsProduct::product_type, model::readWith<&unusedKey<std::string>>);
        v("variants_ids", &LightfunnelsProduct::variants_ids, model::readWith<&unusedKey<List<std::int64_t>>>);
        v("variants", &LightfunnelsProduct::variants);
        v("images", &LightfunnelsProduct::images);
        v("imagesList", &LightfunnelsProduct::imagesList, model::readWith<&unusedKey<List<LightfunnelsImage>>>);
        v("thumbnail", &LightfunnelsProduct::thumbnail);
        v("price_bundles", &LightfunnelsProduct::price_bundles);
        v("price_bundle_id", &LightfunnelsProduct::price_bundle_id, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("review_score", &LightfunnelsProduct::review_score, model::readWith<&unusedTextOrZero>);
        v("review_count", &LightfunnelsProduct::review_count, model::readWith<&unusedTextOrZero>);
        v("reviews", &LightfunnelsProduct::reviews, model::readWith<&unusedKey<List<LightfunnelsReview>>>);
        v("shipping", &LightfunnelsProduct::shipping, model::readWith<&unusedKey<List<Json>>>);
        v("crossSell", &LightfunnelsProduct::crossSell, model::readWith<&unusedKey<List<Json>>>);
    }

    [[nodiscard]] static LightfunnelsProduct fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LightfunnelsProduct&) const = default;
};

}  // namespace selvo::ui::import
