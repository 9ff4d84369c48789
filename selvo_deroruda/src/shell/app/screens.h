#pragma once

#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/shell/router/route_def.h"

// The builders of the screens the route table shows, one place to plug a
// finished screen into its route.
namespace selvo::ui::screens {

// The template service's address the template screens use: the build's own
// unless the application was started with another (tests point it at their
// stand-in server).
void useTemplateHost(const QString& host);
[[nodiscard]] QString templateHost();

[[nodiscard]] ScreenBuilder auth();
[[nodiscard]] ScreenBuilder storesHome();
[[nodiscard]] ScreenBuilder inviteAcceptance();
[[nodiscard]] ScreenBuilder storeOverview();
[[nodiscard]] ScreenBuilder mediaBrowser();
[[nodiscard]] ScreenBuilder ordersPage();
// The order page: create (no :orderId) or edit.
[[nodiscard]] ScreenBuilder orderPage();
[[nodiscard]] ScreenBuilder productsList();
// The product editor of /stores/:storeId/products/create and /:productId.
[[nodiscard]] ScreenBuilder productEditor();
[[nodiscard]] ScreenBuilder landingPagesPage();
// /stores/:storeId/productLandingPages/:pageId, from the route's page or by id.
[[nodiscard]] ScreenBuilder landingPageEditor();
// /stores/:storeId/template: the store's storefront template editor.
[[nodiscard]] ScreenBuilder templateEditor();
// /stores/:storeId/templates: the store templates marketplace.
[[nodiscard]] ScreenBuilder templatesView();
// The landing page wizard of /stores/:storeId/productLandingPages/create/wizard.
[[nodiscard]] ScreenBuilder landingPageWizard();
[[nodiscard]] ScreenBuilder analyticsView();
[[nodiscard]] ScreenBuilder leaderboardView();
[[nodiscard]] ScreenBuilder productReportView();
[[nodiscard]] ScreenBuilder statisticsView();
[[nodiscard]] ScreenBuilder profile();
// The AI image studio: ?generationId= opens a generation, image bytes as the
// navigation's extra start an edit.
[[nodiscard]] ScreenBuilder imageGen();
[[nodiscard]] ScreenBuilder imageGenGallery();
// The landing-page image generator; its inputs come in the navigation's extra.
[[nodiscard]] ScreenBuilder imageLandingPageGen();
// The logo studio of /tools/logoStudio.
[[nodiscard]] ScreenBuilder logoStudio();
// The integrations hub of /stores/:storeId/integrations.
[[nodiscard]] ScreenBuilder integrationsPage(integrations::IntegrationsCallsRef calls);
// The import tools page and the wizards of its five sources.
[[nodiscard]] ScreenBuilder importToolsPage();
[[nodiscard]] ScreenBuilder youcanImport();
[[nodiscard]] ScreenBuilder woocommerceImport();
[[nodiscard]] ScreenBuilder storeinoImport();
[[nodiscard]] ScreenBuilder foorwebImport();
[[nodiscard]] ScreenBuilder lightfunnelsImport();
// /stores/:storeId/pos: the point of sale of the current store.
[[nodiscard]] ScreenBuilder posView();
// The store dashboard frame around every "/stores/<id>/…" page.
[[nodiscard]] FrameBuilder storeDashboard();

}  // namespace selvo::ui::screens
