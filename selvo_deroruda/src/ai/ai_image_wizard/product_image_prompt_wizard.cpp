#include "selvo_deroruda/src/ai/ai_image_wizard/product_image_prompt_wizard.h"

#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QPointer>

namespace selvo::ui {

QCoro::Task<std::optional<ProductImagePromptWizardResult>> showProductImagePromptWizard(
    QWidget* context, std::optional<QString> photoUrl, QStringList media, QString productId, QString storeId,
    ImageWizardCallsRef calls, std::optional<int> initialSelectedMediaIndex)
{
    ProductImagePromptWizardOptions options;
    options.calls = std::move(calls);
    options.productId = std::move(productId);
    options.storeId = std::move(storeId);
    options.photoUrl = std::move(photoUrl);
    options.media = std::move(media);
    options.initialSelectedMediaIndex = initialSelectedMediaIndex;
    auto* view = new ProductImagePromptWizardView(std::move(options));
    StandardPanelContent::Options panel;
    panel.mode = PanelMode::automatic;
    if (!isCompact(context))
        panel.width = 720;
    panel.showCloseButton = false;
    panel.solid = true;
    // Escape closes as the top bar's close button does: not while a picture is being made.
    panel.onClose = [guard = QPointer<ProductImagePromptWizardView>(view)] {
        if (guard && !guard->isGenerating())
            if (Route* route = Route::of(guard))
                route->dismiss();
    };
    auto* content = new StandardPanelContent(view, std::move(panel));
    PanelOptions presentation;
    presentation.mode = PanelMode::automatic;
    presentation.barrierDismissible = false;
    auto pending = showPanel<ProductImagePromptWizardResult>(context, content, presentation);
    co_return co_await pending;
}

namespace {

QCoro::Task<std::optional<QString>> openWizardForEditor(QWidget* context, ProductImageWizardRequest request,
                                                        ImageWizardCallsRef calls)
{
    auto pending = showProductImagePromptWizard(context, request.photoUrl, request.media, request.productId,
                                                request.storeId, std::move(calls), request.initialSelectedMediaIndex);
    const std::optional<ProductImagePromptWizardResult> result = co_await pending;
    if (!result)
        co_return std::nullopt;
    co_return result->imageUrl;
}

}  // namespace

void installProductImageWizard(RootScope* scope, ImageWizardCallsRef calls)
{
    auto* extensions = scope->holder<ProductEditorExtensions>();
    if (!extensions)
        extensions = scope->addHolder(new ProductEditorExtensions);
    extensions->imageWizard = [calls](QWidget* context, ProductImageWizardRequest request) {
        return openWizardForEditor(context, std::move(request), calls);
    };
}

}  // namespace selvo::ui
