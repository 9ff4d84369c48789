#pragma once

// The four store-service cards of the hub and their settings openers.

#include "selvo_deroruda/src/integrations/forms/ai_integration_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/custom_fields_dialog_content.h"
#include "selvo_deroruda/src/integrations/forms/payment_methods_dialog_content.h"
#include "selvo_deroruda/src/integrations/widgets/service_card.h"

namespace selvo::ui::integrations {

[[nodiscard]] ServiceCardSpec aiCardSpec();
[[nodiscard]] ServiceCardSpec customFieldsCardSpec();
[[nodiscard]] ServiceCardSpec paymentCardSpec();
[[nodiscard]] ServiceCardSpec googleAnalyticsCardSpec();


}  // namespace selvo::ui::integrations
