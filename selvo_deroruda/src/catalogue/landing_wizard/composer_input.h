#pragma once

// The wizard's side of the AI kit's composer input (ai_kit/composer_input.h):
// its pending references count the composer's chips, and a paste's chip goes
// into the composer's attachments.

#include "selvo_deroruda/src/ai/ai_kit/composer_input.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_context.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace selvo::ui::landing_wizard {

// "pending://<µs since the epoch>_<count of composer attachments>".
[[nodiscard]] QString createPendingRef(const WizardState& state);

// Adds a pending image chip to the composer, uploads `bytes` into the
// reference folder and puts the uploaded image in the chip's place. A failed
// upload removes the chip and is not reported.
QCoro::Task<> uploadReferenceBytes(WizardContext& wizard, QByteArray bytes);

}  // namespace selvo::ui::landing_wizard
