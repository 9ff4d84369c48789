#pragma once

// The four store-service cards of the hub and their settings openers.

#include "selvo_deroruda/src/integrations/widgets/service_card.h"

namespace selvo::ui::integrations {

[[nodiscard]] ServiceCardSpec aiCardSpec();
[[nodiscard]] ServiceCardSpec customFieldsCardSpec();
[[nodiscard]] ServiceCardSpec paymentCardSpec();
[[nodiscard]] ServiceCardSpec googleAnalyticsCardSpec();

// The settings panels of the AI, custom-fields and payment members; each opens
// for the freshest copy of the store and returns at once.
void showAiSettingsPanel(QWidget* context, const Store& store);
void showCustomFieldsSettingsPanel(QWidget* context, const Store& store);
void showPaymentSettingsPanel(QWidget* context, const Store& store);

}  // namespace selvo::ui::integrations
