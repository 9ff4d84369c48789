#pragma once

#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_rules.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QImage>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

// The gallery's pictures, fetched by the plain public GET and decoded and
// scaled on a worker thread; the UI thread only draws finished images.
class GalleryThumbnails final : public QObject {
    Q_OBJECT
public:
    using Fetcher = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;
    // An empty fetcher reads with fetchGeneratedImage.
    explicit GalleryThumbnails(Fetcher fetcher = {}, QObject* parent = nullptr);

    // The picture scaled to cover `edge` × `edge`, when decoded; asks for it otherwise.
    [[nodiscard]] std::optional<QImage> image(const QString& url, int edge);
    [[nodiscard]] bool hasFailed(const QString& url) const { return m_failed.contains(url); }
    [[nodiscard]] int running() const { return int(m_running.size()); }

signals:
    void ready(const QString& url);

private:
    QCoro::Task<> load(QString url, int edge, QString key);

    Fetcher m_fetcher;
    QCache<QString, QImage> m_images{96 * 1024};  // cost in KiB
    QSet<QString> m_running;
    QSet<QString> m_failed;
};

// The loaded gallery items as the grid, the feed and the stories show them:
// the items the search keeps, or skeleton rows while the first page loads.
class GalleryModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1, SkeletonRole, LikedRole };

    explicit GalleryModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    void setItems(std::vector<GalleryItem> items);
    void append(std::vector<GalleryItem> items);
    void setQuery(const QString& query);
    // Skeleton rows shown while there are no items (0: none).
    void setSkeletons(int count);
    // At most this many rows (the stories strip); 0 for all.
    void setLimit(int limit);
    void setLiked(const QSet<QString>* liked);
    // Repaints the rows of this address.
    void pictureReady(const QString& url);
    void likesChanged();

    [[nodiscard]] const std::vector<GalleryItem>& items() const { return m_items; }
    [[nodiscard]] const GalleryItem* itemAt(int row) const;
    [[nodiscard]] bool isSkeletonRow(int row) const { return m_shown.empty() && row < m_skeletons; }

private:
    void refilter();

    std::vector<GalleryItem> m_items;
    std::vector<int> m_shown;
    QString m_query;
    int m_skeletons = 0;
    int m_limit = 0;
    const QSet<QString>* m_liked = nullptr;
};

}  // namespace selvo::ui
