#pragma once

#include "selvo/stores/store_create.h"

#include <QRgb>
#include <QString>

#include <array>
#include <optional>

namespace selvo::ui {

// The colours offered for a new store, after the split black-and-white swatch.
inline constexpr std::array<QRgb, 6> kStoreColorChoices{0xFF26A69A, 0xFF2196F3, 0xFFF44336,
                                                        0xFF4CAF50, 0xFF9C27B0, 0xFFFFC107};
inline constexpr QRgb kBlackSwatch = 0xFF000000;

// The slug as typed becomes: spaces and "_" turn into "-", "--" into "-" (one
// pass), lower case; a leading "-" or digit is dropped (one character).
[[nodiscard]] QString applySlugInputRule(const QString& text);
// The slug sent: one trailing "-" removed.
[[nodiscard]] QString slugToSend(const QString& slug);

struct NewStoreTexts {
    QString description;   // "Description for the most beautiful store on the moon"
    QString bannerTitle;   // "Comprehensive offers and discounts"
};

// The payload of a new store: the typed name and slug, the colour and logo,
// and the fixed starting values (banner, decoration, the community chat
// contact, 58 zero shipping rates, no integration).
[[nodiscard]] StoreCreate newStorePayload(const QString& name, const QString& slug, QRgb color,
                                          const std::optional<QString>& logoUrl, const NewStoreTexts& texts,
                                          const QString& communityChatUrl);

}  // namespace selvo::ui
