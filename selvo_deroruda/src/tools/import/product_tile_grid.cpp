// The grid of products to import: its model, the painted tiles and their keys.

#include "selvo_deroruda/src/tools/import/import_widgets.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace selvo::ui::import {

void ProductTileModel::setTiles(std::vector<ProductTile> tiles)
{
    if (tiles.size() == m_tiles.size()) {
        m_tiles = std::move(tiles);
        if (!m_tiles.empty())
            emit dataChanged(index(0), index(int(m_tiles.size()) - 1));
        return;
    }
    beginResetModel();
    m_tiles = std::move(tiles);
    endResetModel();
}

int ProductTileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant ProductTileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ProductTile& t = m_tiles[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return t.name;
    if (role == Qt::UserRole)
        return t.id;
    return {};
}

namespace {

void drawElided(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, int maxLines,
                Qt::LayoutDirection direction)
{
    // A Latin description in an Arabic grid keeps its full stop at its end.
    const QString shown = shownInParagraph(text, direction);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(startSide(direction));
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    QList<std::pair<QTextLine, QPointF>> placed;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        placed.append({line, QPointF(box.left(), box.top() + y)});
        y += metrics.height();
        ++lines;
    }
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    for (int i = 0; i < placed.size(); ++i) {
        const QTextLine& line = placed[i].first;
        if (i == placed.size() - 1 && more) {
            const QString rest = shown.mid(line.textStart());
            const QString elided = elidedInOwnDirection(QFontMetricsF(metrics), rest, box.width());
            painter.setFont(font);
            const QRectF lineBox(box.left(), placed[i].second.y(), box.width(), metrics.height());
            painter.drawText(lineBox, int(Qt::AlignVCenter | startSide(direction)),
                             elided);
        } else {
            line.draw(&painter, placed[i].second);
        }
    }
}

class TileDelegate final : public QStyledItemDelegate {
public:
    explicit TileDelegate(ProductTileGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_grid->tileSize(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_grid->look() == ProductTileGrid::Look::card) {
            paintCard(painter, option, m_grid->tiles()->tile(index.row()));
            return;
        }
        const ProductTile& tile = m_grid->tiles()->tile(index.row());
        const Theme& theme = RootScope::themeOf(m_grid);
        const bool rtl = m_grid->layoutDirection() == Qt::RightToLeft;
        const bool compact = isCompact(m_grid);
        const QRectF box = QRectF(option.rect).adjusted(2, 2, -2, -2);
        const QPainterPath shape = roundedRect(box, 14);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (tile.selected)
            paintShadow(*painter, shape, 2, theme.colors.shadow);
        painter->setClipPath(shape);
        painter->fillPath(shape, theme.colors.surfaceContainerHighest);

        // The picture covers the tile; a missing or broken one shows the placeholder.
        ImageCache* cache = ImageCache::of(m_grid);
        std::optional<QImage> picture;
        if (cache && isFetchableImageUrl(QUrl(tile.pictureUrl))) {
            picture = cache->image(tile.pictureUrl, box.size().toSize());
            if (!picture && !cache->hasFailed(tile.pictureUrl))
                cache->load(tile.pictureUrl);
        }
        if (picture && !picture->isNull()) {
            const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                                scaled.width(), scaled.height());
            painter->drawImage(target, *picture);
        } else {
            paintGlyph(*painter, QRectF(box.left(), box.top() + box.height() * 0.18, box.width(), 56),
                       icons::rounded("image_not_supported"), theme.colors.onSurfaceVariant, 48);
        }
        if (tile.selected)
            painter->fillPath(shape, withOpacity(theme.colors.primaryContainer, 0.35));
        QLinearGradient fade(box.topLeft(), box.bottomLeft());
        fade.setColorAt(0.25, QColor(255, 255, 255, 0));
        fade.setColorAt(0.62, QColor(255, 255, 255, 225));
        fade.setColorAt(1.0, QColor(255, 255, 255, 255));
        painter->fillRect(box, fade);

