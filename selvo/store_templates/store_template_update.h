#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/listing_fields.h"
#include "selvo/template_components/template_component_policy.h"

#include <vector>

namespace selvo {

// A change to a listing. A null field is left unchanged; a key named in setToNull
// is cleared. The policy is always sent. Send it through toUpdateJson
// (selvo/core/model/update_body.h).
struct StoreTemplateUpdate final {
    static constexpr std::string_view typeName = "StoreTemplateUpdate";

    std::optional<std::string> title;
    SELVO_LISTING_TEXT_CHANGES
    std::optional<JsonMap> schema;
    std::optional<JsonMap> data;
    TemplateComponentPolicy policy = TemplateComponentPolicy::private_;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreTemplateUpdate;
        v("title", &T::title);
        listing::textFields<T>(v);
        v("schema", &T::schema);
        v("data", &T::data);
        v("policy", &T::policy);
        v("setToNull", &T::setToNull, model::notWritten);
    }

    // Every field, nulls included, in field order (setToNull is not a key).
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
