#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/lenient_read.h"
#include "selvo/template_components/listing_fields.h"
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
    SELVO_LISTING_TEXT_MEMBERS
    JsonMap schema;
    JsonMap data;
    SELVO_LISTING_RECORD_TAIL

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreTemplate;
        listing::headFields<T>(v);
        v("schema", &T::schema, model::readWith<&lenient::object>);
        v("data", &T::data, model::readWith<&lenient::object>);
        listing::tailFields<T>(v);
    }

    [[nodiscard]] static StoreTemplate fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    // "StoreTemplate(id: t1)".
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    friend bool operator==(const StoreTemplate& a, const StoreTemplate& b) { return &a == &b; }
};

}  // namespace selvo
