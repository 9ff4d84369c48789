#pragma once

#include "selvo/core/http_types.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

class QNetworkAccessManager;

namespace selvo {

// The SDK's one HTTP client: a base URL that paths go below, default headers set
// or replaced (never duplicated), JSON and multipart bodies, cancel tokens.
class HttpClient final : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QString baseUrl, QObject* parent = nullptr);
    ~HttpClient() override;

    void setBaseUrl(QString baseUrl);
    [[nodiscard]] const QString& baseUrl() const { return m_baseUrl; }

    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    [[nodiscard]] std::optional<QByteArray> header(const QByteArray& name) const;
    [[nodiscard]] const HeaderList& headers() const { return m_headers; }

    [[nodiscard]] QUrl urlFor(const HttpRequest& request) const;

    // Sends the request; throws HttpException or RequestCancelled.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QCoro::Task<HttpResponse> get(QString path, QueryPairs query = {}, std::optional<CancelToken> token = {});
    QCoro::Task<HttpResponse> post(QString path, Json body, std::optional<CancelToken> token = {});
    QCoro::Task<HttpResponse> put(QString path, Json body, std::optional<CancelToken> token = {});
    QCoro::Task<HttpResponse> del(QString path, std::optional<CancelToken> token = {});
    // DELETE with a JSON body (some courier cancels name their parcels in the body).
    QCoro::Task<HttpResponse> del(QString path, Json body, std::optional<CancelToken> token = {});

    [[nodiscard]] QNetworkAccessManager* network();

    // Requests sent and not answered yet, over every client (a test waits on it).
    [[nodiscard]] static int inFlight();

private:
    QString m_baseUrl;
    HeaderList m_headers;
    QNetworkAccessManager* m_network = nullptr;
};

// Runs `work` as the application object goes (in its post routines), before
// the statics do: a process-wide owner of a network manager ends it there, as
// the manager's thread would otherwise still run its event loop while the
// application and the statics are destroyed. What was registered last runs first.
void atApplicationEnd(std::function<void()> work);

}  // namespace selvo
