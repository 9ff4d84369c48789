#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include "selvo/core/http_client.h"
#include "selvo/core/threads.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcImages, "selvo.images", QtInfoMsg)

namespace {
constexpr qint64 kMaxPictureBytes = qint64{20} << 20;
constexpr qsizetype kMaxTimelines = 4096;

QString decodedKey(const QString& url, QSize size, qreal pixelRatio = 1)
{
    QString key = url + QLatin1Char('#') + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
    if (pixelRatio != 1)
        key += QLatin1Char('@') + QString::number(pixelRatio);
    return key;
}

struct Decoded {
    QImage picture;
    qint64 ms = 0;
};

// On a worker: decoded, scaled to cover `pixels` and in a format the painter draws without converting.
Decoded decodeForPainting(const QByteArray& bytes, QSize pixels)
{
    QElapsedTimer timer;
    timer.start();
    QImage picture = decodeImageAtSize(bytes, pixels);
    if (!picture.isNull()) {
        const QImage::Format paintable = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (picture.format() != paintable)
            picture.convertTo(paintable);
    }
    return {std::move(picture), timer.elapsed()};
}

}  // namespace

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

const char* imageFormatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith(QByteArray("\0\0\1\0", 4)))
        return "ico";
    const QByteArray start = bytes.left(256).trimmed();
    if (start.startsWith("<svg") || (start.startsWith("<?xml") && start.contains("<svg")))
        return "svg";
    return nullptr;
}

namespace {

// A reader of `bytes`. One of a known format goes to its handler alone: with
// the format given but detection left on, Qt still loads every image plugin first.
struct BytesReader {
    explicit BytesReader(const QByteArray& bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        if (const char* format = imageFormatOf(bytes)) {
            reader.setFormat(format);
            reader.setAutoDetectImageFormat(false);
        }
    }

    QBuffer buffer;
    QImageReader reader;  // destroyed before the buffer it reads
};

}  // namespace

QImage decodeImageAtSize(const QByteArray& bytes, QSize size)
{
    BytesReader source(bytes);
    QImageReader& reader = source.reader;
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (size.isValid() && !size.isEmpty() && full.isValid() && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

QImage pictureAtSize(const QByteArray& bytes, QSize pixels)
{
    BytesReader source(bytes);
    QImageReader& reader = source.reader;
    if (pixels.isValid() && !pixels.isEmpty())
        reader.setScaledSize(pixels);
    return reader.read();
}

bool looksLikeImage(const QByteArray& bytes)
{
    BytesReader source(bytes);
    QImageReader& reader = source.reader;
    return reader.canRead() && reader.size().isValid();
}

ImageCache* ImageCache::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* cache = scope->holder<ImageCache>())
            return cache;
    static QPointer<NetworkImageDiskCache> fallback;  // until the application goes
    if (!fallback) {
        fallback = new NetworkImageDiskCache();
        selvo::atApplicationEnd([] { delete fallback.data(); });
    }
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
    const QString key = decodedKey(url, size);
    if (const QImage* decoded = m_decoded.object(key))
        return *decoded;
    const QByteArray* bytes = m_bytes.object(url);
    if (!bytes)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    QImage picture = decodeImageAtSize(*bytes, size);
    if (picture.isNull()) {
        m_failed.insert(url);
        return std::nullopt;
    }
    ImageTimes& times = timesOf(url);
    if (times.decoded < 0) {
        times.decodeMs = timer.elapsed();
        times.decoded = m_clock.elapsed();
    }
    keepDecoded(key, picture);
    return picture;
}

std::optional<QImage> ImageCache::ready(const QString& url, QSize size, qreal pixelRatio)
{
    if (url.isEmpty() || m_failed.contains(url))
        return std::nullopt;
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    if (const QImage* decoded = m_decoded.object(decodedKey(url, pixels, pixelRatio)))
        return *decoded;
    if (!m_bytes.contains(url)) {
        // Decoded as soon as the bytes arrive, without waiting for the next paint.
        m_wanted.insert(url, {pixels, pixelRatio});
        load(url);
        return std::nullopt;
    }
    decode(url, pixels, pixelRatio);
    return std::nullopt;
}

void ImageCache::decode(const QString& url, QSize pixels, qreal pixelRatio)
{
    const QString key = decodedKey(url, pixels, pixelRatio);
    const QByteArray* bytes = m_bytes.object(url);
    if (!bytes || m_decoding.contains(key))
        return;
    m_decoding.insert(key, url);
    // The watcher is the cache's child: a cache gone before the worker ends takes the answer with it.
    auto* watcher = new QFutureWatcher<Decoded>(this);
    const int version = m_versions.value(url);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url, key, pixels, pixelRatio, version] {
        watcher->deleteLater();
        m_decoding.remove(key);
        if (m_versions.value(url) != version) {
            decode(url, pixels, pixelRatio);  // of the bytes since put in place
            return;
        }
        Decoded done = watcher->result();
        if (done.picture.isNull()) {
            m_failed.insert(url);
        } else {
            done.picture.setDevicePixelRatio(pixelRatio);
            ImageTimes& times = timesOf(url);
            if (times.decoded < 0) {
                times.decodeMs = done.ms;
                times.decoded = m_clock.elapsed();
                times.decodedOnWorker = true;
            }
            keepDecoded(key, done.picture);
        }
        emit loaded(url);
    });
    watcher->setFuture(QtConcurrent::run(workerPool(), [bytes = *bytes, pixels] { return decodeForPainting(bytes, pixels); }));
}

