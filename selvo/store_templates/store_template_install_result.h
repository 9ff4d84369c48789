#pragma once

#include "selvo/core/model/model.h"
#include "selvo/store_templates/store_template.h"

namespace selvo {

// The answer of installing a listing into a store: the listing, and the updated
// store as the server returns it (held as JSON, not read as a store).
struct StoreTemplateInstallResult final {
    static constexpr std::string_view typeName = "StoreTemplateInstallResult";

    StoreTemplate storeTemplate;
    JsonMap store;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("storeTemplate", &StoreTemplateInstallResult::storeTemplate, model::required);
        v("store", &StoreTemplateInstallResult::store, model::required);
    }

    [[nodiscard]] static StoreTemplateInstallResult fromJson(simdjson::dom::element element);
};

}  // namespace selvo
