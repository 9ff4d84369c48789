#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <string>

namespace selvo::testing {

// A realtime hub on loopback that a test starts, stops and starts again on the
// same port, and tells to broadcast.
class HubPeer {
public:
    virtual ~HubPeer() = default;
    [[nodiscard]] virtual std::string name() const = 0;
    // Why it cannot run on this machine; empty when it can.
    [[nodiscard]] virtual QString unavailable() = 0;
    // Starts on its port (a free one the first time); false if it did not come up.
    virtual bool start() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual int port() const = 0;
    virtual bool broadcast(const std::string& channel, const nlohmann::ordered_json& payload) = 0;
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
};

// The project's stand-in (testing/stand_in), with no ping.
[[nodiscard]] std::unique_ptr<HubPeer> standInPeer();
// The platform hub's own server: testing/real_hub/server.mjs under Node 20 or
// newer, its packages installed once per build tree with `npm ci`.
[[nodiscard]] std::unique_ptr<HubPeer> realPeer();

// One answer of a plain HTTP call, read whole or, for an events stream, up to
// its first bytes.
struct RawAnswer {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
};
[[nodiscard]] RawAnswer rawPost(const QString& url, const QByteArray& body);
// GET that stops reading once `firstBytes` bytes arrived (or the answer ended).
[[nodiscard]] RawAnswer rawGet(const QString& url, int firstBytes);

}  // namespace selvo::testing
