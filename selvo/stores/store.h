#pragma once

#include "selvo/categories/category.h"
#include "selvo/categories/embadded_category.h"
#include "selvo/core/model/model.h"
#include "selvo/integrations/store_integrations.h"
#include "selvo/orders/lite_orders_report.h"
#include "selvo/store_templates/store_template.h"
#include "selvo/stores/embadded_address.h"
#include "selvo/stores/embadded_contact.h"
#include "selvo/stores/shared_record.h"
#include "selvo/stores/store_action.h"
#include "selvo/stores/store_banner.h"
#include "selvo/stores/store_configs.h"
#include "selvo/stores/store_decoration.h"
#include "selvo/stores/store_domain.h"
#include "selvo/stores/store_member.h"

namespace selvo {

// One row per state of a store's default shipping rates, cells and rows kept as read.
using ShippingRatesTable = List<std::optional<List<std::optional<Number>>>>;

// A merchant's store as the API returns it. `integrations` travels through the
// store's converters: an empty object under any of its keys reads as not connected,
// and null members are left out when written. The orders report and the installed
// template are read leniently (a non-object gives none) and compare by identity.
struct Store final {
    static constexpr std::string_view typeName = "Store";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    std::string slug;  // the subdomain label
    std::optional<StoreBanner> banner;
    std::optional<StoreAction> action;
    std::optional<StoreDomain> domain;  // the custom domain
    std::optional<StoreDecoration> decoration;
    std::string name;
    std::optional<std::string> iconUrl;
    std::optional<std::string> logoUrl;
    std::optional<std::string> ondarkLogoUrl;
    std::string userId;  // the owner
    List<EmbaddedCategory> categories;
    std::optional<List<Category>> categoriesRelation;  // null when absent, not empty
    std::optional<std::string> title;
    std::optional<std::string> description;
    List<EmbaddedAddress> addresses;  // the branches
    std::optional<EmbaddedAddress> address;  // the store's own location
    JsonMap metadata;
    List<EmbaddedContact> contacts;
    StoreIntegrations integrations;
    ShippingRatesTable defaultShippingRates;
    std::optional<DateTime> verifiedAt;
    std::optional<DateTime> blockedAt;
    std::optional<StoreConfigs> configs;
    std::optional<std::string> shippingPriceId;
    std::optional<std::string> templateId;
    std::optional<List<std::string>> metaPixelIds;  // null when absent, not empty
    OrderedMap<StoreMember> members;  // by user id
    SharedRecord<LiteOrdersReport> lor;
    SharedRecord<StoreTemplate> template_;

    template <class V>
    static constexpr void fields(V& v)
    {
        using T = Store;
        v("id", &T::id, model::required);
        v("createdAt", &T::createdAt, model::required);
        v("updatedAt", &T::updatedAt, model::required);
        v("slug", &T::slug, model::required);
        v("banner", &T::banner);
        v("action", &T::action);
        v("domain", &T::domain);
        v("decoration", &T::decoration);
        v("name", &T::name, model::required);
        v("iconUrl", &T::iconUrl);
        v("logoUrl", &T::logoUrl);
        v("ondarkLogoUrl", &T::ondarkLogoUrl);
        v("userId", &T::userId, model::required);
        v("categories", &T::categories);
        v("categoriesRelation", &T::categoriesRelation);
        v("title", &T::title);
        v("description", &T::description);
        v("addresses", &T::addresses);
        v("address", &T::address);
        v("metadata", &T::metadata);
        v("contacts", &T::contacts);
        v("integrations", &T::integrations, model::readWith<&StoreIntegrations::fromStoreJson>);
        v("defaultShippingRates", &T::defaultShippingRates);
        v("verifiedAt", &T::verifiedAt);
        v("blockedAt", &T::blockedAt);
        v("configs", &T::configs);
        v("shippingPriceId", &T::shippingPriceId);
        v("templateId", &T::templateId, model::altKey("template_id"));
        v("metaPixelIds", &T::metaPixelIds);
        v("members", &T::members);
        v("lor", &T::lor, model::readWith<&Store::lorFromJson>);
        v("template", &T::template_, model::readWith<&Store::templateFromJson>);
    }

    [[nodiscard]] static Store fromJson(simdjson::dom::element element);
    // Every field, nulls included; integrations without their null members.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Store&) const = default;
    template <class F>
    [[nodiscard]] Store copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }

    // "https://" + the custom domain when it has a name (and ignoreDomain is false),
    // else "https://<slug>." + the storefront domain; `path` is appended unchanged.
    [[nodiscard]] std::string getPublicUrl(bool ignoreDomain = false, std::string_view path = {}) const;
    // The icon, else the logo, else none; empty texts count as none.
    [[nodiscard]] std::optional<std::string> iconOrLogoONull() const;
    // The storefront key: the store id and its public host, scrambled so that the
    // storefront can tell the store. Built from public data; not a secret.
    [[nodiscard]] std::string getApiKey() const;

    // Lenient readers: anything but an object gives none.
    [[nodiscard]] static SharedRecord<LiteOrdersReport> lorFromJson(simdjson::dom::element value);
    [[nodiscard]] static SharedRecord<StoreTemplate> templateFromJson(simdjson::dom::element value);
};

}  // namespace selvo
