#include "selvo/core/http_client.h"
#include "selvo/core/transport_texts.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QEvent>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace selvo {

namespace {

HttpRequest jsonRequest(const char* method, QString path, Json body, std::optional<CancelToken> token)
{
    HttpRequest request;
    request.method = method;
    request.path = std::move(path);
    request.json = std::move(body);
    request.cancelToken = std::move(token);
    return request;
}

QString queryText(const OrderedJson& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QByteArray encodeQuery(const QueryPairs& pairs)
{
    QByteArray out;
    for (const auto& [key, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key);
        out += '=';
        out += QUrl::toPercentEncoding(value);
    }
    return out;
}

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void setIn(HeaderList& headers, const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        if (sameName(header.first, name)) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

}  // namespace

void appendQuery(QueryPairs& pairs, const Json& params)
{
    if (!params.isObject())
        return;
    for (auto it = params->begin(); it != params->end(); ++it)
        setQueryValue(pairs, QString::fromStdString(it.key()), Json(it.value()));
}

void setQueryValue(QueryPairs& pairs, const QString& key, const Json& value)
{
    QueryPairs added;
    if (value.isArray()) {
        for (const auto& item : *value)
            if (!item.is_null())
                added.emplace_back(key, queryText(item));
    } else if (!value.isNull()) {
        added.emplace_back(key, queryText(*value));
    }
    auto first = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
    if (first == pairs.end()) {
        pairs.insert(pairs.end(), added.begin(), added.end());
        return;
    }
    const auto position = first - pairs.begin();
    std::erase_if(pairs, [&](const auto& p) { return p.first == key; });
    pairs.insert(pairs.begin() + position, added.begin(), added.end());
}

QString pathSegment(const QString& segment) { return QString::fromLatin1(QUrl::toPercentEncoding(segment)); }

Json HttpResponse::json() const
{
    if (body.isEmpty())
        return {};
    try {
        return Json::parse(std::string_view(body.constData(), static_cast<size_t>(body.size())));
    } catch (const std::exception&) {
        return Json(body.toStdString());
    }
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (sameName(header.first, name))
            return header.second;
    return {};
}

namespace {

TransportTexts& heldTransportTexts()
{
    static TransportTexts texts;
    return texts;
}

// Why a request got no answer, as the user is told it (the transport's own
// text names addresses and ports, in English).
const std::string& transportFailureText(QNetworkReply::NetworkError error)
{
    const TransportTexts& texts = transportTexts();
    switch (error) {
    case QNetworkReply::TimeoutError:
        return texts.timedOut;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return texts.noConnection;
    default:
        return texts.unreachable;  // refused, no such host, closed, no answer
    }
}

}  // namespace

void setTransportTexts(TransportTexts texts)
{
    heldTransportTexts() = std::move(texts);
}

const TransportTexts& transportTexts()
{
    return heldTransportTexts();
}

HttpException::HttpException(Kind kind, std::string message, std::optional<HttpResponse> response)
    : std::runtime_error(std::move(message)), m_kind(kind), m_response(std::move(response))
{
}

std::optional<int> HttpException::statusCode() const
{
    if (!m_response)
        return std::nullopt;
    return m_response->statusCode;
}

Json HttpException::body() const { return m_response ? m_response->json() : Json(); }

HttpClient::HttpClient(QString baseUrl, QObject* parent) : QObject(parent), m_baseUrl(std::move(baseUrl)) {}

namespace {

// Set on a reply while its request waits for it.
constexpr const char* kAwaited = "selvoAwaited";

// Replies kept past their network manager for the requests that still wait
// for them; delivered at the application's end if no event loop runs again.
std::vector<QPointer<QNetworkReply>>& keptReplies()
{
    static std::vector<QPointer<QNetworkReply>> replies;
    return replies;
}

// Ends a reply still in flight: aborted, unless its error is in already, when
// its end is on its way (aborting it then sets a second error, which Qt
// refuses with a warning). Without an event loop that end is delivered here.
// At the application's end what its connection has posted to it (a refusal
// from a server already gone) is delivered before the abort, for the same
// reason.
void endInFlight(QNetworkReply* reply, bool deliverNow, bool atEnd = false)
{
    if (reply->isFinished())
        return;
    if (atEnd) {
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        if (reply->isFinished())
            return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        if (!deliverNow)
            return;
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
        if (reply->isFinished())
            return;
    }
    reply->abort();
}

// Requests still in flight fail rather than wait for ever on a reply that
// would go with the network manager: each is aborted and kept for its
// request, which reads it and deletes it later. A reply that finished but
// whose request has not resumed yet is kept too: the resumption is a call
// queued on the reply, lost if the reply goes with the manager.
std::vector<QNetworkReply*> abortInFlight(QNetworkAccessManager* network, bool atEnd = false)
{
    std::erase_if(keptReplies(), [](const QPointer<QNetworkReply>& reply) { return !reply; });
    std::vector<QNetworkReply*> kept;
    for (QNetworkReply* reply : network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        if (!reply->property(kAwaited).toBool())
            continue;
        reply->setParent(nullptr);
        keptReplies().push_back(reply);
        kept.push_back(reply);
        endInFlight(reply, true, atEnd);
    }
    return kept;
}

// Delivers the resumption queued on a reply, then the deletion it asked for.
void deliverTo(const QPointer<QNetworkReply>& reply)
{
    if (reply)
        QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    if (reply)
        QCoreApplication::sendPostedEvents(reply, QEvent::DeferredDelete);
}

std::vector<std::function<void()>>& endWork()
{
    static std::vector<std::function<void()>> work;
    return work;
}
bool endWorkRegistered = false;

void runEndWork()
{
    endWorkRegistered = false;
    const std::vector<std::function<void()>> work = std::exchange(endWork(), {});
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        (*it)();
}

// The network managers of clients that can outlive the application (the
// SDK's own is a global) go before it does, their requests failed: their
// thread would deliver to an application already gone, and what awaits
// their replies would never end.
std::vector<QPointer<QNetworkAccessManager>>& liveNetworks()
{
    static std::vector<QPointer<QNetworkAccessManager>> networks;
    return networks;
}
bool networksDropRegistered = false;

void dropNetworksBeforeTheApplication()
{
    networksDropRegistered = false;
    // Kept from clients gone before; what resumes may send on the networks below.
    for (const QPointer<QNetworkReply>& reply : std::exchange(keptReplies(), {}))
        deliverTo(reply);
    for (const QPointer<QNetworkAccessManager>& network : std::exchange(liveNetworks(), {}))
        if (network) {
            // A request resumes from a call queued on its reply, and no event
            // loop runs any more: the replies kept for their requests are
            // delivered here, so the requests and what awaits them end. What
            // resumes may send again (the hub registers its next channel):
            // those go the same way, a bounded number of rounds.
            for (int round = 0; network && round < 50; ++round) {
                abortInFlight(network, true);
                const auto kept = std::exchange(keptReplies(), {});
                if (kept.empty())
                    break;
                for (const QPointer<QNetworkReply>& reply : kept)
                    deliverTo(reply);
            }
            delete network.data();
        }
}

}  // namespace

void atApplicationEnd(std::function<void()> work)
{
    endWork().push_back(std::move(work));
    if (!std::exchange(endWorkRegistered, true))
        qAddPostRoutine(runEndWork);
}

HttpClient::~HttpClient()
{
    if (!m_network)
        return;
    const std::vector<QNetworkReply*> kept = abortInFlight(m_network);
    if (kept.empty())
        return;
    // A kept reply still reads its manager's state as its end is delivered:
    // the manager goes once the last of them has.
    QNetworkAccessManager* network = m_network;
    network->setParent(nullptr);
    auto left = std::make_shared<std::size_t>(kept.size());
    for (QNetworkReply* reply : kept)
        connect(reply, &QObject::destroyed, network, [network, left] {
            if (--*left == 0)
                network->deleteLater();
        });
}

void HttpClient::setBaseUrl(QString baseUrl) { m_baseUrl = std::move(baseUrl); }

void HttpClient::setHeader(const QByteArray& name, const QByteArray& value) { setIn(m_headers, name, value); }

void HttpClient::removeHeader(const QByteArray& name)
{
    m_headers.removeIf([&](const auto& header) { return sameName(header.first, name); });
}

std::optional<QByteArray> HttpClient::header(const QByteArray& name) const
{
    for (const auto& header : m_headers)
        if (sameName(header.first, name))
            return header.second;
    return std::nullopt;
}

QNetworkAccessManager* HttpClient::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        connect(m_network, &QObject::destroyed, this, [this] { m_network = nullptr; });
        if (QCoreApplication::instance()) {
            std::erase_if(liveNetworks(), [](const QPointer<QNetworkAccessManager>& n) { return !n; });
            liveNetworks().push_back(m_network);
            if (!std::exchange(networksDropRegistered, true))
                atApplicationEnd(dropNetworksBeforeTheApplication);
        }
    }
    return m_network;
}

