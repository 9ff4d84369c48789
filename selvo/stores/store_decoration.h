#pragma once

#include "selvo/core/model/model.h"
#include "selvo/stores/argb_color.h"

namespace selvo {

// A storefront's colours and header options. Each on* colour is the foreground on
// the colour it names; the *Dark colours are used in dark mode.
struct StoreDecoration final {
    static constexpr std::string_view typeName = "StoreDecoration";

    ArgbColor primary = 0xFF4CAF50;
    ArgbColor onPrimary = 0xFFFFFFFF;
    ArgbColor primaryDark = 0xFF69F0AE;
    ArgbColor onPrimaryDark = 0xFF000000;
    ArgbColor secondary = 0xFFFF9800;
    ArgbColor onSecondary = 0xFFFFFFFF;
    ArgbColor secondaryDark = 0xFFFFAB40;
    ArgbColor onSecondaryDark = 0xFF000000;
    bool useLogoDarkFilter = true;
    std::optional<bool> showStoreLogoInHeader;
    std::optional<bool> logoFullHeight;
    std::optional<bool> showStoreNameInHeader;
    JsonMap metadata;
    std::optional<JsonMap> theme;  // carried unchanged; null stays null

    template <class V>
    static constexpr void fields(V& v)
    {
        v("primary", &StoreDecoration::primary);
        v("onPrimary", &StoreDecoration::onPrimary);
        v("primaryDark", &StoreDecoration::primaryDark);
        v("onPrimaryDark", &StoreDecoration::onPrimaryDark);
        v("secondary", &StoreDecoration::secondary);
        v("onSecondary", &StoreDecoration::onSecondary);
        v("secondaryDark", &StoreDecoration::secondaryDark);
        v("onSecondaryDark", &StoreDecoration::onSecondaryDark);
        v("useLogoDarkFilter", &StoreDecoration::useLogoDarkFilter);
        v("showStoreLogoInHeader", &StoreDecoration::showStoreLogoInHeader);
        v("logoFullHeight", &StoreDecoration::logoFullHeight);
        v("showStoreNameInHeader", &StoreDecoration::showStoreNameInHeader);
        v("metadata", &StoreDecoration::metadata);
        v("theme", &StoreDecoration::theme);
    }

    [[nodiscard]] static StoreDecoration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreDecoration&) const = default;
    template <class F>
    [[nodiscard]] StoreDecoration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
