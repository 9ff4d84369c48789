#include "selvo/realtime/transmit_http_client.h"

#include "selvo/core/http_client.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

transmit::HubResponse toHubResponse(const HttpResponse& response)
{
    transmit::HubResponse out;
    out.statusCode = response.statusCode > 0 ? response.statusCode : 500;
    out.body = response.body;
    out.headers = response.headers;  // the network layer has joined repeated names already
    return out;
}

}  // namespace

TransmitHttpClient::TransmitHttpClient(QString baseUrl, QString uid, HttpClient& client, HeaderList extraHeaders)
    : m_baseUrl(std::move(baseUrl)), m_uid(std::move(uid)), m_extraHeaders(std::move(extraHeaders)), m_client(&client)
{
}

transmit::HubRequest TransmitHttpClient::createRequest(const QString& path, const nlohmann::ordered_json& body) const
{
    OrderedJson json = OrderedJson::object();
    json["uid"] = m_uid.toStdString();
    if (body.is_object())
        for (auto it = body.begin(); it != body.end(); ++it)
            json[it.key()] = it.value();

    transmit::HubRequest request;
    request.method = "POST";
    request.url = QUrl(m_baseUrl + path);
    request.headers = {{"Content-Type", "application/json"}, {"X-XSRF-TOKEN", QByteArray("")}};
    request.headers.append(m_extraHeaders);
    request.body = QByteArray::fromStdString(json.dump());
    return request;
}

QCoro::Task<transmit::HubResponse> TransmitHttpClient::send(transmit::HubRequest request)
{
    if (!m_client)
        throw HttpException(HttpException::Kind::Transport, "The HTTP client is gone");
    HttpRequest http;
    http.method = request.method;
    http.url = request.url;
    http.headers = request.headers;
    if (!request.body.isEmpty())
        http.rawBody = request.body;
    try {
        const HttpResponse response = co_await m_client->send(std::move(http));
        co_return toHubResponse(response);
    } catch (const HttpException& error) {
        if (error.kind() != HttpException::Kind::BadResponse || !error.response())
            throw;
        co_return toHubResponse(*error.response());
    }
}

}  // namespace selvo
