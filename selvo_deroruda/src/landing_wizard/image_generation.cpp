#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

namespace selvo::ui::landing_wizard {

struct ImageLandingGeneration::Impl {
    WizardContext* wizard;
};

ImageLandingGeneration::ImageLandingGeneration(WizardContext& wizard) : m_impl(std::make_unique<Impl>(Impl{&wizard})) {}

ImageLandingGeneration::~ImageLandingGeneration() = default;

void ImageLandingGeneration::goToGenerateStepAndStart() {}

void ImageLandingGeneration::start() {}

void ImageLandingGeneration::showOptionsPanel() {}

void ImageLandingGeneration::applyModelParams(const QString&) {}

}  // namespace selvo::ui::landing_wizard
