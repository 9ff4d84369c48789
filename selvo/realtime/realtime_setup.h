#pragma once

#include "transmit_client/transmit_options.h"

#include <QString>

namespace transmit {
class Transmit;
}

namespace selvo {

class HttpClient;

// The hub base for an API base URL: its origin (scheme, host and port), no path.
[[nodiscard]] QString realtimeHubBase(const QString& apiBaseUrl);

// A fresh realtime client id: 24 characters [a-z0-9], starting with a letter,
// from the system's secure random source. Never write it to a log.
[[nodiscard]] QString generateRealtimeClientId();

// The hub client options of the SDK's initialisation: the hub on the API's
// origin, the given client id, subscribe calls over `client`, the standard
// back-off and heartbeat, and handlers that write to the developer log.
[[nodiscard]] transmit::TransmitOptions realtimeOptions(const QString& apiBaseUrl, const QString& clientId,
                                                        HttpClient& client);

// Adds the message listener that writes "-- Received message on <channel>" to the developer log.
void logReceivedMessages(transmit::Transmit& hub);

}  // namespace selvo
