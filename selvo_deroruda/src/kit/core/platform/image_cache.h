#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QUrl;

namespace selvo::ui {

// Pictures by address for painted lists (thumbnails, previews). Each address
// is fetched once; pictures are decoded at the size asked for (so a grid tile
// never holds a full-size photograph) and kept in memory by address and size.
// Registered in the root scope as holder<ImageCache>(); the desktop one keeps
// the fetched bytes in a QNetworkDiskCache, tests use FakeImageCache.
class ImageCache : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The picture decoded to cover `size` (the whole picture when `size` is
    // empty), when its bytes are here.
    [[nodiscard]] std::optional<QImage> image(const QString& url, QSize size = {});
    [[nodiscard]] bool hasFailed(const QString& url) const { return m_failed.contains(url); }
    [[nodiscard]] bool isLoading(const QString& url) const { return m_running.contains(url); }
    // Starts the fetch unless its bytes are here, it failed or it runs;
    // `loaded` follows once it ended (also for a failure).
    void load(const QString& url);
    // Puts bytes in place of a fetch.
    void insertBytes(const QString& url, QByteArray bytes);
    void clearMemory();

    // The cache of the scope above `object`; a desktop one when there is none.
    [[nodiscard]] static ImageCache* of(const QObject* object);

signals:
    void loaded(const QString& url);

protected:
    // Fetches the bytes and calls finish() (from the event loop).
    virtual void fetch(const QString& url) = 0;
    void finish(const QString& url, std::optional<QByteArray> bytes);

private:
    void keepBytes(const QString& url, QByteArray bytes);

    QCache<QString, QByteArray> m_bytes{96 * 1024};  // fetched bytes, cost in KiB; the disk cache refills
    QSet<QString> m_failed;
    QSet<QString> m_running;
    QCache<QString, QImage> m_decoded{64 * 1024};  // cost in KiB of pixels
};

// The cache of the scope above a widget, looked up when it is needed rather
// than once at construction: a widget made before it sits in its window would
// find no scope, load into the process's fallback cache and paint from its
// scope's, which never gets the picture. Follows the `loaded` of whichever
// cache it last handed out, for as long as `owner` lives.
class ImageCacheLink final {
public:
    ImageCacheLink(QObject* owner, std::function<void(const QString& url)> onLoaded);
    ImageCacheLink(const ImageCacheLink&) = delete;
    ImageCacheLink& operator=(const ImageCacheLink&) = delete;
    [[nodiscard]] ImageCache* cache();

private:
    QObject* m_owner;
    std::function<void(const QString&)> m_onLoaded;
    QPointer<ImageCache> m_cache;
    QMetaObject::Connection m_connection;
};

// Whether a picture address may be read: https, or http to this machine.
[[nodiscard]] bool isFetchableImageUrl(const QUrl& url);

// Decodes `bytes` scaled to cover `size` (keeping the aspect) with
// QImageReader::setScaledSize; the whole picture when `size` is empty.
[[nodiscard]] QImage decodeImageAtSize(const QByteArray& bytes, QSize size);

class NetworkImageDiskCache final : public ImageCache {
    Q_OBJECT
public:
    // The disk cache lives in `cacheFolder` (the user's cache folder when empty).
    explicit NetworkImageDiskCache(QString cacheFolder = {}, QObject* parent = nullptr);

protected:
    void fetch(const QString& url) override;

private:
    QNetworkAccessManager* m_network;
};

// Answers from pictures put in by the test; any other address fails. Records fetches.
class FakeImageCache final : public ImageCache {
    Q_OBJECT
public:
    using ImageCache::ImageCache;
    void insertImage(const QString& url, const QImage& image);
    QStringList fetched;

protected:
    void fetch(const QString& url) override;
};

}  // namespace selvo::ui
