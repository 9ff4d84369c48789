#include "selvo_deroruda/src/tools/import/models/woocommerce_product.h"

#include "selvo_deroruda/src/tools/import/models/import_model_methods.h"

namespace selvo::ui::import {

SELVO_IMPORT_MODEL(WooCommerceProductPrices)
SELVO_IMPORT_MODEL(WooCommerceProductImage)
SELVO_IMPORT_MODEL(WooCommerceProductCategory)
SELVO_IMPORT_MODEL(WooCommerceProductTag)
SELVO_IMPORT_MODEL(WooCommerceProductAttributeTerm)
SELVO_IMPORT_MODEL(WooCommerceProductAttribute)
SELVO_IMPORT_MODEL(WooCommerceProductVariationAttribute)
SELVO_IMPORT_MODEL(WooCommerceProductVariation)
SELVO_IMPORT_MODEL(WooCommerceAddToCart)
SELVO_IMPORT_MODEL(WooCommerceProduct)

}  // namespace selvo::ui::import
