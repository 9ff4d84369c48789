#pragma once

#include <QWidget>

namespace selvo::ui {

class ProductEditorModel;

// The panel of fields the main form leaves out: title, integrations, the
// custom template switch, inventory (SKU, stock, cost, barcode), status and
// type. Every control writes into the model at once; nothing is saved here.
[[nodiscard]] QWidget* createAdvancedSettingsPanel(ProductEditorModel& model, QWidget* context);

}  // namespace selvo::ui
