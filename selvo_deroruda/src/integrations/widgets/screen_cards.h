#pragma once

// The hub cards whose settings are full-page screens: webhooks and order
// security. Their settings actions go to /stores/<id>/integrations/<screen>.

#include "selvo_deroruda/src/integrations/widgets/service_card.h"

namespace selvo::ui::integrations {

[[nodiscard]] ServiceCardLayout webhooksCardLayout();
[[nodiscard]] ServiceCardLayout securityCardLayout();

// Replaces the current location with the store's integration screen.
void openIntegrationScreen(QWidget* context, const Store& store, const QString& screen);

}  // namespace selvo::ui::integrations
