#pragma once

#include "selvo/core/model/model.h"
#include "selvo/products/custom_fields_integration_data.h"
#include "selvo/products/google_sheets_data.h"
#include "selvo/products/meta_pixel_data.h"
#include "selvo/products/payment_method_data.h"
#include "selvo/products/tiktok_pixel_data.h"

namespace selvo {

// A product's own settings on top of the store's integrations; a null member means
// the product has none of its own for that integration.
struct IntegrationsData final {
    static constexpr std::string_view typeName = "IntegrationsData";

    std::optional<MetaPixelData> metaPixelData;
    std::optional<TiktokPixelData> tiktokPixelData;
    std::optional<GoogleSheetsData> googleSheetsData;
    std::optional<PaymentMethodData> paymentMethodData;
    std::optional<CustomFieldsIntegrationData> customFieldsData;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("metaPixelData", &IntegrationsData::metaPixelData);
        v("tiktokPixelData", &IntegrationsData::tiktokPixelData);
        v("googleSheetsData", &IntegrationsData::googleSheetsData);
        v("paymentMethodData", &IntegrationsData::paymentMethodData);
        v("customFieldsData", &IntegrationsData::customFieldsData);
    }

    [[nodiscard]] static IntegrationsData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const IntegrationsData&) const = default;
    template <class F>
    [[nodiscard]] IntegrationsData copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
