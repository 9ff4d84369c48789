#pragma once

// What the product editor uses of the variants wizard.

#include "selvo/products/product_variant.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {

// The wizard for the editor's "Variants" section, read once from `initialVariant`.
// `onChanged` receives every regenerated or edited tree, none once the last
// attribute is removed (the editor then stores no variant and hides the wizard).
[[nodiscard]] QWidget* createProductVariantsWizard(QWidget* parent, std::optional<ProductVariant> initialVariant,
                                                   QStringList productImages,
                                                   std::function<void(std::optional<ProductVariant>)> onChanged);

// The last tree the wizard reported before its panel closed (none inside: no tree).
struct ProductVariantsWizardResult final {
    std::optional<ProductVariant> variant;
};

// The wizard in a side panel (a bottom sheet below 500 px). Completes when the
// panel closes: with the last reported tree, or none when nothing was reported.
QCoro::Task<std::optional<ProductVariantsWizardResult>> showProductVariantsWizard(
    QWidget* context, std::optional<ProductVariant> initialVariant, QStringList productImages,
    std::function<void(std::optional<ProductVariant>)> onChanged = {});

}  // namespace selvo::ui
