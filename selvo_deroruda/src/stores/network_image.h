#pragma once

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
// remembered, and the views show their placeholder for it.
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

private:
    explicit NetworkImageCache(QObject* parent = nullptr);
    void finish(const QString& url);

    QNetworkAccessManager* m_network;
    QHash<QString, QImage> m_images;
    QSet<QString> m_failed;
    QHash<QString, std::vector<std::pair<QPointer<QObject>, std::function<void()>>>> m_waiting;
};

}  // namespace selvo::ui
