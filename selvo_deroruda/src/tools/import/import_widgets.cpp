#include "selvo_deroruda/src/tools/import/import_widgets.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/cross_fade.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QFontMetricsF>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui::import {

bool isCompact(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && window->width() < kCompactWidth;
}

QString priceText(const Number& price, const QString& suffix)
{
    return QString::fromStdString(price.toString()) + QLatin1Char(' ') + suffix;
}

const i18n::TranslationsAppGeneralImportAr& importTexts(const QWidget* view)
{
    return RootScope::translationsOf(view).app().general().import();
}

Wording importText(const QString& (i18n::TranslationsAppGeneralImportAr::*text)() const)
{
    return [text](const i18n::Translations& t) { return (t.app().general().import().*text)(); };
}

QLabel* importLabel(const QString& text, int pixelSize, int weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setWordWrap(true);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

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
    QTextLayout layout(text, font);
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
            const QString rest = text.mid(line.textStart());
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
    if (const std::optional<int> to = itemStep(event, at, m_model->rowCount(), m_columns, layoutDirection())) {
        setCurrentTile(*to);
    } else if (at >= 0 && isRunKey(event)) {
        if (!event->isAutoRepeat())
            toggle(at);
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
    paintItemFocusMark(p, QRectF(tileRect(at)).adjusted(2, 2, -2, -2), m_look == Look::card ? 12 : 14, focusRingColor(this),
                       palette().window().color());
}

QWidget* centredCard(QWidget* content, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 16, 16, 16);
    auto* card = new SelvoCard(holder);
    card->setMaximumWidth(600);
    card->contentLayout()->setContentsMargins(24, 24, 24, 24);
    card->setChild(content);
    row->addStretch();
    row->addWidget(card, 1);
    row->addStretch();
    return holder;
}

QLabel* importCaption(const Wording& text, int pixelSize, int weight, const QColor& color, QWidget* parent,
                      const QWidget* textsFrom)
{
    QLabel* label = importLabel(QString(), pixelSize, weight, color, parent);
    showWording(label, text, textsFrom ? textsFrom : parent);
    return label;
}

QWidget* waitingCard(const Wording& text, QWidget* parent, const Wording& detail)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(16);
    auto* logo = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{}, column);
    logo->setFixedSize(64, 64);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    auto* line = importCaption(text, 16, 700, RootScope::themeOf(parent).colors.primary, column, parent);
    line->setAlignment(Qt::AlignCenter);
    line->setObjectName(QStringLiteral("waitingText"));
    layout->addWidget(line);
    if (!detail.isEmpty()) {
        auto* more = importCaption(detail, 14, 400, {}, column, parent);
        more->setAlignment(Qt::AlignCenter);
        layout->addWidget(more);
        auto* bar = new QProgressBar(column);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        layout->addWidget(bar);
    }
    auto* card = centredCard(column, parent);
    card->setObjectName(QStringLiteral("waitingCard"));
    return card;
}

QWidget* messageCard(const Glyph& glyph, const QColor& color, const Wording& title, const Wording& text, QWidget* parent)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(12);
    layout->addWidget(new GlyphView(glyph, color, 48, column), 0, Qt::AlignHCenter);
    auto* heading = importCaption(title, 18, 700, color, column, parent);
    heading->setAlignment(Qt::AlignCenter);
    heading->setObjectName(QStringLiteral("messageTitle"));
    layout->addWidget(heading);
    auto* line = importCaption(text, 14, 400, RootScope::themeOf(parent).colors.onSurfaceVariant, column, parent);
    line->setAlignment(Qt::AlignCenter);
    line->setObjectName(QStringLiteral("messageText"));
    line->setTextFormat(Qt::PlainText);
    layout->addWidget(line);
    return centredCard(column, parent);
}

Route* askImportConfirmation(QWidget* context, const Wording& question, const Wording& note,
                             std::function<void()> onConfirm)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* message = new QWidget;
    auto* column = new QVBoxLayout(message);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = importLabel({}, 15, 500, {}, message);
    first->setObjectName(QStringLiteral("confirmQuestion"));
    first->setTextFormat(Qt::PlainText);
    showWording(first, question, context);
    auto* second = importLabel({}, 13, 400, theme.colors.onSurfaceVariant, message);
    second->setObjectName(QStringLiteral("confirmNote"));
    showWording(second, note, context);
    column->addWidget(first);
    column->addWidget(second);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("importConfirmCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    showWording(cancel, kitWording(&KitTexts::cancel), context);
    auto* confirm = importButton({}, icons::rounded("check"), true);
    confirm->setObjectName(QStringLiteral("importConfirmConfirm"));
    showWording(confirm, kitWording(&KitTexts::confirm), context);
    const Wording title = [](const i18n::Translations& t) { return t.app().general().import().steps().confirmImport(); };
    Route* route = showIconDialog(context,
                                  makeTitleRow(icons::rounded("info"), title, theme.colors.primary,
                                               QStringLiteral("dialogTitle")),
                                  message, {cancel, confirm});
    confirm->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, route, [route] { route->dismiss(); });
    QObject::connect(confirm, &QPushButton::clicked, route, [route, onConfirm = std::move(onConfirm)] {
        if (route->isCompleted())
            return;
        route->close(true);
        if (onConfirm)
            onConfirm();
    });
    return route;
}

