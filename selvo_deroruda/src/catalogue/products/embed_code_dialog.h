#pragma once

#include <QString>

class QWidget;

namespace selvo::ui {

class Route;

// The embed snippet of one product (HTML or script) with theme, width and
// height, copied to the clipboard. Nothing reaches the server.
Route* showEmbedCodeSetupDialog(QWidget* context, const QString& productId);

}  // namespace selvo::ui
