#pragma once

#include <QStyledItemDelegate>

#include <optional>

namespace selvo::ui {

struct ColorScheme;
class GalleryModel;
class GalleryThumbnails;

// What a tap on a painted row asks for.
enum class GalleryTap { open, like, remix, copyPrompt };

// The painters of the gallery's rows: grid tiles, feed posts and stories
// (skeleton rows shimmer with the phase the view gives, 0..1).
class GalleryDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Kind { grid, feed, story };

    GalleryDelegate(Kind kind, GalleryThumbnails* thumbnails, QObject* parent = nullptr);

    // The square cell of the grid, the row width of the feed.
    void setExtent(int extent) { m_extent = extent; }
    void setShimmerPhase(double phase) { m_phase = phase; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The part of row `rect` that a tap at `point` meets, if any.
    [[nodiscard]] std::optional<GalleryTap> hit(const QRect& rect, QPoint point, bool rtl, bool doubleClick) const;

signals:
    void tapped(int row, GalleryTap tap);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintSkeleton(QPainter& p, const QRectF& box, double radius, const ColorScheme& c) const;
    void paintGrid(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintFeed(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintStory(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    [[nodiscard]] QRect feedCard(const QRect& rect) const;
    void paintFocusMark(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Kind m_kind;
    GalleryThumbnails* m_thumbnails;
    int m_extent = 200;
    double m_phase = 0;
};

// The feed card's height for a row `width` wide.
[[nodiscard]] int galleryFeedRowHeight(int width);

}  // namespace selvo::ui
