#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/pixel_events.h"

namespace selvo {

// Which status of an order a pixel status rule watches.
enum class PixelStatusDimension { orderStatus, deliveryStatus, paymentStatus, customStatus };

template <>
struct EnumTable<PixelStatusDimension> {
    static constexpr std::string_view typeName = "PixelStatusDimension";
    static constexpr std::array entries = enumEntries("orderStatus", "deliveryStatus", "paymentStatus", "customStatus");
};

// Where pixel events are sent from: the server (conversions API), the storefront,
// or both. A null mode leaves the choice to the platform.
enum class PixelReportMode { server, client, both };

template <>
struct EnumTable<PixelReportMode> {
    static constexpr std::string_view typeName = "PixelReportMode";
    static constexpr std::array entries = enumEntries("server", "client", "both");
};

// Which platform's pair of fields a status-rule editor works on. Never sent.
enum class PixelStatusRulesPlatform { meta, tiktok };

template <>
struct EnumTable<PixelStatusRulesPlatform> {
    static constexpr std::string_view typeName = "PixelStatusRulesPlatform";
    static constexpr std::array entries = enumEntries("meta", "tiktok");
};

// Fires pixel events when the watched status of an order becomes `equals`. A rule
// carries both platforms' fields; each platform fires either its standard event or
// its custom one.
struct PixelStatusRule final {
    static constexpr std::string_view typeName = "PixelStatusRule";

    std::string id;  // unique within its list
    PixelStatusDimension dimension = PixelStatusDimension::orderStatus;
    std::string equals;
    std::optional<MetaPixelEvent> metaEvent;
    std::optional<TiktokPixelEvent> tiktokEvent;
    std::optional<std::string> metaCustomEvent;
    std::optional<std::string> tiktokCustomEvent;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &PixelStatusRule::id, model::required);
        v("dimension", &PixelStatusRule::dimension, model::required);
        v("equals", &PixelStatusRule::equals, model::required);
        v("metaEvent", &PixelStatusRule::metaEvent);
        v("tiktokEvent", &PixelStatusRule::tiktokEvent);
        v("metaCustomEvent", &PixelStatusRule::metaCustomEvent);
        v("tiktokCustomEvent", &PixelStatusRule::tiktokCustomEvent);
    }

    [[nodiscard]] static PixelStatusRule fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const PixelStatusRule&) const = default;
    template <class F>
    [[nodiscard]] PixelStatusRule copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
