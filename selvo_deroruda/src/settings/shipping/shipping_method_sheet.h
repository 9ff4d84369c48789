#pragma once

#include "selvo/shipping_methods/shipping_method.h"
#include "selvo/shipping_methods/shipping_method_create.h"
#include "selvo/shipping_methods/shipping_method_update.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// What the shipping method sheet sends: its name, status, policy, images and
// the 58 rows of rates its per-wilaya fields give.
struct SheetValues final {
    QString name;
    ShippingMethodStatus status = ShippingMethodStatus::published;
    ShippingMethodPolicy policy = ShippingMethodPolicy::private_;
    std::optional<QString> logoUrl;
    std::optional<QString> ondarkLogoUrl;
    ShippingRatesTable rates;
};

// The sheet has one price per wilaya: the stored row's desk price, else its
// home price, else "0"; 58 texts.
[[nodiscard]] QStringList sheetRateTexts(const ShippingRatesTable& stored);
// The 58 rows a save writes: a field left as it opened keeps its stored row
// (a [desk, home] pair the rates form wrote survives); a changed one is its
// price for both desk and home.
[[nodiscard]] ShippingRatesTable sheetRatesOf(const QStringList& typed, const ShippingRatesTable& stored);
// The rows `mine` changed from `opened` over the table as the server holds it
// when the save leaves (`fresh`): a wilaya the sheet left alone keeps the
// rates written elsewhere meanwhile.
[[nodiscard]] ShippingRatesTable sheetRatesOver(const ShippingRatesTable& opened, const ShippingRatesTable& mine,
                                                const ShippingRatesTable& fresh);

// Required, at most 32 characters.
[[nodiscard]] std::optional<QString> sheetNameError(const i18n::Translations& t, const QString& name);
// A number from 0 to 100000.
[[nodiscard]] std::optional<QString> sheetRateError(const i18n::Translations& t, const QString& text);
[[nodiscard]] ShippingMethodCreate sheetCreateOf(const QString& storeId, const SheetValues& values);
// What the sheet changed from the values it opened with (`opened`): name,
// status, policy, rates and the images, a removed image as null. The rest
// stays as the server has it.
[[nodiscard]] ShippingMethodUpdate sheetUpdateOf(const SheetValues& opened, const SheetValues& values);

// A save of an existing method over a field (the name, the status, the
// policy, an image, a wilaya's price) that was changed elsewhere meanwhile
// to another value than the sheet's: nothing is sent. `base` is what the
// sheet's next save compares with (`opened` with those fields as `fresh`
// holds them), so it sends what was typed; the refusal names each field with
// the stored value.
struct SheetChangedMeanwhile final {
    SheetValues base;
    Wording wording;
};
[[nodiscard]] std::optional<SheetChangedMeanwhile> sheetChangedMeanwhile(const SheetValues& opened, const SheetValues& values,
                                                                        const ShippingMethod& fresh);

}  // namespace selvo::ui
