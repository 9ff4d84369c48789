#pragma once

#include "selvo_deroruda/src/integrations/widgets/service_card.h"

namespace selvo::ui::integrations {

// The Clarity card of the hub: connect opens the setup wizard; connected, the
// settings form and a waited disconnect (the card changes once the answer is in).
[[nodiscard]] ServiceCardLayout clarityCardLayout();
[[nodiscard]] ServiceState clarityState(const StoreIntegrations& record);

}  // namespace selvo::ui::integrations
