#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

// The Meta pixel event reported for an order; `none` is a real choice (no event).
enum class MetaPixelEvent { none, lead, purchase, viewContent, addToCart, initiateCheckout };

// The TikTok pixel event reported for an order; `none` is a real choice (no event).
enum class TiktokPixelEvent {
    none,
    viewContent,
    addToWishlist,
    search,
    addPaymentInfo,
    addToCart,
    initiateCheckout,
    placeAnOrder,
    completeRegistration,
    purchase,
};

template <>
struct EnumTable<MetaPixelEvent> {
    static constexpr std::string_view typeName = "MetaPixelEvent";
    static constexpr std::array entries =
        enumEntries("none", "lead", "purchase", "viewContent", "addToCart", "initiateCheckout");
};

template <>
struct EnumTable<TiktokPixelEvent> {
    static constexpr std::string_view typeName = "TiktokPixelEvent";
    static constexpr std::array entries =
        enumEntries("none", "viewContent", "addToWishlist", "search", "addPaymentInfo", "addToCart",
                    "initiateCheckout", "placeAnOrder", "completeRegistration", "purchase");
};

// The event's name on the ad platform ("ViewContent", "PlaceAnOrder", "None").
[[nodiscard]] constexpr std::string_view platformEventName(MetaPixelEvent event)
{
    constexpr std::array<std::string_view, 6> names = {"None",        "Lead",      "Purchase",
                                                       "ViewContent", "AddToCart", "InitiateCheckout"};
    return names[static_cast<std::size_t>(event)];
}

[[nodiscard]] constexpr std::string_view platformEventName(TiktokPixelEvent event)
{
    constexpr std::array<std::string_view, 10> names = {
        "None",      "ViewContent",      "AddToWishlist", "Search",
        "AddPaymentInfo", "AddToCart",   "InitiateCheckout", "PlaceAnOrder",
        "CompleteRegistration", "Purchase"};
    return names[static_cast<std::size_t>(event)];
}

}  // namespace selvo
