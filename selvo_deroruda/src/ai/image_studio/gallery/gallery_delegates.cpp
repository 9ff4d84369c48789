// Painted rows of the gallery: grid tiles, feed posts, stories and skeletons.
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_delegates.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_model.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr int kFeedMaxWidth = 560;
constexpr int kFeedHeader = 56;
constexpr int kFeedActions = 48;
constexpr int kFeedPrompt = 72;
constexpr int kFeedPlaceholder = 320;
constexpr int kStoryCircle = 62;

// `rect` placed from the start edge of `within` (mirrored right to left).
QRectF fromStart(const QRectF& within, bool rtl, double x, double y, double w, double h)
{
    return rtl ? QRectF(within.right() - x - w, within.top() + y, w, h) : QRectF(within.left() + x, within.top() + y, w, h);
}

int feedWidth(int rowWidth) { return std::max(200, std::min(kFeedMaxWidth, rowWidth - 24)); }

void drawCover(QPainter& p, const QRectF& box, const QImage& image)
{
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), image);
}

void drawAvatar(QPainter& p, const QRectF& box, const GalleryItem& item, GalleryThumbnails* thumbnails,
                const ColorScheme& c)
{
    p.save();
    QPainterPath circle;
    circle.addEllipse(box);
    p.setClipPath(circle);
    p.fillRect(box, c.surfaceContainerHighest);
    if (const auto photo = thumbnails->image(item.userPhoto, 64))
        drawCover(p, box, *photo);
    else
        paintGlyph(p, box, icons::rounded("person"), c.onSurfaceVariant, box.height() * 0.6);
    p.restore();
}

// Plain text in at most `lines` lines, the last cut with an ellipsis.
void drawLines(QPainter& p, const QRectF& box, const QString& text, int lines, Qt::LayoutDirection direction)
{
    const QFontMetricsF metrics(p.font());
    QTextLayout layout(text, p.font());
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> kept;
    while (int(kept.size()) < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, double(kept.size()) * metrics.lineSpacing()));
        kept.push_back(line);
    }
    layout.endLayout();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const QTextLine& line = kept[i];
        if (i + 1 == kept.size() && line.textStart() + line.textLength() < text.size()) {
            const Qt::Alignment align = startSide(direction);
            p.drawText(QRectF(box.left(), box.top() + line.y(), box.width(), metrics.lineSpacing()), align | Qt::AlignTop,
                       elidedInOwnDirection(QFontMetricsF(metrics), text.mid(line.textStart()).simplified(), box.width()));
        } else {
            line.draw(&p, box.topLeft());
        }
    }
}

void drawHeart(QPainter& p, const QRectF& box, bool liked, const QColor& idle)
{
    paintGlyph(p, box, liked ? icons::rounded("favorite", false) : icons::rounded("favorite_border"),
               liked ? QColor(0xE5, 0x39, 0x35) : idle, box.height() * 0.8);
}

}  // namespace

int galleryFeedRowHeight(int width)
{
    return 8 + kFeedHeader + feedWidth(width) + kFeedActions + kFeedPrompt + 8;
}

GalleryDelegate::GalleryDelegate(Kind kind, GalleryThumbnails* thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), m_kind(kind), m_thumbnails(thumbnails)
{
}

QSize GalleryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    switch (m_kind) {
    case Kind::grid:
        return {m_extent, m_extent};
    case Kind::story:
        return {78, 110};
    case Kind::feed: {
        const auto* model = qobject_cast<const GalleryModel*>(index.model());
        const GalleryItem* item = model ? model->itemAt(index.row()) : nullptr;
        const int image = item && item->imageUrl.isEmpty() ? kFeedPlaceholder : feedWidth(m_extent);
        return {m_extent, 8 + kFeedHeader + image + kFeedActions + kFeedPrompt + 8};
    }
    }
    return {};
}

void GalleryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (index.data(GalleryModel::SkeletonRole).toBool()) {
        const ColorScheme& c = RootScope::themeOf(option.widget).colors;
        if (m_kind == Kind::story) {
            const QRectF circle(option.rect.center().x() - kStoryCircle / 2.0, option.rect.top() + 8, kStoryCircle,
                                kStoryCircle);
            paintSkeleton(p, circle, kStoryCircle / 2.0, c);
            paintSkeleton(p, QRectF(circle.left(), circle.bottom() + 10, kStoryCircle, 10), 5, c);
        } else {
            paintSkeleton(p, QRectF(option.rect).adjusted(1, 1, -1, -1), 14, c);
        }
    } else if (m_kind == Kind::grid) {
        paintGrid(p, option, index);
    } else if (m_kind == Kind::feed) {
        paintFeed(p, option, index);
    } else {
        paintStory(p, option, index);
    }
    paintFocusMark(p, option, index);
    p.restore();
}

