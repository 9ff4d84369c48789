#pragma once

#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui::store_settings {

// Opens the custom domain set-up guide of `storeId` in a side panel (a bottom
// sheet on compact windows): add the name, add the DNS records of a method,
// check them. With an initial name it first asks for the domain's status.
// Returns at once; the panel closes only by its own controls.
void openDomainSetupPanel(QWidget* context, StoreSettingsCallsRef calls, const QString& storeId,
                          const QString& initialName = {});

// Asks whether to delete the store's custom domain, in the language the
// window shows (its texts follow a switch while it is open). True from its
// Delete only; Cancel, the barrier and Escape say no.
QCoro::Task<bool> askDomainRemoval(QWidget* context);

}  // namespace selvo::ui::store_settings