bool ImageCache::isDecoding(const QString& url) const
{
    return std::any_of(m_decoding.cbegin(), m_decoding.cend(), [&url](const QString& running) { return running == url; });
}

void ImageCache::keepDecoded(const QString& key, const QImage& picture)
{
    const qsizetype cost = std::max<qsizetype>(1, picture.sizeInBytes() / 1024);
    m_decoded.insert(key, new QImage(picture), cost);
}

ImageTimes& ImageCache::timesOf(const QString& url)
{
    if (!m_clock.isValid())
        m_clock.start();
    if (m_times.size() >= kMaxTimelines && !m_times.contains(url))
        m_times.clear();
    return m_times[url];
}

std::optional<ImageTimes> ImageCache::times(const QString& url) const
{
    const auto found = m_times.constFind(url);
    if (found == m_times.cend())
        return std::nullopt;
    return *found;
}

void ImageCache::notePainted(const QString& url)
{
    const auto found = m_times.find(url);
    if (found == m_times.end() || found->painted >= 0)
        return;
    found->painted = m_clock.elapsed();
    const ImageTimes& t = *found;
    qCDebug(lcImages).noquote() << QStringLiteral("asked %1, answered %2 (%3), decoded %4 (%5 ms %6), painted %7 ms:")
                                       .arg(t.asked)
                                       .arg(t.answered)
                                       .arg(t.fromDisk ? QStringLiteral("disk") : QStringLiteral("network"))
                                       .arg(t.decoded)
                                       .arg(t.decodeMs)
                                       .arg(t.decodedOnWorker ? QStringLiteral("on a worker") : QStringLiteral("in the painting thread"))
                                       .arg(t.painted)
                                << url;
}

void ImageCache::load(const QString& url)
{
    if (url.isEmpty() || m_bytes.contains(url) || m_failed.contains(url) || m_running.contains(url))
        return;
    m_running.insert(url);
    ImageTimes& times = timesOf(url);
    times = {};
    times.asked = m_clock.elapsed();
    fetch(url);
}

void ImageCache::insertBytes(const QString& url, QByteArray bytes)
{
    if (m_bytes.contains(url)) {
        const QString prefix = url + QLatin1Char('#');
        for (const QString& key : m_decoded.keys())
            if (key.startsWith(prefix))
                m_decoded.remove(key);
        ++m_versions[url];
    }
    m_failed.remove(url);
    m_running.remove(url);
    keepBytes(url, std::move(bytes));
    decodeWanted(url);
    emit loaded(url);
}

void ImageCache::decodeWanted(const QString& url)
{
    const auto wanted = m_wanted.take(url);
    if (wanted.first.isValid())
        decode(url, wanted.first, wanted.second);
}

void ImageCache::keepBytes(const QString& url, QByteArray bytes)
{
    ImageTimes& times = timesOf(url);
    times.answered = m_clock.elapsed();
    const qsizetype cost = std::max<qsizetype>(1, bytes.size() / 1024);
    m_bytes.insert(url, new QByteArray(std::move(bytes)), cost);
}

void ImageCache::addLastingAddresses(const QString& prefix)
{
    if (!prefix.isEmpty() && !m_lasting.contains(prefix))
        m_lasting << prefix;
}

bool ImageCache::isLasting(const QString& url) const
{
    return std::any_of(m_lasting.cbegin(), m_lasting.cend(), [&url](const QString& prefix) { return url.startsWith(prefix); });
}

void ImageCache::clearMemory()
{
    m_decoded.clear();
    m_bytes.clear();
    m_failed.clear();
    m_times.clear();
    m_wanted.clear();
}

void ImageCache::finish(const QString& url, std::optional<QByteArray> bytes, bool fromDisk)
{
    m_running.remove(url);
    // Only the header is read here: the decode waits for the size a view asks.
    if (bytes && looksLikeImage(*bytes)) {
        keepBytes(url, std::move(*bytes));
        timesOf(url).fromDisk = fromDisk;
        decodeWanted(url);
    } else {
        m_wanted.remove(url);
        m_failed.insert(url);
    }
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
    // PreferCache still asks again for an answer stored without a lifetime;
    // a lasting address is taken from the disk whatever its age.
    const bool stored = isLasting(url) && m_network->cache()->metaData(address).isValid();
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         stored ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferCache);
    QNetworkReply* reply = m_network->get(request);
    // A picture is at most 20 MB: a longer answer is cut off and counts as failed.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxPictureBytes || total > kMaxPictureBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            finish(url, reply->readAll(), reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool());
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
    if (holdFetches)
        return;
    QTimer::singleShot(0, this, [this, url] { finish(url, std::nullopt); });
}

}  // namespace selvo::ui
