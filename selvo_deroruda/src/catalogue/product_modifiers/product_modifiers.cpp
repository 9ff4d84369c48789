#include "selvo_deroruda/src/catalogue/product_modifiers/product_modifiers.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/field_ai.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_rules.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_session.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>

namespace selvo::ui {

void showBodyAiDialog(QWidget* context, ProductEditorModel& model, const ProductToolsSeams& seams)
{
    if (!seams.aiContentDialog) {
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().editor().notAvailableYet();
        });
        return;
    }
    QPointer<ProductEditorModel> guard(&model);
    AiContentRequest request;
    const std::string body = model.values().body.value_or(std::string());
    if (!body.empty())
        request.existing = QString::fromStdString(body);
    request.buildPrompt = [guard](const QString& input) {
        return guard ? product_ai::bodyPrompt(product_ai::productSnapshot(*guard), input) : input;
    };
    request.apply = [guard](const QString& markdown) {
        if (guard)
            guard->edit([&](ProductEditorValues& v) { v.body = product_ai::withoutUnsafeImages(markdown.toStdString()); }, true);
    };
    seams.aiContentDialog(context, std::move(request));
}

void installProductModifiers(ProductEditorExtensions& extensions, std::shared_ptr<ProductToolsSeams> seams,
                             ProductAiCallsRef ai)
{
    std::shared_ptr<const ProductToolsSeams> tools = seams;
    extensions.modifiersPanel = [tools, ai](QWidget* context, ProductEditorModel& model) {
        showModifiersPanel(context, model, tools, ai);
    };
    extensions.integrationsPanel = [tools](QWidget* context, ProductEditorModel& model) {
        showIntegrationsPanel(context, model, tools);
    };
    extensions.integrationsSummary = [](const QObject* context, const ProductEditorModel& model) {
        return integrationsSummaryOf(context, model);
    };
    extensions.aiAssistant = [tools, ai](QWidget* context, ProductEditorModel& model) {
        showAssistantDialog(context, ProductAiSession::of(model, ai), tools, {.popOnSuccess = true});
    };
    extensions.bodyAiDialog = [tools](QWidget* context, ProductEditorModel& model) {
        showBodyAiDialog(context, model, *tools);
    };
    extensions.fieldAiButtons = [tools, ai](QWidget* parent, ProductEditorModel& model, ProductAiField field) {
        return createFieldAiButtons(parent, ProductAiSession::of(model, ai), tools, int(field));
    };
}

}  // namespace selvo::ui
