#pragma once

#include <QString>

class QWidget;

namespace selvo::ui {

class Route;

// The embed snippet of one product of the store (HTML or script) with theme,
// width and height, copied to the clipboard. Nothing reaches the server. The
// store's address follows the stores holder: Copy waits until it has the store.
Route* showEmbedCodeSetupDialog(QWidget* context, const QString& storeId, const QString& productId);

}  // namespace selvo::ui
