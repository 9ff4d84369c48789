#pragma once

#include "selvo/core/http_types.h"

#include "transmit_client/hub_http_client.h"

#include <QPointer>

namespace selvo {

class HttpClient;

// The hub's subscribe and unsubscribe calls over the SDK's HTTP client, so they
// carry its default headers and the session's bearer header.
class TransmitHttpClient final : public transmit::HubHttpClient {
public:
    TransmitHttpClient(QString baseUrl, QString uid, HttpClient& client, HeaderList extraHeaders = {});

    [[nodiscard]] const QString& baseUrl() const { return m_baseUrl; }
    [[nodiscard]] const QString& uid() const { return m_uid; }

    [[nodiscard]] transmit::HubRequest createRequest(const QString& path, const nlohmann::ordered_json& body) const override;
    QCoro::Task<transmit::HubResponse> send(transmit::HubRequest request) override;

private:
    QString m_baseUrl;
    QString m_uid;
    HeaderList m_extraHeaders;
    QPointer<HttpClient> m_client;
};

}  // namespace selvo
