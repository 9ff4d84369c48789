#pragma once

#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"

class QString;
class QWidget;

namespace selvo::ui::security {

// The order security screen of /stores/:storeId/integrations/security: the
// loading page until the current store is the path's store, then the form
// filled once from that store; the master switch and Save write the
// `security` member of the freshest copy of the store. The countries come
// through `calls`.
[[nodiscard]] QWidget* createSecurityIntegrationSettingsView(const QString& storeId,
                                                            integrations::IntegrationsCallsRef calls, QWidget* parent);

}  // namespace selvo::ui::security
