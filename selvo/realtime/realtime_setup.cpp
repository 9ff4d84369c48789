#include "selvo/realtime/realtime_setup.h"

#include "selvo/core/http_client.h"
#include "selvo/realtime/transmit_http_client.h"

#include "transmit_client/logging.h"
#include "transmit_client/transmit.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

namespace selvo {

QString realtimeHubBase(const QString& apiBaseUrl)
{
    const QUrl url(apiBaseUrl);
    QString base = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                       .toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QString generateRealtimeClientId()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    auto* random = QRandomGenerator::system();
    QString id;
    id.reserve(24);
    id.append(QLatin1Char(kLetters[random->bounded(26)]));
    while (id.size() < 24)
        id.append(QLatin1Char(kAlphabet[random->bounded(36)]));
    return id;
}

transmit::TransmitOptions realtimeOptions(const QString& apiBaseUrl, const QString& clientId, HttpClient& client)
{
    using transmit::realtimeLog;
    transmit::TransmitOptions options;
    options.baseUrl = realtimeHubBase(apiBaseUrl);
    options.uidGenerator = [clientId] { return clientId; };
    options.httpClientFactory = [guard = QPointer<HttpClient>(&client)](const QString& base, const QString& uid)
        -> std::shared_ptr<transmit::HubHttpClient> {
        if (!guard)
            return nullptr;
        return std::make_shared<TransmitHttpClient>(base, uid, *guard);
    };
    options.maxReconnectAttempts = 20;
    options.initialReconnectDelay = transmit::Milliseconds(1000);
    options.maxReconnectDelay = transmit::Milliseconds(10000);
    options.reconnectBackoffMultiplier = 2.0;
    options.reconnectJitter = 0.1;
    options.heartbeatTimeout = transmit::Milliseconds(30000);
    options.onReconnectAttempt = [](int attempt) { qCInfo(realtimeLog).noquote() << "Reconnect attempt" << attempt; };
    options.onReconnectFailed = [] { qCInfo(realtimeLog).noquote() << "Reconnect failed"; };
    options.onReconnecting = [] { qCInfo(realtimeLog).noquote() << "Reconnecting"; };
    options.onReconnected = [] { qCInfo(realtimeLog).noquote() << "Reconnected"; };
    options.onDisconnected = [] { qCInfo(realtimeLog).noquote() << "Disconnected"; };
    options.onSubscribeFailed = [clientId](const transmit::HubResponse& response) {
        // The answer may echo the request; the client id stays out of the log.
        QString body = QString::fromUtf8(response.body);
        if (!clientId.isEmpty())
            body.replace(clientId, QStringLiteral("***"));
        qCInfo(realtimeLog).noquote() << QStringLiteral("Subscribe failed: %1 %2").arg(response.statusCode).arg(body);
    };
    options.onSubscription = [](const QString& channel) {
        qCInfo(realtimeLog).noquote() << "Subscription created: " + channel;
    };
    options.onUnsubscription = [](const QString& channel) {
        qCInfo(realtimeLog).noquote() << "Subscription deleted: " + channel;
    };
    return options;
}

void logReceivedMessages(transmit::Transmit& hub)
{
    hub.addMessageListener([](const QString& channel, const nlohmann::ordered_json&) {
        qCInfo(transmit::realtimeLog).noquote() << "-- Received message on " + channel;
    });
}

}  // namespace selvo
