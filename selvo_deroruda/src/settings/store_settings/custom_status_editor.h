#pragma once

// The custom status editor panel and the delete confirmation.

#include "selvo/stores/custom_status_mapping.h"

#include <optional>

class QWidget;

namespace selvo::ui::store_settings {

class StoreSettingsWriter;

// Adds (no position) or edits the status at `position`; `seed` fills the inputs.
void openStatusEditor(QWidget* context, StoreSettingsWriter* writer, std::optional<int> position,
                      std::optional<CustomStatusMapping> seed);
void openDeleteStatusPanel(QWidget* context, StoreSettingsWriter* writer, const CustomStatusMapping& status);

}  // namespace selvo::ui::store_settings
