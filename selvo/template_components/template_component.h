#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/lenient_read.h"
#include "selvo/template_components/listing_fields.h"
#include "selvo/template_components/template_component_policy.h"

namespace selvo {

// A reusable storefront component of the component library: a marketplace
// listing around the component's source code and the schemas and defaults of
// its properties and slots.
//
// A plain record read leniently: camel-case keys first, snake-case keys when
// those are absent or null; lists, objects and dates that cannot be read give
// their defaults. Written with camel-case keys only. It has no value equality:
// an instance equals only itself, and its hash is that of its identity.
struct TemplateComponent final {
    static constexpr std::string_view typeName = "TemplateComponent";

    std::string id;
    std::string storeId;
    std::string userId;  // the author
    std::string title;
    SELVO_LISTING_TEXT_MEMBERS
    std::string code;
    JsonMap propsSchema;
    std::optional<JsonMap> slotsSchema;
    JsonMap propsDefault;
    std::optional<JsonMap> slotsDefault;
    std::optional<JsonMap> slotsLayout;
    SELVO_LISTING_RECORD_TAIL

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = TemplateComponent;
        listing::headFields<T>(v);
        v("code", &T::code);
        v("propsSchema", &T::propsSchema, model::altKey("props_schema"), model::readWith<&lenient::object>);
        v("slotsSchema", &T::slotsSchema, model::altKey("slots_schema"), model::readWith<&lenient::optionalObject>);
        v("propsDefault", &T::propsDefault, model::altKey("props_default"), model::readWith<&lenient::object>);
        v("slotsDefault", &T::slotsDefault, model::altKey("slots_default"), model::readWith<&lenient::optionalObject>);
        v("slotsLayout", &T::slotsLayout, model::altKey("slots_layout"), model::readWith<&lenient::optionalObject>);
        listing::tailFields<T>(v);
    }

    [[nodiscard]] static TemplateComponent fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    // "TemplateComponent(id: c1)".
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    friend bool operator==(const TemplateComponent& a, const TemplateComponent& b) { return &a == &b; }
};

}  // namespace selvo
