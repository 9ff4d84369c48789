#include "selvo_deroruda/src/kit/core/platform/network_image.h"

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include "selvo/core/http_client.h"
#include "selvo/core/threads.h"

#include <algorithm>

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>

namespace selvo::ui {

namespace {
constexpr qint64 kMaxNetworkPictureBytes = qint64{20} << 20;
}

NetworkImageCache::NetworkImageCache(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

NetworkImageCache& NetworkImageCache::instance()
{
    static QPointer<NetworkImageCache> cache;  // until the application goes
    if (!cache) {
        cache = new NetworkImageCache();
        selvo::atApplicationEnd([] { delete cache.data(); });
    }
    return *cache;
}

std::optional<QImage> NetworkImageCache::image(const QString& url) const
{
    if (const QImage* picture = m_images.object(url))
        return *picture;
    return std::nullopt;
}

void NetworkImageCache::load(const QString& url, QObject* context, std::function<void()> onDone)
{
    if (url.isEmpty())
        return;
    if (m_images.contains(url) || m_failed.contains(url)) {
        if (onDone)
            onDone();
        return;
    }
    const bool running = m_waiting.contains(url);
    m_waiting[url].emplace_back(QPointer<QObject>(context), std::move(onDone));
    if (running)
        return;
    const QUrl address(url);
    if (!address.isValid() || address.scheme().isEmpty()) {
        m_failed.insert(url);
        finish(url);
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxNetworkPictureBytes || total > kMaxNetworkPictureBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        if (bytes.isEmpty()) {
            m_failed.insert(url);
            finish(url);
            return;
        }
        // A photograph takes the GUI thread tens of milliseconds to decode: a
        // worker does it, and the picture is kept once it is back.
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url] {
            watcher->deleteLater();
            QImage picture = watcher->result();
            if (picture.isNull())
                m_failed.insert(url);
            else
                keep(url, std::move(picture));
            finish(url);
        });
        watcher->setFuture(QtConcurrent::run(workerPool(), [bytes = std::move(bytes)] { return decodeImageAtSize(bytes, QSize()); }));
    });
}

void NetworkImageCache::insert(const QString& url, QImage image)
{
    m_failed.remove(url);
    keep(url, std::move(image));
    finish(url);
}

void NetworkImageCache::keep(const QString& url, QImage image)
{
    // A picture beyond the whole bound is held alone rather than dropped:
    // dropped, every paint of it would fetch it again.
    const qsizetype cost = std::clamp<qsizetype>(image.sizeInBytes() / 1024, 1, m_images.maxCost());
    m_images.insert(url, new QImage(std::move(image)), cost);
}

void NetworkImageCache::setMaxBytes(qint64 bytes)
{
    m_images.setMaxCost(qsizetype(std::max<qint64>(1, bytes / 1024)));
}

void NetworkImageCache::clear()
{
    m_images.clear();
    m_failed.clear();
}

void NetworkImageCache::finish(const QString& url)
{
    const auto waiting = m_waiting.take(url);
    for (const auto& [context, done] : waiting)
        if (context && done)
            done();
}

}  // namespace selvo::ui
