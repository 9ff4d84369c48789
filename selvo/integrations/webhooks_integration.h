#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The order events a webhook can follow.
enum class WebhookEvent { orderCreated, orderUpdated, orderDeleted };

template <>
struct EnumTable<WebhookEvent> {
    static constexpr std::string_view typeName = "WebhookEvent";
    static constexpr std::array entries = enumEntries("orderCreated", "orderUpdated", "orderDeleted");
};

// One outgoing webhook. Its secret and its headers (which may carry an
// authorisation) are masked in the text form.
struct WebhookConfig final {
    static constexpr std::string_view typeName = "WebhookConfig";

    std::string id;  // a UUID made when the webhook is added; never changed
    std::string name;
    std::string url;
    List<WebhookEvent> events;  // in the merchant's order, duplicates kept
    std::optional<std::string> secret;
    bool active = true;
    OrderedMap<std::string> headers;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &WebhookConfig::id, model::required);
        v("name", &WebhookConfig::name, model::required);
        v("url", &WebhookConfig::url, model::required);
        v("events", &WebhookConfig::events);
        v("secret", &WebhookConfig::secret, model::redacted);
        v("active", &WebhookConfig::active);
        v("headers", &WebhookConfig::headers, model::redacted);
        v("metadata", &WebhookConfig::metadata);
    }

    [[nodiscard]] static WebhookConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WebhookConfig&) const = default;
    template <class F>
    [[nodiscard]] WebhookConfig copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// The store's outgoing webhooks; when inactive none of them is notified.
struct WebhooksIntegration final {
    static constexpr std::string_view typeName = "WebhooksIntegration";

    List<WebhookConfig> webhooks;
    bool active = true;
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("webhooks", &WebhooksIntegration::webhooks);
        v("active", &WebhooksIntegration::active);
        v("metadata", &WebhooksIntegration::metadata);
    }

    [[nodiscard]] static WebhooksIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const WebhooksIntegration&) const = default;
    template <class F>
    [[nodiscard]] WebhooksIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
