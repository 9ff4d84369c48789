#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui::store_settings {

// The store's receive-money QR code ({"version":1,"type":"store","data":id});
// both copy buttons copy that text. Completes when the dialog closes.
QCoro::Task<> showStoreQRCodeDisplayDialog(QWidget* context, QString storeId, QString storeName);

}  // namespace selvo::ui::store_settings
