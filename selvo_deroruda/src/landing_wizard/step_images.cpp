#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

#include <QWidget>

namespace selvo::ui::landing_wizard {

QWidget* buildImagesStep(WizardContext&, QWidget* parent)
{
    return new QWidget(parent);
}

void seedCuratedImagesFromProductIfNeeded(WizardContext&) {}

}  // namespace selvo::ui::landing_wizard
