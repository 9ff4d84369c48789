#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace selvo::ui {

// The products list's diagnostic lines ("[ProductsList] t=..."); debug lines
// are off unless the logging rules turn them on.
Q_DECLARE_LOGGING_CATEGORY(lcProductsList)

// The text form of a failure (its what(), or "Unknown error").
[[nodiscard]] QString productsErrorText(const std::exception_ptr& error);
// What a refused write tells: the platform's own messages, else productsErrorText.
[[nodiscard]] QString productsFailureText(const std::exception_ptr& error);

}  // namespace selvo::ui
