#pragma once

// The rows a marketplace listing shares, whether a store template or a library
// component, in the order both give them. Each model keeps its own members and
// calls these from its `fields` visitor around the rows of its own.

#include "selvo/core/model/model.h"
#include "selvo/template_components/lenient_read.h"
#include "selvo/template_components/template_component_policy.h"

#include <string>
#include <string_view>

// The members of a listing's texts, pictures, price and licence, in the order
// of the rows below: as a read record and a create body declare them
// (SELVO_LISTING_TEXT_MEMBERS), and as an update does, every one optional
// (SELVO_LISTING_TEXT_CHANGES). Written once, so the listings cannot drift.
#define SELVO_LISTING_TEXT_MEMBERS        \
    std::optional<std::string> subtitle;  \
    std::optional<std::string> body;      \
    std::optional<std::string> category;  \
    List<std::string> tags;               \
    std::optional<std::string> imageUrl;  \
    List<std::string> screenshots;        \
    std::optional<std::string> demoUrl;   \
    Number price = 0;                     \
    std::optional<Number> discount;       \
    std::optional<std::string> license;

#define SELVO_LISTING_TEXT_CHANGES                  \
    std::optional<std::string> subtitle;            \
    std::optional<std::string> body;                \
    std::optional<std::string> category;            \
    std::optional<List<std::string>> tags;          \
    std::optional<std::string> imageUrl;            \
    std::optional<List<std::string>> screenshots;   \
    std::optional<std::string> demoUrl;             \
    std::optional<Number> price;                    \
    std::optional<Number> discount;                 \
    std::optional<std::string> license;

// A read record's visibility, lineage (the listing it derives from), version
// and dates, in the order of tailFields; createdAt is the time of reading when
// absent or unreadable.
#define SELVO_LISTING_RECORD_TAIL                                       \
    TemplateComponentPolicy policy = TemplateComponentPolicy::private_; \
    std::optional<std::string> parentId;                                \
    std::int64_t version = 1;                                           \
    DateTime createdAt = DateTime::nowLocal();                          \
    std::optional<DateTime> updatedAt;                                  \
    std::optional<DateTime> deletedAt;

namespace selvo::listing {

// A read record's identity, owner and author, title, then its texts, pictures,
// price and licence; camel-case keys first, snake-case when absent or null.
template <class T, class V>
constexpr void headFields(V& v)
{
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
}

// A read record's visibility, lineage, version and dates (created: the time of
// reading when absent or unreadable).
template <class T, class V>
constexpr void tailFields(V& v)
{
    v("policy", &T::policy, model::readWith<&templateComponentPolicyFromJson>);
    v("parentId", &T::parentId, model::altKey("parent_id"));
    v("version", &T::version);
    v("createdAt", &T::createdAt, model::altKey("created_at"), model::readWith<&lenient::dateOrNow>);
    v("updatedAt", &T::updatedAt, model::altKey("updated_at"), model::readWith<&lenient::date>);
    v("deletedAt", &T::deletedAt, model::altKey("deleted_at"), model::readWith<&lenient::date>);
}

// A body's texts, pictures, price and licence (create and update), plain keys.
template <class T, class V>
constexpr void textFields(V& v)
{
    v("subtitle", &T::subtitle);
    v("body", &T::body);
    v("category", &T::category);
    v("tags", &T::tags);
    v("imageUrl", &T::imageUrl);
    v("screenshots", &T::screenshots);
    v("demoUrl", &T::demoUrl);
    v("price", &T::price);
    v("discount", &T::discount);
    v("license", &T::license);
}

// The text form of a listing with no value equality: "StoreTemplate(id: t1)".
[[nodiscard]] inline std::string identityText(std::string_view typeName, const std::string& id)
{
    std::string out(typeName);
    out += "(id: ";
    out += id;
    out += ')';
    return out;
}

}  // namespace selvo::listing
