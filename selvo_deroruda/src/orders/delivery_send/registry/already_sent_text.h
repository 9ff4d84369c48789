#pragma once

#include "selvo/delivery/delivery_errors.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <exception>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// "Order <id> is already sent to <courier>", with the courier's tracking when it
// shows one, in the language of `texts`.
[[nodiscard]] QString alreadySentText(const DeliveryAlreadySent& held, const i18n::Translations& texts);
// The same, read again in the language it shows in.
[[nodiscard]] Wording alreadySentWording(const DeliveryAlreadySent& held);

// A courier call refused for the order's state in the language of `texts`: already
// sent, changed meanwhile, its link changed meanwhile, no parcel at the courier; any
// other (the program's own check) "Something went wrong", its line kept for the log.
[[nodiscard]] QString deliveryStateText(const DeliveryStateError& error, const i18n::Translations& texts);
// The same for a failure that is a DeliveryStateError, or a hand-over the guard left
// open (HandoverException: outcome unknown, created but not recorded, being sent),
// read again in the language it shows in.
[[nodiscard]] Wording deliveryStateWording(std::exception_ptr failure);

}  // namespace selvo::ui
