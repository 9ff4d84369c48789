#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/pixel_events.h"
#include "selvo/integrations/pixel_status_rule.h"

namespace selvo {

// One Meta pixel with its conversions-API access token.
struct MetaPixel final {
    static constexpr std::string_view typeName = "MetaPixel";

    std::string name = "إسم البكسل";
    std::string id;
    std::optional<std::string> key;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &MetaPixel::name);
        v("id", &MetaPixel::id, model::required);
        v("key", &MetaPixel::key, model::redacted);
    }

    [[nodiscard]] static MetaPixel fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MetaPixel&) const = default;
    template <class F>
    [[nodiscard]] MetaPixel copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// The grant of the merchant's Facebook marketing account.
struct FacebookMarketingOAuth final {
    static constexpr std::string_view typeName = "FacebookMarketingOAuth";

    std::string accessToken;
    std::string tokenType = "bearer";
    std::optional<std::int64_t> expiresIn;  // seconds, as granted
    std::optional<std::string> expiresAt;  // as the server gives it
    List<std::string> scopes;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("accessToken", &FacebookMarketingOAuth::accessToken, model::required, model::redacted);
        v("tokenType", &FacebookMarketingOAuth::tokenType);
        v("expiresIn", &FacebookMarketingOAuth::expiresIn);
        v("expiresAt", &FacebookMarketingOAuth::expiresAt);
        v("scopes", &FacebookMarketingOAuth::scopes);
    }

    [[nodiscard]] static FacebookMarketingOAuth fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FacebookMarketingOAuth&) const = default;
};

// The store's Meta pixels: the events reported for placed and draft orders and the
// status rules that fire further events.
struct MetaPixelIntegration final {
    static constexpr std::string_view typeName = "MetaPixelIntegration";

    std::string id = "default";
    List<MetaPixel> pixels;
    MetaPixelEvent objective = MetaPixelEvent::purchase;
    MetaPixelEvent draftObjective = MetaPixelEvent::lead;
    bool active = true;
    JsonMap metadata;
    std::optional<FacebookMarketingOAuth> oauth2;
    std::optional<PixelReportMode> mode;
    List<PixelStatusRule> statusRules;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &MetaPixelIntegration::id);
        v("pixels", &MetaPixelIntegration::pixels);
        v("objective", &MetaPixelIntegration::objective);
        v("draftObjective", &MetaPixelIntegration::draftObjective);
        v("active", &MetaPixelIntegration::active);
        v("metadata", &MetaPixelIntegration::metadata);
        v("oauth2", &MetaPixelIntegration::oauth2);
        v("mode", &MetaPixelIntegration::mode);
        v("statusRules", &MetaPixelIntegration::statusRules);
    }

    [[nodiscard]] static MetaPixelIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MetaPixelIntegration&) const = default;
    template <class F>
    [[nodiscard]] MetaPixelIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
