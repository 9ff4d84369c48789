#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace selvo::ui {

// The process-wide cache of pictures loaded from the network (store logos,
// photographs, tile pictures): each address is fetched once; a failure is
// remembered, and the views show their placeholder for it. The decoded
// pictures held stay under a bound in bytes (the least recently used go
// first; one picture larger than the bound is held alone); an answer over
// 20 MB is cut off and counts as failed.
class NetworkImageCache final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static NetworkImageCache& instance();

    // The picture when it has arrived.
    [[nodiscard]] std::optional<QImage> image(const QString& url) const;
    [[nodiscard]] bool hasFailed(const QString& url) const { return m_failed.contains(url); }
    // Starts the fetch unless it ran or runs; `onDone` runs once it ended,
    // while `context` lives.
    void load(const QString& url, QObject* context, std::function<void()> onDone);
    // Puts a picture in place of a fetch (tests, pictures made in the app).
    void insert(const QString& url, QImage image);
    void clear();

    // The bound on the decoded pictures held (96 MiB by default).
    void setMaxBytes(qint64 bytes);
    [[nodiscard]] qint64 maxBytes() const { return qint64(m_images.maxCost()) * 1024; }
    [[nodiscard]] qint64 heldBytes() const { return qint64(m_images.totalCost()) * 1024; }

private:
    explicit NetworkImageCache(QObject* parent = nullptr);
    void finish(const QString& url);
    void keep(const QString& url, QImage image);

    QNetworkAccessManager* m_network;
    QCache<QString, QImage> m_images{96 * 1024};  // cost in KiB of pixels
    QSet<QString> m_failed;
    QHash<QString, std::vector<std::pair<QPointer<QObject>, std::function<void()>>>> m_waiting;
};

}  // namespace selvo::ui
