#pragma once

#include <QByteArray>
#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QUrl;

namespace selvo::ui {

// Each picture's way from asked to painted, one line when first painted
// (QT_LOGGING_RULES="selvo.images.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcImages)

// When a picture was asked, answered, decoded and first painted, in ms on the
// cache's clock (-1: not yet); decodeMs is the decode's own time.
struct ImageTimes final {
    qint64 asked = -1, answered = -1, decoded = -1, painted = -1;
    qint64 decodeMs = -1;
    bool fromDisk = false;
    bool decodedOnWorker = false;
};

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
    // empty), when its bytes are here; decodes on the calling thread.
    [[nodiscard]] std::optional<QImage> image(const QString& url, QSize size = {});
    // For painting: the picture covering `size` at `pixelRatio` once decoded;
    // else starts its fetch or its decode on a worker and answers none, and
    // `loaded` follows when it is ready (or failed).
    [[nodiscard]] std::optional<QImage> ready(const QString& url, QSize size, qreal pixelRatio = 1);
    [[nodiscard]] bool isDecoding(const QString& url) const;
    // A view drew the picture; the first time ends its timeline.
    void notePainted(const QString& url);
    [[nodiscard]] std::optional<ImageTimes> times(const QString& url) const;
    [[nodiscard]] bool hasFailed(const QString& url) const { return m_failed.contains(url); }
    [[nodiscard]] bool isLoading(const QString& url) const { return m_running.contains(url); }
    // Starts the fetch unless its bytes are here, it failed or it runs;
    // `loaded` follows once it ended (also for a failure).
    void load(const QString& url);
    // Puts bytes in place of a fetch, or of the bytes held: the pictures
    // decoded from those go, and a decode of them still running is done again.
    void insertBytes(const QString& url, QByteArray bytes);
    // Answers of addresses starting with `prefix` never change (the address
    // names the version): one stored on disk is used however old.
    void addLastingAddresses(const QString& prefix);
    [[nodiscard]] bool isLasting(const QString& url) const;
    void clearMemory();

    // The cache of the scope above `object`; a desktop one when there is none.
    [[nodiscard]] static ImageCache* of(const QObject* object);

signals:
    void loaded(const QString& url);

protected:
    // Fetches the bytes and calls finish() (from the event loop).
    virtual void fetch(const QString& url) = 0;
    // `fromDisk`: the answer came from the disk cache, not the network.
    void finish(const QString& url, std::optional<QByteArray> bytes, bool fromDisk = false);

private:
    void keepBytes(const QString& url, QByteArray bytes);
    void keepDecoded(const QString& key, const QImage& picture);
    // Decodes the bytes held for `url` on a worker; `loaded` follows.
    void decode(const QString& url, QSize pixels, qreal pixelRatio);
    void decodeWanted(const QString& url);
    ImageTimes& timesOf(const QString& url);

    QCache<QString, QByteArray> m_bytes{96 * 1024};  // fetched bytes, cost in KiB; the disk cache refills
    QSet<QString> m_failed;
    QSet<QString> m_running;
    QCache<QString, QImage> m_decoded{64 * 1024};  // cost in KiB of pixels
    QHash<QString, QString> m_decoding;  // decode key → address, while on the worker
    QHash<QString, int> m_versions;      // bytes put in place of those held, per address
    QHash<QString, std::pair<QSize, qreal>> m_wanted;  // the size a view asked before the bytes came
    QHash<QString, ImageTimes> m_times;
    QElapsedTimer m_clock;
    QStringList m_lasting;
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
// Reads `bytes` drawn at exactly `pixels`, a vector picture filling the box as
// it is stretched. SVG is read through Qt's image plugin, whose library loads
// at the first picture, not with the program. Null when it cannot be read.
[[nodiscard]] QImage pictureAtSize(const QByteArray& bytes, QSize pixels);
// The format `bytes` start as (PNG, JPEG, GIF, WebP, BMP, ICO or SVG), null
// for another. The readers below go to that format's handler alone: left to
// detect it, Qt loads every image plugin to ask each whether it reads them.
[[nodiscard]] const char* imageFormatOf(const QByteArray& bytes);
// Whether `bytes` start as a picture a reader knows (its header only).
[[nodiscard]] bool looksLikeImage(const QByteArray& bytes);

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

// Answers from pictures put in by the test; any other address fails (or,
// holding, waits for its picture). Records fetches.
class FakeImageCache final : public ImageCache {
    Q_OBJECT
public:
    using ImageCache::ImageCache;
    void insertImage(const QString& url, const QImage& image);
    QStringList fetched;
    bool holdFetches = false;

protected:
    void fetch(const QString& url) override;
};

}  // namespace selvo::ui
