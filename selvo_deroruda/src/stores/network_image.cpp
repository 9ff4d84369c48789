#include "selvo_deroruda/src/stores/network_image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace selvo::ui {

NetworkImageCache::NetworkImageCache(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

NetworkImageCache& NetworkImageCache::instance()
{
    static auto* cache = new NetworkImageCache();  // lives as long as the process
    return *cache;
}

std::optional<QImage> NetworkImageCache::image(const QString& url) const
{
    const auto it = m_images.constFind(url);
    if (it == m_images.constEnd())
        return std::nullopt;
    return *it;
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
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        QImage picture;
        if (reply->error() == QNetworkReply::NoError)
            picture.loadFromData(reply->readAll());
        if (picture.isNull())
            m_failed.insert(url);
        else
            m_images.insert(url, picture);
        finish(url);
    });
}

void NetworkImageCache::insert(const QString& url, QImage image)
{
    m_failed.remove(url);
    m_images.insert(url, std::move(image));
    finish(url);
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
