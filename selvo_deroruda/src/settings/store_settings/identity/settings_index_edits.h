#pragma once

// The in-place edits of the settings index. Each saves through the index's
// writer, so a save outlives the dialog that started it; the dialogs show
// what the store held when their button was pressed.

#include "selvo/stores/store.h"

#include <QCoroTask>

class QWidget;

namespace selvo::ui::store_settings {

class StoreSettingsWriter;

enum class StoreTextField { name, title, description };

// A one-field dialog for the name, title or description.
void editStoreText(QWidget* context, StoreSettingsWriter* writer, const Store& store, StoreTextField field);
// The tagline dialog: title, address and the switch.
void editTagline(QWidget* context, StoreSettingsWriter* writer, const Store& store);
// The icon and logo panel; both addresses are always sent.
void editImages(QWidget* context, StoreSettingsWriter* writer, const Store& store);
// Asks first; "Delete" sends {"domain": null}.
QCoro::Task<> removeDomain(QWidget* context, StoreSettingsWriter* writer);

}  // namespace selvo::ui::store_settings
