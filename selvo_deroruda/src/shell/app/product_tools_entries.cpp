#include "selvo_deroruda/src/shell/app/product_tools_entries.h"

#include "selvo_deroruda/src/ai/ai_kit/recording/record_overlay.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_tools_seams.h"
#include "selvo_deroruda/src/catalogue/product_variants/product_variants.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"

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
    // The payment and spreadsheet panels ask the server through the SDK's calls.
    const ProductIntegrationsCallsRef integrationCalls = sdkProductIntegrationsCalls();
    seams->paymentMethodDialog = [calls = integrationCalls](QWidget* context, PaymentMethodData value,
                                                            std::function<QCoro::Task<>(PaymentMethodData)> onSave) {
        return showPaymentMethodIntegrationDataEditDialog(context, std::move(value), std::move(onSave), calls);
    };
    seams->googleSheetsDialog = [calls = integrationCalls](QWidget* context, std::optional<GoogleSheetsData> value,
                                                           std::function<QCoro::Task<>(GoogleSheetsData)> onSave,
                                                           QString storeId) {
        return showGoogleSheetsIntegrationDataEditDialog(context, std::move(value), std::move(onSave), std::move(storeId),
                                                         calls);
    };
    // The voice-note button records through the overlay over it.
    seams->record = [calls = sdkRecordingCalls()](QWidget* anchor) { return recordWithOverlay(anchor, calls); };
    // The product description's AI content: Markdown with the product examples; the product and its
    // rules reach the server only through the prompt builder.
    seams->aiContentDialog = [](QWidget* context, AiContentRequest request) {
        showAICodeGenerationDialog(
            context, {.language = GenerateSimpleCodeLanguage::markdown,
                      .currentCode = request.existing,
                      .onCodeGenerated = request.apply,
                      .promptTransformer = [build = request.buildPrompt](const QString& text) -> std::optional<QString> {
                          return build ? std::optional(build(text)) : std::nullopt;
                      },
                      .exampleContext = MarkdownAiExampleContext::productBody,
                      .generate = template_doc::sdkTemplateEditorCalls()->generateSimpleCode});
    };
    return seams;
}

}  // namespace selvo::ui
