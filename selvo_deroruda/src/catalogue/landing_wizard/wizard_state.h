#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/product_landing_pages/landed_page.h"
#include "selvo/product_landing_pages/product_landing_page_template.h"
#include "selvo/products/product.h"
#include "selvo_deroruda/src/ai/ai_kit/image_options.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QTextDocument;

namespace selvo::ui {

class ImageModelConfigController;
class ResourceControllerBase;

namespace landing_wizard {

// The kinds of page the wizard makes. `custom` is the starting value and is
// never offered as a card.
enum class ProductLandingPageWizardType { empty, image, custom, template_, ai, aiPlus };

enum class ProductLandingPageWizardStepId {
    wizardType,
    config,
    aiPlusStructure,
    template_,
    images,
    length,
    confirm,
    generate,
    aiConfirm,
    aiGenerate,
};

// One value for the image run (confirm/generate) and the AI run
// (aiConfirm/aiGenerate); a wizard runs one of the two.
enum class GenerationState { idle, generating, completed, failed };

// A section of the AI Plus page, in page order.
struct AiPlusLandingSectionRow final {
    QString id;
    bool enabled = true;
    bool operator==(const AiPlusLandingSectionRow&) const = default;
};

// Everything the wizard's steps read and write. The frame owns it; step code
// changes it and then asks the frame to rebuild (WizardContext::rebuild).
struct WizardState final {
    // Page name; the configuration step's field writes it on every edit.
    QString name;
    std::optional<Product> selectedProduct;
    std::vector<Attachment> composerAttachments;
    // The composer prompt: one document for both composers, so the text
    // survives step changes. `composerEditor` is the editor showing it, when
    // one is on screen (insertion at its selection).
    QTextDocument* composerDocument = nullptr;
    QPointer<QPlainTextEdit> composerEditor;

    ProductLandingPageWizardType wizardType = ProductLandingPageWizardType::custom;
    int selectedTemplateIndex = 0;  // into the 16 built-in image templates; outside 0..15 means none
    std::optional<ProductLandingPageTemplate> selectedApiTemplate;
    std::shared_ptr<ResourceControllerBase> apiTemplatesController;  // made on the first switch to `template_`

    GenerationState generationState = GenerationState::idle;
    bool generationLost = false;  // failed as a start whose answer was lost: the job may run
    std::optional<QString> imageGenerationId;
    std::optional<QString> generatedImageUrl;
    std::optional<QString> generationError;
    bool isCreatingPage = false;
    // A page create whose answer was lost: looked for before the next one goes.
    std::shared_ptr<LostWrite<LandingPageWrite>> lostCreate = std::make_shared<LostWrite<LandingPageWrite>>();
    std::optional<QString> aiJobId;
    std::optional<QString> aiLandingPageId;
    std::optional<QString> aiStoreId;

    ImageAspectRatio aspectRatio = ImageAspectRatio::portrait9x32;
    std::optional<QString> imageModelId;  // filled after the first frame
    std::optional<QString> textModelId;
    ImageOutputSize outputSize = ImageOutputSize::k2;
    ImageResolution resolution = ImageResolution::high;
    std::vector<Attachment> curatedImages;  // image attachments
    int curatedImageCursor = 0;             // the images grid's cell of the keys, across its rebuilds
    std::optional<QString> seededImagesProductId;
    int sectionsCount = 5;
    QPointer<ImageModelConfigController> imageConfigController;  // owned by the frame

    std::vector<AiPlusLandingSectionRow> aiPlusRows;

    int stepIndex = 0;
    int previousStepIndex = 0;
};

}  // namespace landing_wizard
}  // namespace selvo::ui
