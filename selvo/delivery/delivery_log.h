#pragma once

#include <QLoggingCategory>

#include <exception>
#include <string>

namespace selvo {

// The developer log of the courier services. Lines name orders by id and errors by
// kind and status; they never carry credentials, customer names, phones or bodies.
Q_DECLARE_LOGGING_CATEGORY(deliveryLog)

// A short description of a failure that is safe to log: the HTTP status or
// transport kind, or the error's own message for the SDK's fixed-text errors.
[[nodiscard]] std::string describeDeliveryError(const std::exception_ptr& error);

}  // namespace selvo