WizardActionBar::WizardActionBar(QWidget* parent) : QWidget(parent), m_row(new QWidget(this)), m_spacer(new QWidget(this))
{
    setObjectName(QStringLiteral("wizardActionBar"));
    m_spacer->setFixedSize(88, 1);
    m_spacer->setObjectName(QStringLiteral("leadingSpace"));
    m_row->setObjectName(QStringLiteral("wizardActionRow"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    outer->addWidget(m_row, 100);
    outer->addStretch();
    m_row->setMaximumWidth(1200);
    arrange();
}

void WizardActionBar::addLeading(QWidget* leading)
{
    leading->setParent(m_row);
    leading->hide();
    m_leading.append(leading);
}

void WizardActionBar::setLeading(QWidget* leading)
{
    if (m_current == leading && m_row->layout())
        return;
    m_current = leading;
    arrange();
}

void WizardActionBar::setStacked(bool stacked)
{
    if (m_stacked == stacked)
        return;
    m_stacked = stacked;
    arrange();
}

void WizardActionBar::setPrimary(QWidget* primary)
{
    m_primary = primary;
    primary->setParent(m_row);
    arrange();
}

void WizardActionBar::arrange()
{
    delete m_row->layout();
    for (QWidget* w : m_leading)
        w->setVisible(w == m_current);
    m_spacer->setParent(m_row);
    m_spacer->setVisible(!m_current);
    QWidget* leading = m_current ? m_current : m_spacer;
    const bool compact = isCompact(this);
    const int pad = compact ? 12 : 16;
    if (m_stacked) {
        auto* column = new QVBoxLayout(m_row);
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(8);
        column->addWidget(leading);
        if (m_primary)
            column->addWidget(m_primary);
    } else {
        auto* row = new QHBoxLayout(m_row);
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(12);
        row->addWidget(leading);
        row->addStretch();
        if (m_primary)
            row->addWidget(m_primary);
    }
}

void WizardActionBar::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF box = QRectF(rect()).adjusted(0, 6, 0, 0);
    shape.addRoundedRect(box.adjusted(0, 0, 0, 20), 16, 16);
    paintShadow(painter, shape, 4, theme.colors.shadow);
    painter.fillPath(shape, theme.colors.surface);
}

ImportWizardFrame::ImportWizardFrame(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = importTitleBar(title, this);
    column->addWidget(m_title);
    m_stepHost = new QVBoxLayout;
    column->addLayout(m_stepHost, 1);
    m_bar = new WizardActionBar(this);
    column->addWidget(m_bar);
    // Each step is made after the bar: Tab reads the step first, then the bar.
    setReadingTabOrder(this, {{this}});
}

void ImportWizardFrame::setTitle(const QString& title)
{
    if (auto* label = m_title->findChild<QLabel*>(QStringLiteral("importTitle")))
        label->setText(title);
}

void ImportWizardFrame::showStep(QWidget* step)
{
    QWidget* outgoing = m_stepWidget;
    if (outgoing)
        m_stepHost->removeWidget(outgoing);
    m_stepWidget = step;
    if (step)
        m_stepHost->addWidget(step);
    if (outgoing && step)
        crossFade(outgoing, step, RootScope::clockOf(this), std::chrono::milliseconds(300));
    else if (outgoing) {
        outgoing->hide();
        outgoing->deleteLater();
    }
}

void ImportWizardFrame::setPrimaryButtons(const QList<QPushButton*>& buttons)
{
    auto* primary = new QWidget;
    auto* row = new QHBoxLayout(primary);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : buttons) {
        button->setMinimumHeight(44);
        row->addWidget(button);
    }
    m_bar->setPrimary(primary);
}

QPushButton* importButton(const QString& text, const Glyph& glyph, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
    const Theme& theme = RootScope::themeOf(parent);
    button->setIcon(glyphIcon(glyph, filled ? theme.colors.onPrimary : theme.colors.primary, 18,
                              parent && parent->layoutDirection() == Qt::RightToLeft));
    button->setMinimumHeight(40);
    return button;
}

QWidget* importTitleBar(const QString& title, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("importTitleBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 8);
    auto* label = importLabel(title, 22, 700, {}, bar);
    label->setObjectName(QStringLiteral("importTitle"));
    label->setWordWrap(false);
    row->addWidget(label);
    row->addStretch();
    return bar;
}

}  // namespace selvo::ui::import
