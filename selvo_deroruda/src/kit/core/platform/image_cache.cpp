#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QBuffer>
#include <QDir>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace selvo::ui {

namespace {
constexpr qint64 kMaxPictureBytes = qint64{20} << 20;
}

bool isFetchableImageUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QImage decodeImageAtSize(const QByteArray& bytes, QSize size)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (size.isValid() && !size.isEmpty() && full.isValid() && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

ImageCache* ImageCache::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* cache = scope->holder<ImageCache>())
            return cache;
    static auto* fallback = new NetworkImageDiskCache();  // lives as long as the process
    return fallback;
}

ImageCacheLink::ImageCacheLink(QObject* owner, std::function<void(const QString& url)> onLoaded)
    : m_owner(owner), m_onLoaded(std::move(onLoaded))
{
}

ImageCache* ImageCacheLink::cache()
{
    ImageCache* now = ImageCache::of(m_owner);
    if (now != m_cache) {
        QObject::disconnect(m_connection);
        m_cache = now;
        m_connection = QObject::connect(now, &ImageCache::loaded, m_owner, [onLoaded = m_onLoaded](const QString& url) {
            onLoaded(url);
        });
    }
    return now;
}

std::optional<QImage> ImageCache::image(const QString& url, QSize size)
{
    const QString key = url + QLatin1Char('#') + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height());
    if (const QImage* decoded = m_decoded.object(key))
        return *decoded;
    const QByteArray* bytes = m_bytes.object(url);
    if (!bytes)
        return std::nullopt;
    QImage picture = decodeImageAtSize(*bytes, size);
    if (picture.isNull())
        return std::nullopt;
    const qsizetype cost = std::max<qsizetype>(1, picture.sizeInBytes() / 1024);
    m_decoded.insert(key, new QImage(picture), cost);
    return picture;
}

void ImageCache::load(const QString& url)
{
    if (url.isEmpty() || m_bytes.contains(url) || m_failed.contains(url) || m_running.contains(url))
        return;
    m_running.insert(url);
    fetch(url);
}

void ImageCache::insertBytes(const QString& url, QByteArray bytes)
{
    m_failed.remove(url);
    m_running.remove(url);
    keepBytes(url, std::move(bytes));
    emit loaded(url);
}

void ImageCache::keepBytes(const QString& url, QByteArray bytes)
{
    const qsizetype cost = std::max<qsizetype>(1, bytes.size() / 1024);
    m_bytes.insert(url, new QByteArray(std::move(bytes)), cost);
}

void ImageCache::clearMemory()
{
    m_decoded.clear();
    m_bytes.clear();
    m_failed.clear();
}

void ImageCache::finish(const QString& url, std::optional<QByteArray> bytes)
{
    m_running.remove(url);
    if (bytes && !decodeImageAtSize(*bytes, QSize(8, 8)).isNull())
        keepBytes(url, std::move(*bytes));
    else
        m_failed.insert(url);
    emit loaded(url);
}

NetworkImageDiskCache::NetworkImageDiskCache(QString cacheFolder, QObject* parent)
    : ImageCache(parent)
    , m_network(new QNetworkAccessManager(this))
{
    if (cacheFolder.isEmpty())
        cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
    auto* disk = new QNetworkDiskCache(m_network);
    disk->setCacheDirectory(cacheFolder);
    disk->setMaximumCacheSize(200LL * 1024 * 1024);
    m_network->setCache(disk);
}

void NetworkImageDiskCache::fetch(const QString& url)
{
    const QUrl address(url);
    if (!address.isValid() || address.scheme().isEmpty()) {
        QTimer::singleShot(0, this, [this, url] { finish(url, std::nullopt); });
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = m_network->get(request);
    // A picture is at most 20 MB: a longer answer is cut off and counts as failed.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxPictureBytes || total > kMaxPictureBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            finish(url, reply->readAll());
        else
            finish(url, std::nullopt);
    });
}

void FakeImageCache::insertImage(const QString& url, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    insertBytes(url, bytes);
}

void FakeImageCache::fetch(const QString& url)
{
    fetched << url;
    QTimer::singleShot(0, this, [this, url] { finish(url, std::nullopt); });
}

}  // namespace selvo::ui
