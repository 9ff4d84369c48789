#pragma once

#include "selvo/categories/embadded_category.h"
#include "selvo/core/model/model.h"
#include "selvo/integrations/store_integrations.h"
#include "selvo/stores/embadded_address.h"
#include "selvo/stores/embadded_contact.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_action.h"
#include "selvo/stores/store_banner.h"
#include "selvo/stores/store_configs.h"
#include "selvo/stores/store_decoration.h"
#include "selvo/stores/store_domain.h"

#include <vector>

namespace selvo {

// A partial change of a store, sent by the settings and integration screens and
// announced by the store's realtime channel. A null field is left unchanged; a key
// named in setToNull is sent as null. Records and lists replace the store's whole
// value; integrations travel without their null members (a disconnected member is
// a missing key).
struct StoreUpdate final {
    static constexpr std::string_view typeName = "StoreUpdate";

    std::optional<std::string> name;
    std::optional<std::string> slug;
    std::optional<StoreBanner> banner;
    std::optional<StoreAction> action;
    std::optional<StoreDomain> domain;
    std::optional<StoreDecoration> decoration;
    std::optional<std::string> logoUrl;
    std::optional<std::string> iconUrl;
    std::optional<std::string> ondarkLogoUrl;
    std::optional<List<EmbaddedCategory>> categories;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<List<EmbaddedAddress>> addresses;
    std::optional<EmbaddedAddress> address;
    std::optional<JsonMap> metadata;
    std::optional<List<EmbaddedContact>> contacts;
    std::optional<StoreIntegrations> integrations;
    std::optional<ShippingRatesTable> defaultShippingRates;
    std::vector<std::string> setToNull;
    std::optional<StoreConfigs> configs;
    std::optional<std::string> shippingPriceId;
    std::optional<std::string> templateId;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = StoreUpdate;
        v("name", &T::name);
        v("slug", &T::slug);
        v("banner", &T::banner);
        v("action", &T::action);
        v("domain", &T::domain);
        v("decoration", &T::decoration);
        v("logoUrl", &T::logoUrl);
        v("iconUrl", &T::iconUrl);
        v("ondarkLogoUrl", &T::ondarkLogoUrl);
        v("categories", &T::categories);
        v("title", &T::title);
        v("description", &T::description);
        v("addresses", &T::addresses);
        v("address", &T::address);
        v("metadata", &T::metadata);
        v("contacts", &T::contacts);
        v("integrations", &T::integrations, model::readWith<&StoreUpdate::integrationsFromJson>);
        v("defaultShippingRates", &T::defaultShippingRates);
        v("setToNull", &T::setToNull, model::notWritten, model::readWith<&StoreUpdate::noKeysToClear>);
        v("configs", &T::configs);
        v("shippingPriceId", &T::shippingPriceId);
        v("templateId", &T::templateId);
    }

    // A change announced by the realtime channel; absent and null keys stay null and
    // setToNull stays empty.
    [[nodiscard]] static StoreUpdate fromJson(simdjson::dom::element element);
    // Every field but setToNull, nulls included; send it through toUpdateJson.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreUpdate&) const = default;

    [[nodiscard]] static std::optional<StoreIntegrations> integrationsFromJson(simdjson::dom::element value);
    // setToNull is a sending instruction, never part of an announced change.
    [[nodiscard]] static std::vector<std::string> noKeysToClear(simdjson::dom::element value);
};

// The store after a change: the store's written form with the change's update body
// laid over it key by key (each key replaces the whole value under it), read back.
// A change read from the realtime channel can set fields but never clear one.
[[nodiscard]] Store overlayStoreUpdate(const Store& store, const StoreUpdate& change);

}  // namespace selvo
