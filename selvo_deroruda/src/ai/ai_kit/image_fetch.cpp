#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace selvo::ui {

QCoro::Task<std::optional<QByteArray>> fetchGeneratedImage(QString url, ImageFetchLimits limits)
{
    const QUrl address(url.trimmed());
    if (!isFetchableImageUrl(address))
        co_return std::nullopt;
    auto network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    request.setTransferTimeout(int(limits.timeout.count()));
    QNetworkReply* reply = network->get(request);
    bool refused = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, &refused](const QUrl& next) {
        if (isFetchableImageUrl(next)) {
            emit reply->redirectAllowed();
            return;
        }
        refused = true;
        reply->abort();
    });
    const qint64 maxBytes = limits.maxBytes;
    bool oversized = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes, &oversized](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes) {
                             oversized = true;
                             reply->abort();
                         }
                     });
    co_await qCoro(reply).waitForFinished();
    std::unique_ptr<QNetworkReply> owned(reply);
    if (refused || oversized)
        co_return std::nullopt;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        co_return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 && error != QNetworkReply::NoError)
        throw HttpException(HttpException::Kind::Transport, reply->errorString().toStdString());  // Qt's words
    if (status != 200)
        co_return std::nullopt;
    QByteArray body = reply->readAll();
    if (body.size() > maxBytes)
        co_return std::nullopt;
    co_return body;
}

}  // namespace selvo::ui
