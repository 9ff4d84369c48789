#include "testing/stand_in/stand_in_hub.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#ifndef _WIN32
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

std::optional<std::string> textMember(const ordered_json& body, const char* key)
{
    if (!body.is_object())
        return std::nullopt;
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

#ifndef _WIN32
int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}
#endif

}  // namespace

std::shared_ptr<HubStream> HubBook::open(const std::string& uid)
{
    auto stream = std::make_shared<HubStream>();
    stream->uid = uid;
    m_streams.push_back(stream);
    m_named[uid] = stream;
    return stream;
}

void HubBook::close(const std::shared_ptr<HubStream>& stream)
{
    stream->closed = true;
    if (std::erase(m_streams, stream) > 0)
        m_named.erase(stream->uid);
}

void HubBook::clear()
{
    for (auto& stream : m_streams)
        stream->closed = true;
    m_streams.clear();
    m_named.clear();
}

int HubBook::subscribe(const ordered_json& body)
{
    const auto channel = textMember(body, "channel");
    if (!channel)
        return 500;
    const auto uid = textMember(body, "uid");
    const auto it = uid ? m_named.find(*uid) : m_named.end();
    if (it == m_named.end())
        return 400;
    it->second->channels.insert(*channel);
    return 204;
}

int HubBook::unsubscribe(const ordered_json& body)
{
    const auto uid = textMember(body, "uid");
    const auto channel = textMember(body, "channel");
    if (uid && channel)
        if (const auto it = m_named.find(*uid); it != m_named.end())
            it->second->channels.erase(*channel);
    return 204;
}

void HubBook::broadcast(const std::string& channel, const ordered_json& payload)
{
    const std::string frame = "data: " + ordered_json{{"channel", channel}, {"payload", payload}}.dump() + "\n\n";
    for (auto& stream : m_streams)
        if (stream->channels.count(channel))
            stream->queue.push_back(frame);
}

std::vector<std::string> HubBook::channelsOf(const std::string& uid) const
{
    const auto it = m_named.find(uid);
    if (it == m_named.end())
        return {};
    return {it->second->channels.begin(), it->second->channels.end()};
}

std::string hubPingFrame()
{
    return "data: " + ordered_json{{"channel", "$$transmit/ping"}, {"payload", ordered_json::object()}}.dump() + "\n\n";
}

#ifdef _WIN32
// There the stream's own sink tells that the peer left (stand_in_server.cpp).
int connectedSocket(int, int) { return -1; }
#else
int connectedSocket(int remotePort, int localPort)
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int found = -1;
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(folder))
            continue;
        sockaddr_storage peer{};
        sockaddr_storage local{};
        socklen_t peerSize = sizeof peer;
        socklen_t localSize = sizeof local;
        if (getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0
            || getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0)
            continue;
        if (portOf(peer) == remotePort && portOf(local) == localPort) {
            found = int(fd);
            break;
        }
    }
    closedir(folder);
    return found;
}

bool peerLeft(int socket)
{
    if (socket < 0)
        return false;
    char byte = 0;
    const ssize_t got = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0)
        return true;
    return got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}
#endif

}  // namespace selvo::testing
