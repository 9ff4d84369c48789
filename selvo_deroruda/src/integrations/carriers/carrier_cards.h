#pragma once

// The delivery-company cards of the integrations hub and the onboarding's
// delivery step, and the import tools card.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_card.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui::integrations {

[[nodiscard]] CarrierCardLayout noestCardLayout(CarrierCallsRef calls);
[[nodiscard]] CarrierCardLayout procolisCardLayout(CarrierCallsRef calls);
[[nodiscard]] CarrierCardLayout yalidineCardLayout(CarrierCallsRef calls);
[[nodiscard]] CarrierCardLayout zimouCardLayout(CarrierCallsRef calls);
[[nodiscard]] CarrierCardLayout ecomanagerCardLayout();
[[nodiscard]] CarrierCardLayout maystroCardLayout(CarrierCallsRef calls);
[[nodiscard]] CarrierCardLayout orderdzCardLayout();
[[nodiscard]] CarrierCardLayout ecotrackCardLayout(CarrierCallsRef calls);
[[nodiscard]] CarrierCardLayout mdmExpressCardLayout(CarrierCallsRef calls);
[[nodiscard]] CarrierCardLayout zrexpressCardLayout(CarrierCallsRef calls);

// The connection dialogs and panels, for the store they are opened on.
void showNoestDialog(QWidget* context, const Store& store);
void showProcolisDialog(QWidget* context, const Store& store);
void showYalidinExpressDialog(QWidget* context, const Store& store);
void showZimouDialog(QWidget* context, const Store& store, CarrierCallsRef calls);
void showEcomanagerDialog(QWidget* context, const Store& store);
void showMaystroDialog(QWidget* context, const Store& store);
void showOrderdzSettingsPanel(QWidget* context, const Store& store);
void showEcotrackSettingsPanel(QWidget* context, const Store& store, CarrierCallsRef calls);
void showEcotrackSetupWizard(QWidget* context, const Store& store, CarrierCallsRef calls);
void showMdmExpressSetupWizard(QWidget* context, const Store& store, CarrierCallsRef calls);
void showMdmExpressSettingsPanel(QWidget* context, const Store& store, CarrierCallsRef calls);
void showZrexpressSetupWizard(QWidget* context, const Store& store, CarrierCallsRef calls);
void showZrexpressSettingsPanel(QWidget* context, const Store& store, CarrierCallsRef calls);

// POST …/zrexpress/setupWebhook without a body; "Webhook setup successfully"
// when asked and `context` lives. A failure reaches the caller.
QCoro::Task<> setupZrexpressWebhook(QWidget* context, Store store, bool showSuccessSnackbar, CarrierCallsRef calls);

// The address Yalidine calls: the API base + "/stores/<id>/integrations/yalidine/webhook".
[[nodiscard]] QString yalidineWebhookUrl(const Store& store, const CarrierCallsRef& calls);

// The first-connection defaults, build settings.
[[nodiscard]] QString ecomanagerDefaultBaseUrl();
[[nodiscard]] QString orderdzDefaultEndpoint();
[[nodiscard]] QString maystroDefaultApiUrl();

// The hub card leading to the product import tools of `store`.
[[nodiscard]] QWidget* importToolsCard(QWidget* parent, const Store& store);

// A card for `blueprint`, following the current store.
[[nodiscard]] QWidget* carrierCard(QWidget* parent, CarrierCardLayout blueprint, const Store& store);

}  // namespace selvo::ui::integrations
