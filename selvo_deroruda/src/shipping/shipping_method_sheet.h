#pragma once

#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/shipping_methods/shipping_method_create.h"
#include "selvo/shipping_methods/shipping_method_update.h"

#include <QString>

#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// What the shipping method sheet sends: its name, status, policy and images.
// Its per-wilaya fields are checked only.
struct SheetValues final {
    QString name;
    ShippingMethodStatus status = ShippingMethodStatus::published;
    ShippingMethodPolicy policy = ShippingMethodPolicy::private_;
    std::optional<QString> logoUrl;
    std::optional<QString> ondarkLogoUrl;
};

// Required, at most 32 characters.
[[nodiscard]] std::optional<QString> sheetNameError(const i18n::Translations& t, const QString& name);
// A number from 0 to 100000.
[[nodiscard]] std::optional<QString> sheetRateError(const i18n::Translations& t, const QString& text);
[[nodiscard]] ShippingMethodCreate sheetCreateOf(const QString& storeId, const SheetValues& values);
// name, status, policy, and the images only when set.
[[nodiscard]] ShippingMethodUpdate sheetUpdateOf(const SheetValues& values);

}  // namespace selvo::ui