// The mark around the post the keys stand on, in the row's own shape.
void GalleryDelegate::paintFocusMark(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view || view->currentIndex() != index || !showsFocusMark(view) || index.data(GalleryModel::SkeletonRole).toBool())
        return;
    if (m_kind == Kind::story)  // the whole story, its ring and name: a ring of the same colour stands round its picture
        paintItemFocusMark(p, QRectF(option.rect).adjusted(1, 0, -1, 0), 15, view);
    else if (m_kind == Kind::feed)
        paintItemFocusMark(p, QRectF(feedCard(option.rect)).adjusted(-4.5, -4.5, 4.5, 4.5), 22.5, view);
    else  // tiles touch: just inside the tile
        paintItemFocusMark(p, QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, view);
}

void GalleryDelegate::paintSkeleton(QPainter& p, const QRectF& box, double radius, const ColorScheme& c) const
{
    const QPainterPath shape = roundedRect(box, radius);
    p.fillPath(shape, c.surfaceContainerHighest);
    // A faint band sweeping left to right once per cycle.
    const double x = -1 + 3 * m_phase;
    const auto at = [&box](double alignment) { return box.left() + (alignment + 1) / 2 * box.width(); };
    QLinearGradient band(QPointF(at(x), 0), QPointF(at(x + 1), 0));
    QColor tone = c.onSurfaceVariant;
    const auto stop = [&](double position, double alpha) {
        tone.setAlphaF(alpha);
        band.setColorAt(position, tone);
    };
    stop(0.1, 0.06);
    stop(0.5, 0.14);
    stop(0.9, 0.06);
    band.setSpread(QGradient::PadSpread);
    p.fillPath(shape, band);
}

