#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

#include <QWidget>

namespace selvo::ui::landing_wizard {

QWidget* buildLengthStep(WizardContext&, QWidget* parent)
{
    return new QWidget(parent);
}

QString lengthBucketTitleForRatio(ImageAspectRatio, const QObject*)
{
    return {};
}

}  // namespace selvo::ui::landing_wizard
