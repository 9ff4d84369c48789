#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

namespace selvo::ui::landing_wizard {

void showWizardTemplatePanel(WizardContext&) {}

void createLandingPage(WizardContext&, JsonMap, AfterCreate, bool) {}

}  // namespace selvo::ui::landing_wizard