        // The name, the description (wide only), the prices and the toggle.
        const double pad = compact ? 8 : 12;
        const QRectF inner = box.adjusted(pad, pad, -pad, -pad);
        const Qt::LayoutDirection direction = rtl ? Qt::RightToLeft : Qt::LeftToRight;
        QFont titleFont = theme.text.titleMedium.font();
        QFont smallFont = theme.text.bodySmall.font();
        QFont priceFont = theme.text.titleSmall.withWeight(700).font();
        const double buttonSize = 36;
        const double priceBlock = std::max(buttonSize, QFontMetricsF(priceFont).height() + QFontMetricsF(smallFont).height());
        const double titleHeight = QFontMetricsF(titleFont).height() * 2;
        const bool withDescription = !compact && !tile.description.isEmpty();
        const double descriptionHeight = withDescription ? QFontMetricsF(smallFont).height() * 2 + 2 : 0;
        double y = inner.bottom() - priceBlock - descriptionHeight - titleHeight - 6;
        painter->setPen(QColor(0x1B, 0x1B, 0x1F));
        drawElided(*painter, QRectF(inner.left(), y, inner.width(), titleHeight), tile.name, titleFont, 2, direction);
        y += titleHeight + 2;
        if (withDescription) {
            painter->setPen(QColor(0x5F, 0x5F, 0x66));
            drawElided(*painter, QRectF(inner.left(), y, inner.width(), descriptionHeight), tile.description, smallFont, 2,
                       direction);
            y += descriptionHeight;
        }
        y += 4;
        const QRectF row(inner.left(), y, inner.width(), priceBlock);
        const QRectF button = mirrored(QRectF(row.right() - buttonSize, row.center().y() - buttonSize / 2, buttonSize,
                                              buttonSize),
                                       row, direction);
        const QRectF prices = mirrored(QRectF(row.left(), row.top(), row.width() - buttonSize - 8, row.height()), row,
                                       direction);
        const int align = int(Qt::AlignVCenter | startSide(direction));
        painter->setFont(priceFont);
        painter->setPen(theme.colors.primary);
        const double priceHeight = QFontMetricsF(priceFont).height();
        const double compareHeight = tile.comparePrice.isEmpty() ? 0 : QFontMetricsF(smallFont).height();
        const double top = prices.center().y() - (priceHeight + compareHeight) / 2;
        painter->drawText(QRectF(prices.left(), top, prices.width(), priceHeight), align, tile.price);
        if (!tile.comparePrice.isEmpty()) {
            QFont struck = smallFont;
            struck.setStrikeOut(true);
            painter->setFont(struck);
            painter->setPen(QColor(0x5F, 0x5F, 0x66));
            painter->drawText(QRectF(prices.left(), top + priceHeight, prices.width(), compareHeight), align,
                              tile.comparePrice);
        }
        const QPainterPath circle = roundedRect(button, buttonSize / 2);
        if (tile.selected) {
            painter->fillPath(circle, theme.colors.primary);
            paintGlyph(*painter, button, icons::rounded("delete"), theme.colors.onPrimary, 20);
        } else {
            painter->setPen(QPen(theme.colors.outline, 1));
            painter->fillPath(circle, theme.colors.surface);
            painter->drawPath(circle);
            paintGlyph(*painter, button, icons::rounded("add"), theme.colors.primary, 20);
        }

        // The run's layer over a selected tile.
        if (tile.layer != ProductTile::Layer::none) {
            painter->fillPath(shape, withOpacity(theme.colors.primary, 0.8));
            const QRectF mark(box.center().x() - 24, box.center().y() - 40, 48, 48);
            if (tile.layer == ProductTile::Layer::imported) {
                paintGlyph(*painter, mark, icons::rounded("check_circle"), Qt::white, 48);
            } else {
                const ProductTileGrid::LogoPhase phase = m_grid->logoPhase();
                SelvoLogo logo;
                logo.color = Qt::white;
                logo.start = phase.start;
                logo.end = phase.end;
                paintSelvoLogo(*painter, mark, logo);
            }
            painter->setFont(theme.text.titleSmall.withWeight(700).font());
            painter->setPen(Qt::white);
            painter->drawText(QRectF(box.left(), mark.bottom() + 8, box.width(), 28), Qt::AlignCenter,
                              tile.layer == ProductTile::Layer::imported ? importTexts(m_grid).importedMark()
                                                                         : importTexts(m_grid).importingMark());
        }
        painter->restore();
    }

