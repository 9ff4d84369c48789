#pragma once

#include "selvo/products/product_addon.h"
#include "selvo/products/product_offer.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// The offer form in a 420-wide panel; the built offer, or none when cancelled.
QCoro::Task<std::optional<ProductOffer>> showOfferFormPanel(QWidget* context, Wording currencySymbol,
                                                            std::optional<ProductOffer> offer);
// The add-on form; its image goes to the product's add-on folder at once.
QCoro::Task<std::optional<ProductAddon>> showAddonFormPanel(QWidget* context, std::optional<QString> productId,
                                                            Wording currencySymbol, std::optional<ProductAddon> addon);

}  // namespace selvo::ui
