#pragma once

// The four store-service cards of the hub and their settings openers.

#include "selvo_deroruda/src/integrations/forms/ai_integration_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/payment_methods_dialog_content.h"
#include "selvo_deroruda/src/integrations/widgets/service_card.h"

namespace selvo::ui::integrations {

[[nodiscard]] ServiceCardLayout aiCardLayout();
[[nodiscard]] ServiceCardLayout customFieldsCardLayout();
[[nodiscard]] ServiceCardLayout paymentCardLayout(IntegrationsCallsRef calls);
[[nodiscard]] ServiceCardLayout googleAnalyticsCardLayout();


}  // namespace selvo::ui::integrations
