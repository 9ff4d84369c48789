#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace transmit {

using HubHeaders = QList<QPair<QByteArray, QByteArray>>;

// A subscribe or unsubscribe call to the hub.
struct HubRequest final {
    QByteArray method = "POST";
    QUrl url;
    HubHeaders headers;
    QByteArray body;
};

// The hub's answer, whatever its status.
struct HubResponse final {
    int statusCode = 500;
    QByteArray body;
    HubHeaders headers;  // several values of one name joined by ","
    bool isRedirect = false;
    QString reasonPhrase;
};

// What subscriptions use to reach the hub: builds the calls and sends them.
class HubHttpClient {
public:
    virtual ~HubHttpClient() = default;

    // A POST to the hub base + `path` whose JSON body starts with "uid" and then
    // holds the members of `body` (an object).
    [[nodiscard]] virtual HubRequest createRequest(const QString& path, const nlohmann::ordered_json& body) const = 0;
    // Sends without failing on an HTTP status; a transport failure throws.
    virtual QCoro::Task<HubResponse> send(HubRequest request) = 0;
};

}  // namespace transmit
