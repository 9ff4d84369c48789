#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/pixel_events.h"
#include "selvo/integrations/pixel_status_rule.h"

namespace selvo {

// One TikTok pixel with its events-API access token.
struct TiktokPixel final {
    static constexpr std::string_view typeName = "TiktokPixel";

    std::string name = "TikTok Pixel";
    std::string id;
    std::optional<std::string> accessToken;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &TiktokPixel::name);
        v("id", &TiktokPixel::id, model::required);
        v("accessToken", &TiktokPixel::accessToken, model::redacted);
    }

    [[nodiscard]] static TiktokPixel fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TiktokPixel&) const = default;
    template <class F>
    [[nodiscard]] TiktokPixel copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// The store's TikTok pixels; unlike Meta there is no account grant, and draft
// orders report a purchase by default.
struct TiktokPixelIntegration final {
    static constexpr std::string_view typeName = "TiktokPixelIntegration";

    std::string id = "default";
    List<TiktokPixel> pixels;
    TiktokPixelEvent objective = TiktokPixelEvent::purchase;
    TiktokPixelEvent draftObjective = TiktokPixelEvent::purchase;
    bool active = true;
    JsonMap metadata;
    std::optional<PixelReportMode> mode;
    List<PixelStatusRule> statusRules;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &TiktokPixelIntegration::id);
        v("pixels", &TiktokPixelIntegration::pixels);
        v("objective", &TiktokPixelIntegration::objective);
        v("draftObjective", &TiktokPixelIntegration::draftObjective);
        v("active", &TiktokPixelIntegration::active);
        v("metadata", &TiktokPixelIntegration::metadata);
        v("mode", &TiktokPixelIntegration::mode);
        v("statusRules", &TiktokPixelIntegration::statusRules);
    }

    [[nodiscard]] static TiktokPixelIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TiktokPixelIntegration&) const = default;
    template <class F>
    [[nodiscard]] TiktokPixelIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
