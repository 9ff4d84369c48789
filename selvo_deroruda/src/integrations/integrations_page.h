#pragma once

#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"

class QWidget;
class QString;

namespace selvo::ui::integrations {

// The integrations hub of /stores/:storeId/integrations: the loading logo
// until the stores holder's current store is `storeId`, then the hub of that
// store, following it; the loading logo again while another store is current.
// An empty `storeId` shows whichever store is current. Its cards and their
// dialogs send through `calls`.
[[nodiscard]] QWidget* createIntegrationsPage(QWidget* parent, const QString& storeId, IntegrationsCallsRef calls);

// The hub's decorative artwork on the storage host (a build setting).
[[nodiscard]] QString integrationsArtworkUrl();

}  // namespace selvo::ui::integrations
