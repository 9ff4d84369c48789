#pragma once

#include "selvo/product_landing_pages/product_landing_page_template.h"
#include "selvo/products/product.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// One of the user's stores, listed as the stores holder has them at opening
// and answered as it holds the one picked at the pick; nothing when the panel
// closes without a choice.
QCoro::Task<std::optional<Store>> showStorePicker(QWidget* context);

// A product of `storeId`, or, without one, of a store picked first, which then
// becomes the current store of the application (and stays so).
QCoro::Task<std::optional<Product>> showProductPicker(QWidget* context, std::optional<QString> storeId = {});

// A landing-page template of the current store; nothing without a current store.
QCoro::Task<std::optional<ProductLandingPageTemplate>> showTemplatePicker(QWidget* context);

}  // namespace selvo::ui
