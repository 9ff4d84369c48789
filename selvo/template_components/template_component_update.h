#pragma once

#include "selvo/core/model/model.h"
#include "selvo/template_components/listing_fields.h"
#include "selvo/template_components/template_component_policy.h"

#include <vector>

namespace selvo {

// A change to a library component. A null field is left unchanged; a key named in
// setToNull is cleared. Send it through toUpdateJson (selvo/core/model/update_body.h).
struct TemplateComponentUpdate final {
    static constexpr std::string_view typeName = "TemplateComponentUpdate";

    std::optional<std::string> title;
    SELVO_LISTING_TEXT_CHANGES
    std::optional<std::string> code;
    std::optional<JsonMap> propsSchema;
    std::optional<JsonMap> slotsSchema;
    std::optional<JsonMap> propsDefault;
    std::optional<JsonMap> slotsDefault;
    std::optional<JsonMap> slotsLayout;
    std::optional<TemplateComponentPolicy> policy;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = TemplateComponentUpdate;
        v("title", &T::title);
        listing::textFields<T>(v);
        v("code", &T::code);
        v("propsSchema", &T::propsSchema);
        v("slotsSchema", &T::slotsSchema);
        v("propsDefault", &T::propsDefault);
        v("slotsDefault", &T::slotsDefault);
        v("slotsLayout", &T::slotsLayout);
        v("policy", &T::policy);
        v("setToNull", &T::setToNull, model::notWritten);
    }

    // Every field, nulls included, in field order (setToNull is not a key).
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
