#pragma once

class QWidget;
class QString;

namespace selvo::ui::integrations {

// The integrations hub of /stores/:storeId/integrations: the loading logo
// until the stores holder has a current store, then the hub of that store,
// following it (the route's store id is only required to be there).
[[nodiscard]] QWidget* createIntegrationsPage(QWidget* parent);

// The hub's decorative artwork on the storage host (a build setting).
[[nodiscard]] QString integrationsArtworkUrl();

}  // namespace selvo::ui::integrations
