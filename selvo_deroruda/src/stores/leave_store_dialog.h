#pragma once

#include "selvo/stores/store_member.h"

#include <QString>

class QWidget;

namespace selvo::ui {

// Asks the member to confirm leaving the store. The dialog comes with the
// members screens; until then this does nothing.
void showLeaveStoreDialog(QWidget* context, const StoreMember& member, const QString& storeId);

}  // namespace selvo::ui
