#pragma once

#include <QString>

namespace transmit {

enum class TransmitStatus { initializing, connecting, connected, disconnected, reconnecting };

[[nodiscard]] QString toString(TransmitStatus status);

}  // namespace transmit
