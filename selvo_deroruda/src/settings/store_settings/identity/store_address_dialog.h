#pragma once

#include "selvo/stores/embadded_address.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace selvo::ui::store_settings {

// The store's main address: one country drop-down over the current store's
// configured countries (read once, at opening); every other part is carried
// over from `address`. Completes with the address to save, or nothing on
// Cancel or dismissal. Saves nothing itself.
QCoro::Task<std::optional<EmbaddedAddress>> showCreateOrEditEmbeddedAddressDialog(
    QWidget* context, std::optional<EmbaddedAddress> address);

}  // namespace selvo::ui::store_settings
