#pragma once

#include "selvo/delivery/laravel_validation_error.h"

#include <QString>

#include <exception>
#include <optional>

namespace selvo {
class SelvoValidationException;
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
[[nodiscard]] YalidineSendOutcome yalidineSendOutcome(const std::exception_ptr& failure, const QString& unexpected);

// The form frame's card for an inline error: its message, then one "• " line per field.
[[nodiscard]] SelvoValidationException inlineErrorForForm(const LaravelValidationError& error);

}  // namespace selvo::ui
