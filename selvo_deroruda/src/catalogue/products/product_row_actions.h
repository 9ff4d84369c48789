#pragma once

#include "selvo/products/product.h"

#include <QRect>

class QWidget;

namespace selvo::ui {

class MerchantStoreProductsView;

// The status chip's menu: choosing another status sends {storeId, status}
// through the view's calls, as the row menu's copy and delete do.
void openProductStatusMenu(MerchantStoreProductsView* view, const Product& product, QRect anchor);
// The row's "more" menu with its ten entries.
void openProductRowMenu(MerchantStoreProductsView* view, const Product& product, QRect anchor);
// Asks, waits a second, deletes, and takes the product out of the list.
void confirmDeleteProduct(MerchantStoreProductsView* view, const Product& product);
// The AI tools for the product; "Store not found" without a current store.
void createVoiceOverForProduct(QWidget* context, const Product& product);
void generateImageLandingPageWithAttachments(QWidget* context, const Product& product);
// The chart's tap: the 8-day report panel of the product.
void showProductLorPanel(QWidget* context, const Product& product, const LiteOrdersReport* report);

}  // namespace selvo::ui
