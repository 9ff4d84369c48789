#pragma once

#include <QLoggingCategory>

namespace transmit {

// The developer log of the realtime client.
Q_DECLARE_LOGGING_CATEGORY(realtimeLog)

}  // namespace transmit
