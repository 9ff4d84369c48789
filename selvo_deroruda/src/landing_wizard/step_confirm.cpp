#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

#include <QWidget>

namespace selvo::ui::landing_wizard {

QWidget* buildConfirmStep(WizardContext&, QWidget* parent)
{
    return new QWidget(parent);
}

QWidget* buildGenerateStep(WizardContext&, QWidget* parent)
{
    return new QWidget(parent);
}

}  // namespace selvo::ui::landing_wizard
