#include "selvo_deroruda/src/tools/import/models/lightfunnels_product.h"

#include "selvo_deroruda/src/tools/import/models/import_model_methods.h"

namespace selvo::ui::import {

SELVO_IMPORT_MODEL(LightfunnelsProductOption)
SELVO_IMPORT_MODEL(LightfunnelsVariantOption)
SELVO_IMPORT_MODEL(LightfunnelsVariant)
SELVO_IMPORT_MODEL(LightfunnelsPriceBundle)
SELVO_IMPORT_MODEL(LightfunnelsOrderBump)
SELVO_IMPORT_MODEL(LightfunnelsCountdown)
SELVO_IMPORT_MODEL(LightfunnelsReview)
SELVO_IMPORT_MODEL(LightfunnelsImage)
SELVO_IMPORT_MODEL(LightfunnelsFeature)
SELVO_IMPORT_MODEL(LightfunnelsTestimonial)
SELVO_IMPORT_MODEL(LightfunnelsCustomOptionValue)
SELVO_IMPORT_MODEL(LightfunnelsCustomOption)
SELVO_IMPORT_MODEL(LightfunnelsFaq)
SELVO_IMPORT_MODEL(LightfunnelsProduct)

}  // namespace selvo::ui::import
