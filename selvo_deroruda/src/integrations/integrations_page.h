#pragma once

class QWidget;
class QString;

namespace selvo::ui::integrations {

// The integrations hub of /stores/:storeId/integrations: the loading logo
// until the stores holder's current store is `storeId`, then the hub of that
// store, following it; the loading logo again while another store is current.
// An empty `storeId` shows whichever store is current.
[[nodiscard]] QWidget* createIntegrationsPage(QWidget* parent, const QString& storeId = {});

// The hub's decorative artwork on the storage host (a build setting).
[[nodiscard]] QString integrationsArtworkUrl();

}  // namespace selvo::ui::integrations
