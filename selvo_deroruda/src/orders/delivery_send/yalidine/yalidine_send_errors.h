#pragma once

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <exception>
#include <optional>

namespace selvo {
class SelvoValidationException;
class YalidineApiException;
}

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// A validation refusal as field errors: its first message, and per named field its
// last message.
[[nodiscard]] LaravelValidationError laravelErrorOfValidation(const SelvoValidationException& error);

// What the send panel shows after a send: nothing on success; an inline error with
// the fields it names; or the text of another failure, without fields. The
// order is unsent after either, and the panel stays open.
struct YalidineSendOutcome final {
    std::optional<LaravelValidationError> inlineError;
    std::optional<QString> snackError;
};
// In the language of `texts`.
[[nodiscard]] YalidineSendOutcome yalidineSendOutcome(const std::exception_ptr& failure, const i18n::Translations& texts);

// What a Yalidine refusal says: Yalidine's words, or the app's for its kind.
[[nodiscard]] QString yalidineRefusalText(const YalidineApiException& refusal, const i18n::Translations& texts);
// The line of a refusal Yalidine gave no words of its own for, read in the language it shows
// in; nothing for any other failure.
[[nodiscard]] std::optional<Wording> yalidineRefusalWording(const std::exception_ptr& failure);

// Why an order's parcel request could not be prepared, read in the language it shows
// in: no pickup centre, a store without Yalidine, else deliveryFailureWording.
[[nodiscard]] Wording yalidineRequestWording(const std::exception_ptr& failure);

// The form frame's card for an inline error: its message, then one "• " line per field.
[[nodiscard]] SelvoValidationException inlineErrorForForm(const LaravelValidationError& error);

}  // namespace selvo::ui
