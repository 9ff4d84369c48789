#include "selvo_deroruda/src/app/product_tools_entries.h"

#include "selvo_deroruda/src/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/product_modifiers/product_tools_seams.h"
#include "selvo_deroruda/src/product_variants/product_variants.h"

namespace selvo::ui {

std::shared_ptr<ProductToolsSeams> productToolsSeams()
{
    auto seams = std::make_shared<ProductToolsSeams>();
    seams->variantsWizard = [](QWidget* parent, const std::optional<ProductVariant>& current, const QStringList& media,
                               std::function<void(const std::optional<ProductVariant>&)> onChanged) {
        return createProductVariantsWizard(parent, current, media,
                                           [onChanged = std::move(onChanged)](std::optional<ProductVariant> variant) {
                                               onChanged(variant);
                                           });
    };
    seams->metaPixelDialog = showMetaPixelIntegrationDataEditDialog;
    seams->tiktokPixelDialog = showTiktokPixelIntegrationDataEditDialog;
    seams->paymentMethodDialog = showPaymentMethodIntegrationDataEditDialog;
    seams->googleSheetsDialog = showGoogleSheetsIntegrationDataEditDialog;
    return seams;
}

}  // namespace selvo::ui
