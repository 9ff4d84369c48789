#pragma once

// The pieces of the landing page wizard that the frame puts together. Each
// group lives in its own source files; the frame (wizard_view.cpp) owns the
// state and calls them.

#include "selvo/core/model/json_map.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_context.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace selvo::ui::landing_wizard {

// --- type, configuration and template steps; page creation (step_*.cpp, page_creation.cpp)

// Opens the side panel of the built-in templates (from the confirm step).
void showWizardTemplatePanel(WizardContext& wizard);

enum class AfterCreate {
    replaceWizard,  // pop the wizard's route, then open the editor
    overWizard,     // open the editor on top of the wizard
};

// Creates a page with `defaults` for the selected product and the current
// store, then hands it to the host or opens the editor (`prefill` for its
// document AI). Does nothing without a product or a store; a failure shows
// "Failed to create: …" and gives the buttons back.
void createLandingPage(WizardContext& wizard, JsonMap defaults, AfterCreate after, bool prefill);

// --- composer input (composer_input.cpp)

void onAttachmentsChanged(WizardContext& wizard, std::vector<Attachment> attachments);
// Ctrl+V in the image path's composer: an image on the clipboard becomes an
// uploaded reference, else its text goes in at the selection.
void handleComposerPaste(WizardContext& wizard);
void insertTextAtSelection(WizardContext& wizard, const QString& text);

// --- AI Plus (ai_plus.cpp)

[[nodiscard]] std::vector<AiPlusLandingSectionRow> defaultAiPlusLandingSectionRows();
[[nodiscard]] QWidget* buildAiPlusStructureStep(WizardContext& wizard, QWidget* parent);
void createAiPlusPage(WizardContext& wizard);

// --- AI landing page generation (ai_generation.cpp)

[[nodiscard]] QWidget* buildAiConfirmStep(WizardContext& wizard, QWidget* parent);
[[nodiscard]] QWidget* buildAiGenerateStep(WizardContext& wizard, QWidget* parent);

// The AI job of the `ai` kind: start, poll, open the finished page. Owned by
// the frame for its whole life.
class AiLandingGeneration final {
public:
    explicit AiLandingGeneration(WizardContext& wizard);
    ~AiLandingGeneration();
    AiLandingGeneration(const AiLandingGeneration&) = delete;
    AiLandingGeneration& operator=(const AiLandingGeneration&) = delete;

    void goToAiGenerateStepAndStart();
    void start();  // also the Retry, after the frame reset the state
    void openGeneratedPage();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// --- curated images (step_images.cpp)

[[nodiscard]] QWidget* buildImagesStep(WizardContext& wizard, QWidget* parent);
void seedCuratedImagesFromProductIfNeeded(WizardContext& wizard);

// --- page length (step_length.cpp)

[[nodiscard]] QWidget* buildLengthStep(WizardContext& wizard, QWidget* parent);
// "Small", "Medium", ... for the confirm summary.
[[nodiscard]] QString lengthBucketTitleForRatio(ImageAspectRatio ratio, const QObject* context);

// --- image landing page generation, confirm and result steps (image_generation.cpp, step_confirm.cpp)

[[nodiscard]] QWidget* buildConfirmStep(WizardContext& wizard, QWidget* parent);
[[nodiscard]] QWidget* buildGenerateStep(WizardContext& wizard, QWidget* parent);

// The settings button of the confirm step: the options panel of the
// wizard's image run (nothing when the frame has none).
void showImageGenerationOptions(WizardContext& wizard);

// Where the image run reads the model catalogue: the remote catalogue above
// the wizard unless given (tests give their own).
struct ImageModelSource {
    std::function<std::vector<AIModel>(const QObject*)> imageModels = unifiedImageModels;
    std::function<std::vector<AIModel>(const QObject*)> textModels = unifiedTextModels;
    std::function<ImageModelGenerationProfile(const std::optional<QString>&, const QObject*)> profileFor =
        imageModelGenerationProfileFor;
};

// The image run of the `image` kind. Owned by the frame for its whole life.
class ImageLandingGeneration final {
public:
    explicit ImageLandingGeneration(WizardContext& wizard);
    ImageLandingGeneration(WizardContext& wizard, ImageModelSource models);
    ~ImageLandingGeneration();
    ImageLandingGeneration(const ImageLandingGeneration&) = delete;
    ImageLandingGeneration& operator=(const ImageLandingGeneration&) = delete;

    void goToGenerateStepAndStart();
    void start();  // also the Retry, after the frame reset the state
    void showOptionsPanel();
    // A newly chosen image model's limits applied to the settings.
    void applyModelParams(const QString& modelId);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace selvo::ui::landing_wizard
