#pragma once

#include "selvo/delivery/delivery_errors.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// "Order <id> is already sent to <courier>", with the courier's tracking when it
// shows one, in the language of `texts`.
[[nodiscard]] QString alreadySentText(const DeliveryAlreadySent& held, const i18n::Translations& texts);
// The same, read again in the language it shows in.
[[nodiscard]] Wording alreadySentWording(const DeliveryAlreadySent& held);

}  // namespace selvo::ui