private:
    // The picture covering `box`, or the placeholder glyph in it.
    void paintPicture(QPainter* painter, const QRectF& box, const QString& url, const Theme& theme) const
    {
        ImageCache* cache = ImageCache::of(m_grid);
        std::optional<QImage> picture;
        if (cache && isFetchableImageUrl(QUrl(url))) {
            picture = cache->image(url, box.size().toSize());
            if (!picture && !cache->hasFailed(url))
                cache->load(url);
        }
        if (picture && !picture->isNull()) {
            painter->save();
            painter->setClipRect(box, Qt::IntersectClip);
            const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            painter->drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                                      scaled.width(), scaled.height()),
                               *picture);
            painter->restore();
        } else {
            paintGlyph(*painter, box, icons::rounded("image_not_supported"), theme.colors.onSurfaceVariant, 48);
        }
    }

    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const ProductTile& tile) const
    {
        const Theme& theme = RootScope::themeOf(m_grid);
        const bool rtl = m_grid->layoutDirection() == Qt::RightToLeft;
        const Qt::LayoutDirection direction = rtl ? Qt::RightToLeft : Qt::LeftToRight;
        const QRectF box = QRectF(option.rect).adjusted(2, 2, -2, -2);
        const QPainterPath shape = roundedRect(box, 12);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        paintShadow(*painter, shape, 1, theme.colors.shadow);
        painter->setClipPath(shape);
        painter->fillPath(shape, theme.colors.surface);
        const QRectF square(box.left(), box.top(), box.width(), box.width());
        painter->fillRect(square, theme.colors.surfaceContainerHighest);
        paintPicture(painter, square, tile.pictureUrl, theme);

        const QRectF inner(box.left() + 10, square.bottom() + 8, box.width() - 20, box.bottom() - square.bottom() - 16);
        const QFont titleFont = theme.text.titleMedium.font();
        const QFont bodyFont = theme.text.bodyMedium.withWeight(700).font();
        QFont struck = theme.text.bodySmall.font();
        struck.setStrikeOut(true);
        const double titleHeight = QFontMetricsF(titleFont).height() * 2;
        painter->setPen(theme.colors.onSurface);
        drawElided(*painter, QRectF(inner.left(), inner.top(), inner.width(), titleHeight), tile.name, titleFont, 2,
                   direction);
        const int align = int(Qt::AlignVCenter | startSide(direction));
        double y = inner.top() + titleHeight + 2;
        painter->setFont(bodyFont);
        painter->setPen(theme.colors.primary);
        const double priceHeight = QFontMetricsF(bodyFont).height();
        painter->drawText(QRectF(inner.left(), y, inner.width(), priceHeight), align, tile.price);
        if (!tile.comparePrice.isEmpty()) {
            y += priceHeight;
            painter->setFont(struck);
            painter->setPen(theme.colors.onSurfaceVariant);
            painter->drawText(QRectF(inner.left(), y, inner.width(), QFontMetricsF(struck).height()), align,
                              tile.comparePrice);
        }

        // The badge 8 in from the top right corner.
        const bool imported = tile.layer == ProductTile::Layer::imported;
        if (imported || tile.selected) {
            const QString text = imported ? importTexts(m_grid).importedMark() : importTexts(m_grid).selectedMark();
            QFont badgeFont = theme.text.labelMedium.font();
            badgeFont.setPixelSize(12);
            const double textWidth = QFontMetricsF(badgeFont).horizontalAdvance(text);
            const double height = 26;
            const double width = textWidth + 16 + 14 + 6;
            const QRectF pill(box.right() - 8 - width, box.top() + 8, width, height);
            painter->setOpacity(0.9);
            painter->fillPath(roundedRect(pill, 20), imported ? QColor(0x2E, 0x7D, 0x32) : theme.colors.primary);
            painter->setOpacity(1);
            const QRectF glyph = mirrored(QRectF(pill.left() + 8, pill.top() + 6, 14, 14), pill, direction);
            paintGlyph(*painter, glyph, icons::rounded(imported ? "check" : "shopping_cart"), Qt::white, 14);
            painter->setFont(badgeFont);
            painter->setPen(Qt::white);
            painter->drawText(mirrored(QRectF(pill.left() + 26, pill.top(), textWidth + 2, height), pill, direction),
                              Qt::AlignCenter, text);
        }
        painter->restore();
    }

    ProductTileGrid* m_grid;
};

}  // namespace

ProductTileGrid::ProductTileGrid(std::function<void(const QString&)> onToggle, QWidget* parent)
    : QListView(parent), m_model(new ProductTileModel(this)), m_onToggle(std::move(onToggle)), m_tile(300, 320)
{
    setObjectName(QStringLiteral("productTileGrid"));
    setProperty("ownFocusMark", true);  // on the current tile
    setModel(m_model);
    setItemDelegate(new TileDelegate(this));
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    if (ImageCache* cache = ImageCache::of(this))
        connect(cache, &ImageCache::loaded, viewport(), [this] { viewport()->update(); });
}

ProductTileGrid::~ProductTileGrid() = default;

void ProductTileGrid::setTiles(std::vector<ProductTile> tiles)
{
    // A current tile that went leaves its place to the next, which shows as
    // current only once a key asks.
    if (!tiles.empty() && !m_currentId.isEmpty() &&
        std::none_of(tiles.begin(), tiles.end(), [&](const ProductTile& t) { return t.id == m_currentId; }))
        dropFocusMark(this);
    m_model->setTiles(std::move(tiles));
    fitHeight();
    followImporting();
    viewport()->update();
}

