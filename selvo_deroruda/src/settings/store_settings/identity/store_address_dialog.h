#pragma once

#include "selvo/stores/embadded_address.h"

#include <optional>

class QWidget;

namespace selvo::ui::store_settings {

class StoreSettingsWriter;

// The store's main address: one country drop-down over the current store's
// configured countries (read once, at opening); every other part is carried
// over from `address`. Save writes what the dialog changed over the address the
// store holds when the write leaves (addressOver), through `writer`: the dialog
// stays open and busy until the write is accepted, and a refusal shows in its
// alert card with the choice kept for the next Save. Cancel sends nothing.
void showStoreAddressDialog(QWidget* context, StoreSettingsWriter* writer, std::optional<EmbaddedAddress> address);

}  // namespace selvo::ui::store_settings
