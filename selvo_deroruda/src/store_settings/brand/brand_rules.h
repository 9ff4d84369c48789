#pragma once

// The decisions of the colours, branches and contacts pages, apart from
// their views.

#include "selvo/stores/argb_color.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_decoration.h"

#include <QString>

#include <optional>

namespace selvo::ui::store_settings {

// A colour field's text: a hexadecimal integer (0-9, a-f in either case,
// optionally signed; no "#", no "0x") that fits 64 bits; its lowest 32 bits
// are the colour. None for any other text.
[[nodiscard]] std::optional<ArgbColor> decorationColorFromText(const QString& text);

// The text on a colour: opaque black when its WCAG 2.0 relative luminance
// (alpha ignored) is above 0.5, else opaque white.
[[nodiscard]] ArgbColor partnerColor(ArgbColor color);

// The four colours of the page, each with its partner.
enum class DecorationColor { primary, secondary, primaryDark, secondaryDark };
[[nodiscard]] ArgbColor decorationColorOf(const StoreDecoration& decoration, DecorationColor which);
// The store's decoration (the defaults without one) with the colour and its
// partner replaced; everything else as stored.
[[nodiscard]] StoreDecoration decorationWith(const Store& store, DecorationColor which, ArgbColor color);

}  // namespace selvo::ui::store_settings