void GalleryDelegate::paintGrid(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const GalleryModel*>(index.model());
    const GalleryItem* item = model->itemAt(index.row());
    if (!item)
        return;
    const ColorScheme& c = RootScope::themeOf(option.widget).colors;
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
    p.fillRect(box, c.surfaceContainerHighest);
    if (const auto picture = m_thumbnails->image(item->imageUrl, 320))
        drawCover(p, box, *picture);
    else if (item->imageUrl.isEmpty() || m_thumbnails->hasFailed(item->imageUrl))
        paintGlyph(p, box, icons::rounded("image"), c.onSurfaceVariant, 32);
    QLinearGradient shade(box.topLeft() + QPointF(0, box.height() * 0.45), box.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(QRectF(box.left(), box.top() + box.height() * 0.45, box.width(), box.height() * 0.55), shade);
    const QRectF row = fromStart(box, rtl, 8, box.height() - 32, box.width() - 16, 24);
    drawAvatar(p, fromStart(row, rtl, 0, 2, 20, 20), *item, m_thumbnails, c);
    drawHeart(p, fromStart(row, rtl, row.width() - 24, 0, 24, 24), index.data(GalleryModel::LikedRole).toBool(), Qt::white);
    QFont font = option.font;
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    const QRectF name = fromStart(row, rtl, 26, 0, row.width() - 26 - 28, 24);
    p.drawText(name, Qt::AlignVCenter | startSide(option.direction),
               elidedInOwnDirection(QFontMetricsF(font), galleryShownName(*item), int(name.width())));
    if (!item->prompt.isEmpty()) {
        font.setBold(true);
        font.setPixelSize(13);
        p.setFont(font);
        const double lineHeight = QFontMetricsF(font).lineSpacing();
        drawLines(p, QRectF(box.left() + 8, row.top() - 4 - 2 * lineHeight, box.width() - 16, 2 * lineHeight),
                  item->prompt, 2, option.direction);
    }
}

QRect GalleryDelegate::feedCard(const QRect& rect) const
{
    const int w = feedWidth(rect.width());
    return {rect.center().x() - w / 2, rect.top() + 8, w, rect.height() - 16};
}

void GalleryDelegate::paintFeed(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const GalleryModel*>(index.model());
    const GalleryItem* item = model->itemAt(index.row());
    if (!item)
        return;
    const Theme& theme = RootScope::themeOf(option.widget);
    const ColorScheme& c = theme.colors;
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF card = feedCard(option.rect);
    p.fillPath(roundedRect(card, 18), c.surfaceContainerLow);
    drawAvatar(p, fromStart(card, rtl, 12, 10, 36, 36), *item, m_thumbnails, c);
    QFont bold = option.font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(c.onSurface);
    const QRectF name = fromStart(card, rtl, 58, 0, card.width() - 58 - 52, kFeedHeader);
    p.drawText(name, Qt::AlignVCenter | startSide(option.direction),
               elidedInOwnDirection(QFontMetricsF(bold), galleryShownName(*item), int(name.width())));
    if (!item->imageUrl.isEmpty())
        paintGlyph(p, fromStart(card, rtl, card.width() - 44, 12, 32, 32), icons::rounded("open_in_full"),
                   c.onSurfaceVariant, 20);
    const double imageHeight = item->imageUrl.isEmpty() ? kFeedPlaceholder : card.width();
    const QRectF image(card.left(), card.top() + kFeedHeader, card.width(), imageHeight);
    p.fillRect(image, c.surfaceContainerHighest);
    if (const auto picture = m_thumbnails->image(item->imageUrl, 640)) {
        p.save();
        p.setClipRect(image);
        drawCover(p, image, *picture);
        p.restore();
    } else if (item->imageUrl.isEmpty() || m_thumbnails->hasFailed(item->imageUrl)) {
        paintGlyph(p, image, icons::rounded("image"), c.onSurfaceVariant, 40);
    }
    const QRectF actions(card.left(), image.bottom(), card.width(), kFeedActions);
    drawHeart(p, fromStart(actions, rtl, 10, 8, 32, 32), index.data(GalleryModel::LikedRole).toBool(), c.onSurface);
    paintGlyph(p, fromStart(actions, rtl, 50, 8, 32, 32), icons::rounded("auto_awesome"), c.onSurface, 24);
    QColor copy = c.onSurface;
    if (item->prompt.isEmpty())
        copy.setAlphaF(0.38);
    paintGlyph(p, fromStart(actions, rtl, 90, 8, 32, 32), icons::rounded("content_copy"), copy, 22);
    QFont body = theme.text.bodyMedium.font();
    p.setFont(body);
    p.setPen(c.onSurface);
    drawLines(p, QRectF(card.left() + 14, actions.bottom(), card.width() - 28, kFeedPrompt - 8),
              item->prompt.isEmpty() ? QStringLiteral("—") : item->prompt, 3, option.direction);
}

void GalleryDelegate::paintStory(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const GalleryModel*>(index.model());
    const GalleryItem* item = model->itemAt(index.row());
    if (!item)
        return;
    const ColorScheme& c = RootScope::themeOf(option.widget).colors;
    const QRectF circle(option.rect.center().x() - kStoryCircle / 2.0 + 0.5, option.rect.top() + 8, kStoryCircle,
                        kStoryCircle);
    p.setPen(QPen(c.primary, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.adjusted(-3, -3, 3, 3));
    p.save();
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setClipPath(clip);
    p.fillRect(circle, c.surfaceContainerHighest);
    if (const auto picture = m_thumbnails->image(item->imageUrl, 128))
        drawCover(p, circle, *picture);
    p.restore();
    QFont font = option.font;
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(c.onSurface);
    const QRectF text(option.rect.left() + 2, circle.bottom() + 8, option.rect.width() - 4, 18);
    p.drawText(text, Qt::AlignCenter, elidedInOwnDirection(QFontMetricsF(font), galleryShownName(*item), int(text.width())));
}

std::optional<GalleryTap> GalleryDelegate::hit(const QRect& rect, QPoint point, bool rtl, bool doubleClick) const
{
    const QPointF at(point);
    if (m_kind == Kind::story)
        return GalleryTap::open;
    if (m_kind == Kind::grid) {
        const QRectF box = QRectF(rect).adjusted(1, 1, -1, -1);
        const QRectF row = fromStart(box, rtl, 8, box.height() - 32, box.width() - 16, 24);
        if (fromStart(row, rtl, row.width() - 28, -2, 28, 28).contains(at))
            return GalleryTap::like;
        return GalleryTap::open;
    }
    const QRectF card = feedCard(rect);
    if (fromStart(card, rtl, card.width() - 48, 8, 40, 40).contains(at))
        return GalleryTap::open;
    const double imageHeight = card.height() - kFeedHeader - kFeedActions - kFeedPrompt;
    const QRectF image(card.left(), card.top() + kFeedHeader, card.width(), imageHeight);
    if (image.contains(at))
        return doubleClick ? std::optional(GalleryTap::like) : std::nullopt;
    const QRectF actions(card.left(), image.bottom(), card.width(), kFeedActions);
    if (fromStart(actions, rtl, 6, 4, 40, 40).contains(at))
        return GalleryTap::like;
    if (fromStart(actions, rtl, 46, 4, 40, 40).contains(at))
        return GalleryTap::remix;
    if (fromStart(actions, rtl, 86, 4, 40, 40).contains(at))
        return GalleryTap::copyPrompt;
    return std::nullopt;
}

bool GalleryDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    const bool release = event->type() == QEvent::MouseButtonRelease;
    const bool twice = event->type() == QEvent::MouseButtonDblClick;
    if (!release && !twice)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || index.data(GalleryModel::SkeletonRole).toBool())
        return false;
    const std::optional<GalleryTap> tap =
        hit(option.rect, mouse->position().toPoint(), option.direction == Qt::RightToLeft, twice);
    // A double tap on a feed picture likes; a single release elsewhere acts once.
    if (tap && (twice ? *tap == GalleryTap::like && m_kind == Kind::feed : true))
        emit tapped(index.row(), *tap);
    return tap.has_value();
}

}  // namespace selvo::ui
