#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

namespace selvo::ui::landing_wizard {

void onAttachmentsChanged(WizardContext& wizard, std::vector<Attachment> attachments)
{
    wizard.state().composerAttachments = std::move(attachments);
    wizard.rebuild();
}

void handleComposerPaste(WizardContext&) {}

void insertTextAtSelection(WizardContext&, const QString&) {}

}  // namespace selvo::ui::landing_wizard
