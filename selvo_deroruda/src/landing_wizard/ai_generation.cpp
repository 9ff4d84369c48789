#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

#include <QWidget>

namespace selvo::ui::landing_wizard {

struct AiLandingGeneration::Impl {
    WizardContext* wizard;
};

AiLandingGeneration::AiLandingGeneration(WizardContext& wizard) : m_impl(std::make_unique<Impl>(Impl{&wizard})) {}

AiLandingGeneration::~AiLandingGeneration() = default;

void AiLandingGeneration::goToAiGenerateStepAndStart() {}

void AiLandingGeneration::start() {}

void AiLandingGeneration::openGeneratedPage() {}

QWidget* buildAiConfirmStep(WizardContext&, QWidget* parent)
{
    return new QWidget(parent);
}

QWidget* buildAiGenerateStep(WizardContext&, QWidget* parent)
{
    return new QWidget(parent);
}

}  // namespace selvo::ui::landing_wizard
