#pragma once

#include "selvo/categories/embadded_category.h"
#include "selvo/core/model/model.h"
#include "selvo/integrations/store_integrations.h"
#include "selvo/stores/embadded_address.h"
#include "selvo/stores/embadded_contact.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_action.h"
#include "selvo/stores/store_banner.h"
#include "selvo/stores/store_decoration.h"
#include "selvo/stores/store_domain.h"

namespace selvo {

// The body of a store creation: every key, nulls included; integrations without
// their null members. A store's icon is set by a later update.
struct StoreCreate final {
    static constexpr std::string_view typeName = "StoreCreate";

    std::optional<std::string> id;
    std::string name;
    std::string slug;
    std::optional<StoreBanner> banner;
    std::optional<StoreAction> action;
    std::optional<StoreDomain> domain;
    std::optional<StoreDecoration> decoration;
    std::optional<std::string> logoUrl;
    std::optional<std::string> ondarkLogoUrl;
    List<EmbaddedCategory> categories;
    std::optional<std::string> title;
    std::optional<std::string> description;
    List<EmbaddedAddress> addresses;
    std::optional<EmbaddedAddress> address;
    JsonMap metadata;
    List<EmbaddedContact> contacts;
    StoreIntegrations integrations;
    ShippingRatesTable defaultShippingRates;
    std::optional<std::string> shippingPriceId;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreCreate;
        v("id", &T::id);
        v("name", &T::name);
        v("slug", &T::slug);
        v("banner", &T::banner);
        v("action", &T::action);
        v("domain", &T::domain);
        v("decoration", &T::decoration);
        v("logoUrl", &T::logoUrl);
        v("ondarkLogoUrl", &T::ondarkLogoUrl);
        v("categories", &T::categories);
        v("title", &T::title);
        v("description", &T::description);
        v("addresses", &T::addresses);
        v("address", &T::address);
        v("metadata", &T::metadata);
        v("contacts", &T::contacts);
        v("integrations", &T::integrations);
        v("defaultShippingRates", &T::defaultShippingRates);
        v("shippingPriceId", &T::shippingPriceId);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreCreate&) const = default;
};

}  // namespace selvo
