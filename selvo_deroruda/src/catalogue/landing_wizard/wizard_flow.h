#pragma once

// The pure rules of the wizard frame: the steps of each kind, the current
// step, and the bottom bar's main button (label, enabled rule, action).

#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_state.h"

#include <vector>

namespace selvo::ui::landing_wizard {

// The steps after the type step for `type`.
[[nodiscard]] std::vector<ProductLandingPageWizardStepId> stepsForType(ProductLandingPageWizardType type);
// `wizardType` and the steps of the kind, without `config` when a product is preset.
[[nodiscard]] std::vector<ProductLandingPageWizardStepId> wizardFlow(ProductLandingPageWizardType type,
                                                                     bool hasPresetProduct);
// The step at `index`, clamped to the flow; `wizardType` for an empty flow.
[[nodiscard]] ProductLandingPageWizardStepId stepAt(const std::vector<ProductLandingPageWizardStepId>& flow,
                                                    int index);

// The main button's texts, by the group they come from.
enum class PrimaryLabel {
    next,           // step0.next
    configNext,     // step1.next
    create,         // step1.create
    generate,       // step2Confirm.generate
    done,           // step3.done
    retry,          // step3.retry
    aiGenerate,     // stepAiConfirm.generate
    aiOpenEditor,   // stepAiGenerate.openEditor
    aiRetry,        // stepAiGenerate.retry
};

enum class PrimaryAction {
    next,
    createEmpty,
    createAiPlus,
    createFromTemplate,
    startGeneration,
    createImagePage,
    retryGeneration,
    startAiGeneration,
    openAiPage,
    retryAiGeneration,
    none,
};

// What the rules read of the state.
struct PrimaryFacts final {
    ProductLandingPageWizardStepId step = ProductLandingPageWizardStepId::wizardType;
    ProductLandingPageWizardType type = ProductLandingPageWizardType::custom;
    bool hasPresetProduct = false;
    bool nameFilled = false;  // the trimmed name is not empty
    bool hasProduct = false;
    bool anyAiPlusRowEnabled = false;
    bool hasApiTemplate = false;
    bool curatedImagesReady = false;  // some images, none still uploading
    bool aspectRatioHasValue = false;
    GenerationState generation = GenerationState::idle;
    bool hasGeneratedImage = false;
    bool hasAiPageId = false;
    bool hasAiStoreId = false;
};

[[nodiscard]] PrimaryFacts primaryFactsOf(const WizardState& state, ProductLandingPageWizardStepId step,
                                          bool hasPresetProduct);
[[nodiscard]] PrimaryLabel primaryLabel(const PrimaryFacts& facts);
[[nodiscard]] bool primaryEnabled(const PrimaryFacts& facts);
[[nodiscard]] PrimaryAction primaryAction(const PrimaryFacts& facts);

// Previous: not on the first step, not while generating or creating.
[[nodiscard]] bool previousEnabled(int stepIndex, bool isGenerating, bool isCreatingPage);

// The images of the DZD estimate: curated images that are uploaded, plus
// composer images that are uploaded and not curated already.
[[nodiscard]] int estimateReferenceImageCount(const WizardState& state);
// Composer audio, plus the store and product attachments a product brings.
[[nodiscard]] int estimateExtraAttachmentCount(const WizardState& state);

// The default page name: "New Landing Page", or "<product name> Landing Page".
[[nodiscard]] QString defaultPageName(const std::optional<Product>& product);

}  // namespace selvo::ui::landing_wizard
