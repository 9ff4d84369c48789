#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/lenient_read.h"
#include "selvo/template_components/template_component_policy.h"

namespace selvo {

// A storefront template as a marketplace listing: the template document (`schema`
// and `data`) with the listing's texts, images, price, licence and visibility.
//
// A plain record read leniently: camel-case keys first, snake-case keys when
// those are absent or null; lists, objects and dates that cannot be read give
// their defaults. Written with camel-case keys only. It has no value equality:
// an instance equals only itself, and its hash is that of its identity. A record
// that holds one shares it in a Box, so that copies of the holder compare equal.
struct StoreTemplate final {
    static constexpr std::string_view typeName = "StoreTemplate";

    std::string id;
    std::string storeId;  // the store that owns the listing
    std::string userId;  // the author
    std::string title;
    std::optional<std::string> subtitle;
    std::optional<std::string> body;
    std::optional<std::string> category;
    List<std::string> tags;
    std::optional<std::string> imageUrl;
    List<std::string> screenshots;
    std::optional<std::string> demoUrl;
    Number price = 0;
    std::optional<Number> discount;
    std::optional<std::string> license;
    JsonMap schema;
    JsonMap data;
    TemplateComponentPolicy policy = TemplateComponentPolicy::private_;
    std::optional<std::string> parentId;  // the listing this one derives from
    std::int64_t version = 1;
    DateTime createdAt = DateTime::nowLocal();  // the time of reading when absent or unreadable
    std::optional<DateTime> updatedAt;
    std::optional<DateTime> deletedAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreTemplate;
        v("id", &T::id, model::required);
        v("storeId", &T::storeId, model::required, model::altKey("store_id"));
        v("userId", &T::userId, model::required, model::altKey("user_id"));
        v("title", &T::title, model::required);
        v("subtitle", &T::subtitle);
        v("body", &T::body);
        v("category", &T::category);
        v("tags", &T::tags, model::readWith<&lenient::textList>);
        v("imageUrl", &T::imageUrl, model::altKey("image_url"));
        v("screenshots", &T::screenshots, model::readWith<&lenient::textList>);
        v("demoUrl", &T::demoUrl, model::altKey("demo_url"));
        v("price", &T::price);
        v("discount", &T::discount);
        v("license", &T::license);
        v("schema", &T::schema, model::readWith<&lenient::object>);
        v("data", &T::data, model::readWith<&lenient::object>);
        v("policy", &T::policy, model::readWith<&templateComponentPolicyFromJson>);
        v("parentId", &T::parentId, model::altKey("parent_id"));
        v("version", &T::version);
        v("createdAt", &T::createdAt, model::altKey("created_at"), model::readWith<&lenient::dateOrNow>);
        v("updatedAt", &T::updatedAt, model::altKey("updated_at"), model::readWith<&lenient::date>);
        v("deletedAt", &T::deletedAt, model::altKey("deleted_at"), model::readWith<&lenient::date>);
    }

    [[nodiscard]] static StoreTemplate fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    // "StoreTemplate(id: t1)".
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    friend bool operator==(const StoreTemplate& a, const StoreTemplate& b) { return &a == &b; }
};

}  // namespace selvo
