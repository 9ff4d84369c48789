#pragma once

#include "selvo/core/model/date_time.h"
#include "selvo/core/model/model.h"
#include "selvo_deroruda/src/tools/import/models/storeino_product.h"
#include "selvo_deroruda/src/tools/import/models/unused_keys.h"

namespace selvo::ui::import {

// A review mark: reals truncate, texts are parsed, anything else is 5.
[[nodiscard]] std::int64_t foorwebReviewFromJson(simdjson::dom::element element);
// {_seconds, _nanoseconds} as a local date-time (milliseconds rounded half away from zero).
[[nodiscard]] DateTime foorwebTimestampFromJson(simdjson::dom::element element);
// The same for the product's own time stamp, which the import never uses: none
// when it does not read.
[[nodiscard]] std::optional<DateTime> foorwebUnusedTimestamp(simdjson::dom::element element);

// A Foorweb shop's catalogue entry, with Foorweb's own field names.
struct FoorwebProductColorOption final {
    static constexpr std::string_view typeName = "FoorwebProductColorOption";
    std::string option;
    std::optional<std::string> color;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("option", &FoorwebProductColorOption::option, model::required);
        v("color", &FoorwebProductColorOption::color);
    }

    [[nodiscard]] static FoorwebProductColorOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FoorwebProductColorOption&) const = default;
};

struct FoorwebProductOption final {
    static constexpr std::string_view typeName = "FoorwebProductOption";
    std::string title;
    std::string color = "0";
    List<FoorwebProductColorOption> colorOption;
    std::optional<std::string> color1, color2, color3, color4;
    std::optional<std::string> option1, option2, option3, option4;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("title", &FoorwebProductOption::title, model::required);
        v("color", &FoorwebProductOption::color, model::readWith<&unusedTextOrZero>);
        v("colorOption", &FoorwebProductOption::colorOption);
        v("color1", &FoorwebProductOption::color1, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("color2", &FoorwebProductOption::color2, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("color3", &FoorwebProductOption::color3, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("color4", &FoorwebProductOption::color4, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("option1", &FoorwebProductOption::option1, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("option2", &FoorwebProductOption::option2, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("option3", &FoorwebProductOption::option3, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("option4", &FoorwebProductOption::option4, model::readWith<&unusedKey<std::optional<std::string>>>);
    }

    [[nodiscard]] static FoorwebProductOption fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FoorwebProductOption&) const = default;
};

struct FoorwebProductOffer final {
    static constexpr std::string_view typeName = "FoorwebProductOffer";
    std::string title;
    Json price;  // as sent: a number or a text
    Json qty;
    bool deleveryoffre = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("title", &FoorwebProductOffer::title, model::required);
        v("price", &FoorwebProductOffer::price);
        v("qty", &FoorwebProductOffer::qty);
        v("deleveryoffre", &FoorwebProductOffer::deleveryoffre, model::readWith<&unusedKey<bool>>);
    }

    [[nodiscard]] static FoorwebProductOffer fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FoorwebProductOffer&) const = default;
};

struct FoorwebProduct final {
    static constexpr std::string_view typeName = "FoorwebProduct";
    std::string id = freshSourceId();
    std::string name;
    std::string sku;
    std::string price;  // as text
    std::optional<std::string> oldPrice;
    std::string image;
    List<std::string> gallery;
    std::optional<std::string> short_;
    std::optional<std::string> textEditor;  // HTML
    std::optional<std::string> comment;
    std::optional<std::string> url;
    std::optional<std::string> category_id;
    List<FoorwebProductOption> options;
    List<FoorwebProductOffer> offers;
    std::int64_t numbreOrders = 0;
    std::int64_t visits = 0;
    std::int64_t review = 5;
    std::string show = "0";
    bool delevery = true;
    std::optional<std::string> user;
    std::optional<List<std::string>> galleryDz;
    std::optional<List<std::string>> galleryServerDz;
    std::optional<DateTime> timeStamp;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &FoorwebProduct::id, model::readWith<&sourceIdFromJson>);
        v("name", &FoorwebProduct::name, model::required);
        v("sku", &FoorwebProduct::sku, model::required);
        v("price", &FoorwebProduct::price, model::required);
        v("oldPrice", &FoorwebProduct::oldPrice);
        v("image", &FoorwebProduct::image, model::required);
        v("gallery", &FoorwebProduct::gallery, model::required);
        v("short", &FoorwebProduct::short_);
        v("textEditor", &FoorwebProduct::textEditor);
        v("comment", &FoorwebProduct::comment, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("url", &FoorwebProduct::url, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("category_id", &FoorwebProduct::category_id, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("options", &FoorwebProduct::options);
        v("offers", &FoorwebProduct::offers);
        v("numbreOrders", &FoorwebProduct::numbreOrders, model::readWith<&sourceNumberFromJson>);
        v("visits", &FoorwebProduct::visits, model::readWith<&sourceNumberFromJson>);
        v("review", &FoorwebProduct::review, model::readWith<&foorwebReviewFromJson>);
        v("show", &FoorwebProduct::show, model::readWith<&unusedTextOrZero>);
        v("delevery", &FoorwebProduct::delevery, model::readWith<&sourceBoolFromJson>);
        v("user", &FoorwebProduct::user, model::readWith<&unusedKey<std::optional<std::string>>>);
        v("galleryDz", &FoorwebProduct::galleryDz, model::readWith<&unusedKey<std::optional<List<std::string>>>>);
        v("galleryServerDz", &FoorwebProduct::galleryServerDz, model::readWith<&unusedKey<std::optional<List<std::string>>>>);
        v("timeStamp", &FoorwebProduct::timeStamp, model::readWith<&foorwebUnusedTimestamp>);
    }

    [[nodiscard]] static FoorwebProduct fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FoorwebProduct&) const = default;
};

}  // namespace selvo::ui::import
