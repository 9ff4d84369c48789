#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integrations_calls.h"
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/integrations/widgets/service_card.h"

#include <QUrl>
#include <QWidget>

namespace selvo::ui::integrations {

// A linked store: its googleSheet member holds the Google grant.
[[nodiscard]] bool isGoogleSheetsLinked(const std::optional<Store>& store);
// Whether an authorization address may be opened: https, or http on loopback.
[[nodiscard]] bool isOpenableAuthUrl(const QUrl& url);

// The page of /stores/:storeId/integrations/google-sheets: follows the stores
// holder; the settings of a linked current store, else the link dialog
// ("Link" opens the authorization page asked through `calls`, then "Refresh"
// reads the store again). The settings' file and tab lists and header sync go
// through `sheets`.
[[nodiscard]] QWidget* createGoogleSheetsIntegrationSettingsPage(IntegrationsCallsRef calls,
                                                                 ProductIntegrationsCallsRef sheets, QWidget* parent);

// The hub card: connect and settings go to the page, the overview panel's
// settings close it first, disconnect replaces only googleSheet.
[[nodiscard]] ServiceCardLayout googleSheetsCardLayout();

}  // namespace selvo::ui::integrations
