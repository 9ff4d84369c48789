#pragma once

// The start of the SDK, the one step of start-up that reaches its root;
// `startSdk` is in sdk/sdk_start.cpp.

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvo {
class SelvoStorage;
}

namespace selvo::ui {

// Opens the connection to the server at `baseUrl` that the start's first
// requests take, while the session is still being read.
void connectAhead(const QString& baseUrl);

// Starts the SDK against `baseUrl` with the session kept in `storage`; the
// push token comes from `pushToken`. Throws when its last step, the remote
// configuration, fails (the rest has started by then).
QCoro::Task<> startSdk(QString baseUrl, std::function<QCoro::Task<std::optional<QString>>()> pushToken,
                       std::shared_ptr<SelvoStorage> storage);

}  // namespace selvo::ui
