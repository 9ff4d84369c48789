#pragma once

// The delivery-company cards of the integrations hub and the onboarding's
// delivery step, and the import tools card.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_card.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui::integrations {

[[nodiscard]] CarrierCardLayout noestCardLayout();
[[nodiscard]] CarrierCardLayout procolisCardLayout();
[[nodiscard]] CarrierCardLayout yalidineCardLayout();
[[nodiscard]] CarrierCardLayout zimouCardLayout();
[[nodiscard]] CarrierCardLayout ecomanagerCardLayout();
[[nodiscard]] CarrierCardLayout maystroCardLayout();
[[nodiscard]] CarrierCardLayout orderdzCardLayout();
[[nodiscard]] CarrierCardLayout ecotrackCardLayout();
[[nodiscard]] CarrierCardLayout mdmExpressCardLayout();
[[nodiscard]] CarrierCardLayout zrexpressCardLayout();

// The connection dialogs and panels, for the store they are opened on.
void showNoestDialog(QWidget* context, const Store& store);
void showProcolisDialog(QWidget* context, const Store& store);
void showYalidinExpressDialog(QWidget* context, const Store& store);
void showZimouDialog(QWidget* context, const Store& store);
void showEcomanagerDialog(QWidget* context, const Store& store);
void showMaystroDialog(QWidget* context, const Store& store);
void showOrderdzSettingsPanel(QWidget* context, const Store& store);
void showEcotrackSettingsPanel(QWidget* context, const Store& store);
void showEcotrackSetupWizard(QWidget* context, const Store& store);
void showMdmExpressSetupWizard(QWidget* context, const Store& store);
void showMdmExpressSettingsPanel(QWidget* context, const Store& store);
void showZrexpressSetupWizard(QWidget* context, const Store& store);
void showZrexpressSettingsPanel(QWidget* context, const Store& store);

// POST …/zrexpress/setupWebhook without a body; "Webhook setup successfully"
// when asked and `context` lives. A failure reaches the caller.
QCoro::Task<> setupZrexpressWebhook(QWidget* context, Store store, bool showSuccessSnackbar = true);

// The address Yalidine calls: the API base + "/stores/<id>/integrations/yalidine/webhook".
[[nodiscard]] QString yalidineWebhookUrl(const Store& store);

// The first-connection defaults, build settings.
[[nodiscard]] QString ecomanagerDefaultBaseUrl();
[[nodiscard]] QString orderdzDefaultEndpoint();
[[nodiscard]] QString maystroDefaultApiUrl();

// The hub card leading to the product import tools of `store`.
[[nodiscard]] QWidget* importToolsCard(QWidget* parent, const Store& store);

// A card for `blueprint`, following the current store.
[[nodiscard]] QWidget* carrierCard(QWidget* parent, CarrierCardLayout blueprint, const Store& store);

}  // namespace selvo::ui::integrations
