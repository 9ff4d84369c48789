#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/ai_integration.h"
#include "selvo/integrations/clarity_integration.h"
#include "selvo/integrations/custom_fields_integration.h"
#include "selvo/integrations/dispatcher_integration.h"
#include "selvo/integrations/ecomanager_delivery_integration.h"
#include "selvo/integrations/ecotrack_delivery_integration.h"
#include "selvo/integrations/google_analytics_integration.h"
#include "selvo/integrations/google_sheets_integration.h"
#include "selvo/integrations/google_tags_integration.h"
#include "selvo/integrations/maystro_delivery_integration.h"
#include "selvo/integrations/mdm_express_delivery_integration.h"
#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/integrations/noest_delivery_integration.h"
#include "selvo/integrations/orderdz_delivery_integration.h"
#include "selvo/integrations/payment_integration.h"
#include "selvo/integrations/procolis_delivery_integration.h"
#include "selvo/integrations/security_integration.h"
#include "selvo/integrations/tiktok_pixel_integration.h"
#include "selvo/integrations/webhooks_integration.h"
#include "selvo/integrations/yalidine_delivery_integration.h"
#include "selvo/integrations/zimou_express_delivery_integration.h"
#include "selvo/integrations/zrexpress_delivery_integration.h"

namespace selvo {

// Every outside service a store can be connected to, one member each; a null member
// is not connected. Integration screens copy the record with one member replaced and
// send the whole copy in a store update. metadata, sms and telegram are free-form and
// carried unchanged.
struct StoreIntegrations final {
    static constexpr std::string_view typeName = "StoreIntegrations";

    JsonMap metadata;
    std::optional<MetaPixelIntegration> metaPixel;
    std::optional<TiktokPixelIntegration> tiktokPixel;
    std::optional<GoogleAnalyticsIntegration> googleAnalytics;
    std::optional<GoogleTagsIntegration> googleTags;
    std::optional<ClarityIntegration> clarity;
    std::optional<AiIntegration> ai;
    std::optional<YalidineDeliveryIntegration> yalidine;
    std::optional<EcotrackDeliveryIntegration> ecotrack;
    std::optional<EcomanagerDeliveryIntegration> ecomanager;
    std::optional<ProcolisDeliveryIntegration> procolis;
    std::optional<NoestDeliveryIntegration> noest;
    std::optional<OrderdzDeliveryIntegration> orderdz;
    std::optional<ZimouExpressDeliveryIntegration> zimou;
    std::optional<ZrexpressDeliveryIntegration> zrexpress;
    std::optional<MdmExpressDeliveryIntegration> mdmExpress;
    std::optional<MaystroDeliveryIntegration> maystroDelivery;
    std::optional<GoogleSheetsIntegration> googleSheet;
    std::optional<WebhooksIntegration> webhooks;
    std::optional<SecurityIntegration> security;
    std::optional<CustomFieldsIntegration> customFields;
    std::optional<PaymentIntegration> payment;
    std::optional<DispatcherIntegration> dispatcher;
    JsonMap sms;
    JsonMap telegram;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreIntegrations;
        v("metadata", &T::metadata);
        v("metaPixel", &T::metaPixel);
        v("tiktokPixel", &T::tiktokPixel);
        v("googleAnalytics", &T::googleAnalytics);
        v("googleTags", &T::googleTags);
        v("clarity", &T::clarity);
        v("ai", &T::ai);
        v("yalidine", &T::yalidine);
        v("ecotrack", &T::ecotrack);
        v("ecomanager", &T::ecomanager);
        v("procolis", &T::procolis);
        v("noest", &T::noest);
        v("orderdz", &T::orderdz);
        v("zimou", &T::zimou);
        v("zrexpress", &T::zrexpress);
        v("mdmExpress", &T::mdmExpress);
        v("maystroDelivery", &T::maystroDelivery);
        v("googleSheet", &T::googleSheet);
        v("webhooks", &T::webhooks);
        v("security", &T::security);
        v("customFields", &T::customFields);
        v("payment", &T::payment);
        v("dispatcher", &T::dispatcher);
        v("sms", &T::sms);
        v("telegram", &T::telegram);
    }

    // Strict: an empty object goes to its member's reader unchanged.
    [[nodiscard]] static StoreIntegrations fromJson(simdjson::dom::element element);
    // As a store carries it: an empty object under any key means not connected.
    [[nodiscard]] static StoreIntegrations fromStoreJson(simdjson::dom::element element);
    // All 25 keys, null members as null.
    [[nodiscard]] Json toJson() const;
    // As a store body sends it: null members left out.
    [[nodiscard]] Json toStoreJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreIntegrations&) const = default;
    template <class F>
    [[nodiscard]] StoreIntegrations copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
