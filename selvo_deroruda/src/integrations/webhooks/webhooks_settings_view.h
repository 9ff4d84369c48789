#pragma once

#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"

class QString;
class QWidget;

namespace selvo::ui::webhooks {

// The webhooks screen of /stores/:storeId/integrations/webhooks: the loading
// page until the current store of the stores holder is the path's store, then
// that store's webhooks integration, every change saved at once from the
// freshest copy of the store; the tests are sent through `calls`.
[[nodiscard]] QWidget* createWebhooksSettingsView(const QString& storeId, integrations::IntegrationsCallsRef calls,
                                                  QWidget* parent);

}  // namespace selvo::ui::webhooks