QUrl HttpClient::urlFor(const HttpRequest& request) const
{
    QUrl url = request.url.isValid() ? request.url : QUrl(m_baseUrl + request.path, QUrl::StrictMode);
    if (!request.query.empty()) {
        QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        const QByteArray added = encodeQuery(request.query);
        query = query.isEmpty() ? added : query + '&' + added;
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return url;
}

namespace {
std::atomic<int>& requestsInFlight()
{
    static std::atomic<int> count{0};
    return count;
}
}  // namespace

int HttpClient::inFlight() { return requestsInFlight().load(); }

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    if (request.cancelToken && request.cancelToken->isCancelled())
        throw RequestCancelled();
    // Counted until the answer, or the failure, is handed to the caller.
    ++requestsInFlight();
    const auto answered = qScopeGuard([] { --requestsInFlight(); });

    QNetworkRequest networkRequest(urlFor(request));
    HeaderList headers = request.useDefaultHeaders ? m_headers : HeaderList{};
    QByteArray body;
    QHttpMultiPart* multipart = nullptr;
    if (request.json) {
        setIn(headers, "Content-Type", "application/json");
        body = QByteArray::fromStdString(request.json->dump());
    } else if (!request.multipart.empty()) {
        multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& part : request.multipart) {
            QHttpPart httpPart;
            QByteArray disposition = "form-data; name=\"" + part.name + "\"";
            if (!part.fileName.isEmpty())
                disposition += "; filename=\"" + part.fileName.toUtf8().replace('"', "%22") + "\"";
            httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            if (!part.contentType.isEmpty())
                httpPart.setHeader(QNetworkRequest::ContentTypeHeader, part.contentType);
            httpPart.setBody(part.data);
            multipart->append(httpPart);
        }
    } else if (request.rawBody) {
        body = *request.rawBody;
        if (!request.contentType.isEmpty())
            setIn(headers, "Content-Type", request.contentType);
    }
    for (const auto& [name, value] : request.headers)
        setIn(headers, name, value);
    for (const auto& [name, value] : headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply* reply = multipart ? network()->sendCustomRequest(networkRequest, request.method, multipart)
                                     : network()->sendCustomRequest(networkRequest, request.method, body);
    if (multipart)
        multipart->setParent(reply);

    bool cancelled = false;
    bool timedOut = false;
    QPointer<QNetworkReply> guard(reply);
    QMetaObject::Connection cancelConnection;
    if (request.cancelToken) {
        cancelConnection = connect(request.cancelToken->state(), &CancelTokenState::cancelRequested, reply, [&] {
            cancelled = true;
            endInFlight(reply, false);
        });
    }
    std::unique_ptr<QTimer> timer;
    if (request.timeout) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        connect(timer.get(), &QTimer::timeout, reply, [&] {
            timedOut = true;
            endInFlight(reply, false);
        });
        timer->start(*request.timeout);
    }
    if (request.onSendProgress) {
        // Qt signals a closing (0, 0) when the reply finishes; callers only see real progress.
        connect(reply, &QNetworkReply::uploadProgress, reply, [progress = request.onSendProgress](qint64 sent, qint64 total) {
            if (total > 0)
                progress(sent, total);
        });
    }

    if (!reply->isFinished()) {
        reply->setProperty(kAwaited, true);
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
        reply->setProperty(kAwaited, QVariant());
    }
    disconnect(cancelConnection);
    timer.reset();

    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = status.isValid() ? status.toInt() : 0;
    response.body = reply->isOpen() ? reply->readAll() : QByteArray();  // an aborted reply is closed
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append(pair);
    const auto error = reply->error();
    reply->deleteLater();

    if (cancelled)
        throw RequestCancelled();
    if (timedOut)
        throw HttpException(HttpException::Kind::Timeout, transportTexts().timedOut);
    // A connection that ends inside the answer (headers sent, body cut) is a
    // transport failure, whatever status the headers carried.
    const bool connectionLost = error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
    if (status.isValid() && !connectionLost) {
        if (response.statusCode >= 200 && response.statusCode <= 299)
            co_return response;
        throw HttpException(HttpException::Kind::BadResponse,
                            // NOLINTNEXTLINE(bugprone-use-after-move): the status is an int, kept by the move
                            "HTTP " + std::to_string(response.statusCode), std::move(response));
    }
    throw HttpException(error == QNetworkReply::TimeoutError ? HttpException::Kind::Timeout : HttpException::Kind::Transport,
                        transportFailureText(error));
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, QueryPairs query, std::optional<CancelToken> token)
{
    HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    request.cancelToken = std::move(token);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, Json body, std::optional<CancelToken> token)
{
    return send(jsonRequest("POST", std::move(path), std::move(body), std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, Json body, std::optional<CancelToken> token)
{
    return send(jsonRequest("PUT", std::move(path), std::move(body), std::move(token)));
}

QCoro::Task<HttpResponse> HttpClient::del(QString path, std::optional<CancelToken> token)
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = std::move(path);
    request.cancelToken = std::move(token);
    co_return co_await send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::del(QString path, Json body, std::optional<CancelToken> token)
{
    return send(jsonRequest("DELETE", std::move(path), std::move(body), std::move(token)));
}

}  // namespace selvo
