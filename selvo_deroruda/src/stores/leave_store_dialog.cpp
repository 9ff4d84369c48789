#include "selvo_deroruda/src/stores/leave_store_dialog.h"

namespace selvo::ui {

void showLeaveStoreDialog(QWidget*, const StoreMember&, const QString&) {}

}  // namespace selvo::ui
