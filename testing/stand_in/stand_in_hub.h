#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace selvo::testing {

// One open events stream: its own channels and what waits to be written.
struct HubStream {
    std::string uid;
    std::set<std::string> channels;
    std::deque<std::string> queue;
    bool closed = false;
    int socket = -1;  // the connection, to see the client leave while idle; -1 when not found
};

// The hub's book of streams, kept as the platform's hub keeps it: channels
// belong to a stream, a uid names the stream opened last for it, and the end
// of any stream of a uid forgets that name, even when a newer stream holds it
// (its later subscribes are then refused). Not locked: its owner locks.
class HubBook final {
public:
    // Opens a stream; from now on the uid names it.
    std::shared_ptr<HubStream> open(const std::string& uid);
    // The stream ended: forgets it and the uid's name.
    void close(const std::shared_ptr<HubStream>& stream);
    void clear();

    // The status of a subscribe (or unsubscribe) call of body {uid, channel}:
    // 500 without a channel, 400 without a uid or when no stream is named by
    // it, else 204. Unsubscribe answers 204 whatever it is given.
    int subscribe(const nlohmann::ordered_json& body);
    int unsubscribe(const nlohmann::ordered_json& body);

    // Queues one {channel, payload} frame on every stream holding the channel.
    void broadcast(const std::string& channel, const nlohmann::ordered_json& payload);
    // The channels of the stream the uid names (none without one).
    [[nodiscard]] std::vector<std::string> channelsOf(const std::string& uid) const;
    [[nodiscard]] const std::vector<std::shared_ptr<HubStream>>& streams() const { return m_streams; }

private:
    std::vector<std::shared_ptr<HubStream>> m_streams;
    std::map<std::string, std::shared_ptr<HubStream>> m_named;
};

// What the hub writes first on every stream, and its ping message.
inline constexpr const char* kHubHello = ":ok\n\n";
[[nodiscard]] std::string hubPingFrame();

// The connected socket of this process whose peer port and local port are
// these (the stream's connection), or -1.
[[nodiscard]] int connectedSocket(int remotePort, int localPort);
#ifndef _WIN32
// Whether the peer of a connected socket closed it (reads nothing off it).
[[nodiscard]] bool peerLeft(int socket);
#endif

}  // namespace selvo::testing