void ProductTileGrid::followImporting()
{
    bool importing = false;
    for (int row = 0; row < m_model->rowCount() && !importing; ++row)
        importing = m_model->tile(row).layer == ProductTile::Layer::importing;
    if (!importing) {
        m_frames.reset();
        return;
    }
    if (!m_frames)
        m_frames = RootScope::clockOf(this)->start(milliseconds(33), true, this, [this] { viewport()->update(); });
}

ProductTileGrid::LogoPhase ProductTileGrid::logoPhase() const
{
    const auto at = RootScope::clockOf(this)->now().count() % 1000;
    if (at < 500)
        return {0, double(at) / 500};
    return {double(at - 500) / 500, 1};
}

void ProductTileGrid::setGrowsWithContent(bool grows)
{
    m_grows = grows;
    setVerticalScrollBarPolicy(grows ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitHeight();
}

void ProductTileGrid::fitHeight()
{
    if (!m_grows)
        return;
    const int gap = gridSize().isValid() ? gridSize().height() - m_tile.height() : 16;
    const int rows = (m_model->rowCount() + m_columns - 1) / m_columns;
    setFixedHeight(rows * (m_tile.height() + gap) + gap + 2 * frameWidth());
}

void ProductTileGrid::setLook(Look look)
{
    m_look = look;
    relayoutTiles();
}

void ProductTileGrid::relayoutTiles()
{
    const bool compact = isCompact(this) && m_look == Look::overlay;
    const int gap = compact ? 8 : 16;
    const int maxWidth = compact ? 200 : 300;
    const int available = std::max(1, viewport()->width() - gap);
    const int columns = std::max(1, int(std::ceil(double(available) / double(maxWidth + gap))));
    const int width = std::max(80, (available - columns * gap) / columns);
    const int height = m_look == Look::card ? int(std::round(width / 0.7)) : compact ? 280 : 320;
    m_tile = QSize(width, height);
    m_columns = columns;
    setSpacing(gap / 2);
    setGridSize(QSize(width + gap, height + gap));
    setContentsMargins(gap / 2, gap / 2, gap / 2, gap / 2);
    doItemsLayout();
    fitHeight();
}

void ProductTileGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayoutTiles();
}

void ProductTileGrid::toggle(int row)
{
    const bool locked = m_look == Look::card && m_model->tile(row).layer == ProductTile::Layer::imported;
    if (m_onToggle && !locked)
        m_onToggle(m_model->tile(row).id);
}

void ProductTileGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        setCurrentTile(index.row());
        toggle(index.row());
    }
    QListView::mouseReleaseEvent(event);
}

int ProductTileGrid::currentTile() const
{
    const int count = m_model->rowCount();
    if (count == 0)
        return -1;
    for (int row = 0; row < count; ++row)
        if (m_model->tile(row).id == m_currentId)
            return row;
    return std::clamp(m_currentRow, 0, count - 1);
}

void ProductTileGrid::setCurrentTile(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_currentRow = row;
    m_currentId = m_model->tile(row).id;
    setAccessibleName(m_model->tile(row).name);
    const QRect tile = tileRect(row);
    if (m_grows)
        ensureVisibleAround(this, tile.center(), tile.width() / 2, tile.height() / 2 + 8);
    else
        scrollTo(m_model->index(row));
    viewport()->update();
}

void ProductTileGrid::keyPressEvent(QKeyEvent* event)
{
    const int at = currentTile();
    const int page = pageRows(this, m_tile.height());
    if (const std::optional<int> to = itemStep(event, at, m_model->rowCount(), m_columns, layoutDirection(), page)) {
        markFocusForKeys(this);
        setCurrentTile(*to);
    } else if (at >= 0 && isRunKey(event) && !currentItemShown(this, tileRect(at))) {
        setCurrentTile(at);  // no tile showed as current: the next key toggles the one shown
    } else if (at >= 0 && isRunKey(event)) {
        if (!event->isAutoRepeat())
            toggle(at);
    } else if (isWalkKey(event)) {
        // Nothing that way, or a modified key: no selection of Qt's own to move.
    } else {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ProductTileGrid::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    if (const int at = currentTile(); at >= 0 && showsFocusMark(this))
        setCurrentTile(at);  // in view, and named
    viewport()->update();
}

void ProductTileGrid::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void ProductTileGrid::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    const int at = currentTile();
    if (at < 0 || !showsFocusMark(this))
        return;
    QPainter p(viewport());
    paintItemFocusMark(p, QRectF(tileRect(at)).adjusted(2, 2, -2, -2), m_look == Look::card ? 12 : 14, this);
}

}  // namespace selvo::ui::import
