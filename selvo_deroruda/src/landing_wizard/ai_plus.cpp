#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

#include <QWidget>

namespace selvo::ui::landing_wizard {

std::vector<AiPlusLandingSectionRow> defaultAiPlusLandingSectionRows()
{
    std::vector<AiPlusLandingSectionRow> rows;
    for (const char* id : {"navbar", "hero", "logoCloud", "features", "testimonials", "faq", "cta", "orderForm",
                           "gallery", "footer"})
        rows.push_back({QString::fromLatin1(id), true});
    return rows;
}

QWidget* buildAiPlusStructureStep(WizardContext&, QWidget* parent)
{
    return new QWidget(parent);
}

void createAiPlusPage(WizardContext&) {}

}  // namespace selvo::ui::landing_wizard
