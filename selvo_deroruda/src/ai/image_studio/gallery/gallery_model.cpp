#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_model.h"

#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"

#include "selvo/core/threads.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace selvo::ui {

namespace {

// On the worker: the picture scaled to cover edge × edge, ready to draw.
QImage decodeThumbnail(const QByteArray& data, int edge)
{
    QImage image = QImage::fromData(data);
    if (image.isNull())
        return image;
    return image.scaled(edge, edge, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

GalleryThumbnails::GalleryThumbnails(Fetcher fetcher, QObject* parent) : QObject(parent), m_fetcher(std::move(fetcher))
{
    if (!m_fetcher)
        m_fetcher = [](QString url) { return fetchGeneratedImage(std::move(url)); };
}

std::optional<QImage> GalleryThumbnails::image(const QString& url, int edge)
{
    if (url.isEmpty() || m_failed.contains(url))
        return std::nullopt;
    const QString key = url + QLatin1Char('@') + QString::number(edge);
    if (const QImage* found = m_images.object(key))
        return *found;
    if (!m_running.contains(key)) {
        m_running.insert(key);
        load(url, edge, key);
    }
    return std::nullopt;
}

QCoro::Task<> GalleryThumbnails::load(QString url, int edge, QString key)
{
    QPointer<GalleryThumbnails> guard(this);
    std::optional<QByteArray> bytes;
    try {
        auto fetching = m_fetcher(url);
        bytes = co_await std::move(fetching);
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!guard)
        co_return;
    QImage decoded;
    if (bytes && !bytes->isEmpty()) {
        const QByteArray data = *bytes;
        QFuture<QImage> decoding = QtConcurrent::run(workerPool(), [data, edge] { return decodeThumbnail(data, edge); });
        decoded = co_await decoding;
        if (!guard)
            co_return;
    }
    m_running.remove(key);
    if (decoded.isNull())
        m_failed.insert(url);
    else
        m_images.insert(key, new QImage(decoded), int(std::max<qsizetype>(1, decoded.sizeInBytes() / 1024)));
    emit ready(url);
}

GalleryModel::GalleryModel(QObject* parent) : QAbstractListModel(parent) {}

int GalleryModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (m_shown.empty() && m_items.empty())
        return m_skeletons;
    const int count = int(m_shown.size());
    return m_limit > 0 ? std::min(count, m_limit) : count;
}

QVariant GalleryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const GalleryItem* item = itemAt(index.row());
    switch (role) {
    case SkeletonRole:
        return item == nullptr;
    case ItemRole:
        return item ? QVariant(m_shown[std::size_t(index.row())]) : QVariant();
    case LikedRole:
        return item && m_liked && m_liked->contains(item->id);
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item ? QVariant(item->prompt) : QVariant();
    default:
        return {};
    }
}

const GalleryItem* GalleryModel::itemAt(int row) const
{
    if (row < 0 || row >= int(m_shown.size()))
        return nullptr;
    return &m_items[std::size_t(m_shown[std::size_t(row)])];
}

void GalleryModel::setItems(std::vector<GalleryItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    m_shown = filterGallery(m_items, m_query);
    endResetModel();
}

void GalleryModel::append(std::vector<GalleryItem> items)
{
    if (items.empty())
        return;
    if (m_items.empty()) {
        setItems(std::move(items));
        return;
    }
    const int before = rowCount();
    m_items.insert(m_items.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    std::vector<int> shown = filterGallery(m_items, m_query);
    const int after = m_limit > 0 ? std::min(int(shown.size()), m_limit) : int(shown.size());
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_shown = std::move(shown);
        endInsertRows();
    } else {
        m_shown = std::move(shown);
    }
}

void GalleryModel::setQuery(const QString& query)
{
    if (query.trimmed().toLower() == m_query.trimmed().toLower())
        return;
    m_query = query;
    refilter();
}

void GalleryModel::setSkeletons(int count)
{
    if (count == m_skeletons)
        return;
    beginResetModel();
    m_skeletons = count;
    endResetModel();
}

void GalleryModel::setLimit(int limit)
{
    beginResetModel();
    m_limit = limit;
    endResetModel();
}

void GalleryModel::setLiked(const QSet<QString>* liked) { m_liked = liked; }

void GalleryModel::refilter()
{
    beginResetModel();
    m_shown = filterGallery(m_items, m_query);
    endResetModel();
}

void GalleryModel::pictureReady(const QString& url)
{
    for (int row = 0; row < rowCount(); ++row)
        if (const GalleryItem* item = itemAt(row); item && (item->imageUrl == url || item->userPhoto == url))
            emit dataChanged(index(row), index(row));
}

void GalleryModel::likesChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {LikedRole});
}

}  // namespace selvo::ui
