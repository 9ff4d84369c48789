#include "selvo_deroruda/src/counter/pos/pos_catalogue.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace selvo::ui::pos {

QString priceText(const Product& product, const QString& symbol)
{
    return QString::fromStdString(product.price.toString()) + symbol;
}

namespace {

// A recent strip's entry and the divider after it, across.
constexpr int kEntryStride = 157;

int indexOf(const std::vector<Product>& products, const std::string& id)
{
    for (int i = 0; !id.empty() && i < int(products.size()); ++i)
        if (products[std::size_t(i)].id == id)
            return i;
    return -1;
}

}  // namespace

int ProductKeys::current(const std::vector<Product>& products) const
{
    if (products.empty())
        return -1;
    if (const int found = indexOf(products, m_id); found >= 0)
        return found;
    return std::clamp(m_index, 0, int(products.size()) - 1);
}

void ProductKeys::follow(const std::vector<Product>& products)
{
    if (const int found = indexOf(products, m_id); found >= 0)
        m_index = found;
}

bool ProductKeys::onItsProduct(const std::vector<Product>& products) const
{
    return indexOf(products, m_id) >= 0;
}

bool ProductKeys::shownIn(QWidget* view, const std::vector<Product>& products, bool inView)
{
    if (currentItemShown(view, inView && onItsProduct(products)))
        return true;
    setCurrent(products, current(products));
    return false;
}

void ProductKeys::setCurrent(const std::vector<Product>& products, int index)
{
    if (products.empty())
        return;
    m_index = std::clamp(index, 0, int(products.size()) - 1);
    m_id = products[std::size_t(m_index)].id;
}

ProductKeys::Outcome ProductKeys::press(const QKeyEvent* event, const std::vector<Product>& products, int columns,
                                        QWidget* view, bool inView, int pageRows)
{
    const int at = current(products);
    if (const std::optional<int> to = itemStep(event, at, int(products.size()), columns, view->layoutDirection(), pageRows)) {
        markFocusForKeys(view);
        setCurrent(products, *to);
        return Outcome::moved;
    }
    if (at < 0 || !isRunKey(event))
        return Outcome::none;
    if (!shownIn(view, products, inView))
        return Outcome::shown;
    return event->isAutoRepeat() ? Outcome::held : Outcome::run;
}

void paintProductPicture(QPainter& painter, const QRectF& rect, const std::optional<std::string>& url,
                         QWidget* requester, double iconSize, double radius)
{
    const Theme& theme = RootScope::themeOf(requester);
    QPainterPath clip;
    if (radius < 0)
        clip.addEllipse(rect);
    else
        clip.addRoundedRect(rect, radius, radius);
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    const QString address = url ? QString::fromStdString(*url) : QString();
    std::optional<QImage> image;
    if (!address.isEmpty()) {
        image = NetworkImageCache::instance().image(address);
        if (!image && !NetworkImageCache::instance().hasFailed(address)) {
            QPointer<QWidget> target(requester);
            NetworkImageCache::instance().load(address, requester, [target] {
                if (target)
                    target->update();
            });
        }
    }
    if (image && !image->isNull()) {
        // Cover: scale to fill, crop the overflow.
        const QSizeF scaled = QSizeF(image->size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(rect.center().x() - scaled.width() / 2, rect.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *image);
    } else {
        painter.fillRect(rect, theme.colors.surfaceContainerHighest);
        paintGlyph(painter, rect, icons::rounded("image"), theme.colors.onSurfaceVariant, iconSize);
    }
    painter.restore();
}

namespace {

void drawElided(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                Qt::LayoutDirection direction)
{
    p.setFont(font);
    p.setPen(color);
    const QString shown = elidedInOwnDirection(QFontMetricsF(font), text, rect.width());
    p.drawText(rect, int(Qt::AlignVCenter | startSide(direction)), shown);
}

// The keys' mark around the current entry of a painted row or grid.
void paintKeysMark(QPainter& p, const QRectF& entry, double radius, const QWidget* widget)
{
    QPainterPath ring;
    ring.addRoundedRect(entry.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(focusRingColor(widget), 3));
    p.drawPath(ring);
}

// The scroll value that shows [start, start + length) in a viewport `side` long.
int valueShowing(const QScrollBar* bar, double start, double length, int side)
{
    if (start < bar->value())
        return int(start);
    if (start + length > bar->value() + side)
        return int(std::ceil(start + length)) - side;
    return bar->value();
}

}  // namespace

ProductGrid::ProductGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("posGrid"));
    setProperty("ownFocusMark", true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(40);
}

void ProductGrid::setProducts(std::vector<Product> products, QString symbol)
{
    m_products = std::move(products);
    m_symbol = std::move(symbol);
    m_keys.follow(m_products);
    updateRange();
    viewport()->update();
}

void ProductGrid::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateRange();
    viewport()->update();
}

void ProductGrid::setInCart(QSet<QString> ids)
{
    if (ids == m_inCart)
        return;
    m_inCart = std::move(ids);
    viewport()->update();
}

double ProductGrid::tileWidth() const
{
    return std::max(1.0, (viewport()->width() - (m_columns - 1) * 1.0) / m_columns);
}

void ProductGrid::updateRange()
{
    const int rows = (int(m_products.size()) + m_columns - 1) / m_columns;
    const double content = rows * tileHeight() + std::max(0, rows - 1) * 1.0;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content)) - viewport()->height()));
}

void ProductGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

QRectF ProductGrid::tileRect(int index) const
{
    const int row = index / m_columns;
    const int column = index % m_columns;
    const double w = tileWidth();
    const double h = tileHeight();
    const QRectF outer(0, 0, viewport()->width(), 1e9);
    const QRectF ltr(column * (w + 1), row * (h + 1) - verticalScrollBar()->value(), w, h);
    return mirrored(ltr, outer, layoutDirection());
}

QRectF ProductGrid::deleteRect(int index) const
{
    const QRectF tile = tileRect(index);
    const double width = std::min(tile.width() - 16, 72.0);
    return QRectF(tile.center().x() - width / 2, tile.top() + 8, width, 28);
}

void ProductGrid::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const double h = tileHeight();
    const int first = std::max(0, int(verticalScrollBar()->value() / (h + 1)) * m_columns);
    const QFont name = theme.text.titleMedium.font();
    QFont price = theme.text.titleSmall.withWeight(700).font();
    for (int i = first; i < int(m_products.size()); ++i) {
        const QRectF tile = tileRect(i);
        if (tile.top() > viewport()->height())
            break;
        const Product& product = m_products[std::size_t(i)];
        const bool inCart = m_inCart.contains(QString::fromStdString(product.id));
        QPainterPath card;
        card.addRoundedRect(tile.adjusted(2, 2, -2, -2), 12, 12);
        p.fillPath(card, inCart ? withOpacity(theme.colors.primary, 0.10) : theme.colors.surface);
        p.setPen(QPen(theme.colors.outlineVariant, 0.6));
        p.drawPath(card);
        const QRectF inner = tile.adjusted(2, 2, -2, -2);
        const QRectF text(inner.left() + 8, inner.bottom() - 52, inner.width() - 16, 48);
        const QRectF picture(inner.left(), inner.top(), inner.width(), text.top() - inner.top() - 2);
        p.save();
        // Rounded at the top only: the two shapes overlap, so they are joined
        // (winding), not cut out of each other (the default odd-even rule drew
        // the picture in the top 12 pixels alone).
        QPainterPath top;
        top.setFillRule(Qt::WindingFill);
        top.addRoundedRect(picture, 12, 12);
        top.addRect(picture.adjusted(0, 12, 0, 0));
        p.setClipPath(top);
        paintProductPicture(p, picture, product.photoUrl, viewport(), std::clamp(std::min(picture.width(), picture.height()) * 0.35, 24.0, 64.0), 0);
        p.restore();
        if (inCart) {
            const QRectF button = deleteRect(i);
            QPainterPath pill;
            pill.addRoundedRect(button, 14, 14);
            p.fillPath(pill, QColor(0xE5, 0x39, 0x35));
            QFont label = theme.text.labelMedium.withWeight(700).font();
            p.setFont(label);
            p.setPen(Qt::white);
            const QString text = RootScope::translationsOf(this).app().general().deleteLabel();
            const double tw = QFontMetricsF(label).horizontalAdvance(text);
            const QRectF icon(button.center().x() - (tw + 20) / 2, button.top(), 18, button.height());
            paintGlyph(p, mirrored(icon, button, layoutDirection()), icons::rounded("delete"), Qt::white, 16);
            p.setFont(label);
            p.setPen(Qt::white);
            p.drawText(mirrored(QRectF(icon.right() + 2, button.top(), tw + 2, button.height()), button, layoutDirection()),
                       Qt::AlignCenter, text);
        }
        drawElided(p, QRectF(text.left(), text.top(), text.width(), 24), QString::fromStdString(product.name), name,
                   theme.colors.onSurface, layoutDirection());
        drawElided(p, QRectF(text.left(), text.top() + 24, text.width(), 20), priceText(product, m_symbol), price,
                   theme.colors.primary, layoutDirection());
    }
    if (const int at = current(); at >= 0 && showsFocusMark(this) && m_keys.onItsProduct(m_products))
        paintKeysMark(p, tileRect(at).adjusted(2, 2, -2, -2), 12, this);
}

void ProductGrid::showCurrent()
{
    if (const int at = current(); at >= 0) {
        const double h = tileHeight();
        verticalScrollBar()->setValue(valueShowing(verticalScrollBar(), (at / m_columns) * (h + 1), h, viewport()->height()));
    }
    viewport()->update();
}

void ProductGrid::keyPressEvent(QKeyEvent* event)
{
    const int at = current();
    const bool remove = at >= 0 && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
                        m_inCart.contains(QString::fromStdString(m_products[std::size_t(at)].id));
    const bool inView = at >= 0 && tileRect(at).intersects(QRectF(viewport()->rect()));
    switch (m_keys.press(event, m_products, m_columns, this, inView, pageRows(this, int(tileHeight()) + 1))) {
    case ProductKeys::Outcome::moved:
    case ProductKeys::Outcome::shown:
        showCurrent();
        break;
    case ProductKeys::Outcome::run:
        if (onAdd) {
            const Product product = m_products[std::size_t(at)];  // the add renders the grid again
            onAdd(product);
        }
        break;
    case ProductKeys::Outcome::held:
        break;
    case ProductKeys::Outcome::none:
        if (!remove) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        if (!m_keys.shownIn(this, m_products, inView)) {
            showCurrent();
        } else if (onRemove) {
            const Product product = m_products[std::size_t(at)];
            onRemove(product);
        }
        break;
    }
    event->accept();
}

void ProductGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (showsFocusMark(this)) {
        m_keys.setCurrent(m_products, current());
        showCurrent();  // reached by the keys: the current card in view
    }
    viewport()->update();
}

void ProductGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ProductGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < int(m_products.size()); ++i) {
        if (!tileRect(i).contains(event->position()))
            continue;
        const Product product = m_products[std::size_t(i)];
        m_keys.setCurrent(m_products, i);
        if (m_inCart.contains(QString::fromStdString(product.id)) && deleteRect(i).contains(event->position())) {
            if (onRemove)
                onRemove(product);
        } else if (onAdd) {
            onAdd(product);
        }
        return;
    }
}

RecentStrip::RecentStrip(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("posRecent"));
    setProperty("ownFocusMark", true);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(60);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void RecentStrip::setProducts(std::vector<Product> products, QString symbol)
{
    m_products = std::move(products);
    m_symbol = std::move(symbol);
    m_keys.follow(m_products);
    updateRange();
    viewport()->update();
}

void RecentStrip::updateRange()
{
    const int content = int(m_products.size()) * kEntryStride;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
}

void RecentStrip::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

QRectF RecentStrip::entryRect(int index) const
{
    const QRectF ltr(index * double(kEntryStride) - horizontalScrollBar()->value(), 0, 156, 60);
    return mirrored(ltr, QRectF(viewport()->rect()), layoutDirection());
}

void RecentStrip::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection direction = layoutDirection();
    for (int i = 0; i < int(m_products.size()); ++i) {
        const QRectF entry = entryRect(i);
        if (!entry.intersects(QRectF(viewport()->rect())))
            continue;
        const Product& product = m_products[std::size_t(i)];
        const QRectF row(entry.left() + 8, entry.top() + 10, 140, 40);
        const QRectF picture = mirrored(QRectF(row.left(), row.top(), 40, 40), row, direction);
        paintProductPicture(p, picture, product.photoUrl, viewport(), 22, 6);
        const QRectF text = mirrored(QRectF(row.left() + 48, row.top(), 92, 40), row, direction);
        drawElided(p, QRectF(text.left(), text.top(), text.width(), 22), QString::fromStdString(product.name),
                   theme.text.bodyMedium.font(), theme.colors.onSurface, direction);
        drawElided(p, QRectF(text.left(), text.top() + 20, text.width(), 18), priceText(product, m_symbol),
                   theme.text.bodySmall.font(), theme.colors.primary, direction);
        // The vertical divider after each entry.
        const double ltrRight = i * double(kEntryStride) - horizontalScrollBar()->value() + 156;
        const QRectF after = mirrored(QRectF(ltrRight, 8, 1, 44), QRectF(viewport()->rect()), direction);
        p.fillRect(after, theme.dividerColor);
    }
    if (const int at = current(); at >= 0 && showsFocusMark(this) && m_keys.onItsProduct(m_products))
        paintKeysMark(p, entryRect(at).adjusted(2, 4, -2, -4), 8, this);
}

void RecentStrip::showCurrent()
{
    if (const int at = current(); at >= 0)
        horizontalScrollBar()->setValue(valueShowing(horizontalScrollBar(), at * double(kEntryStride), 156, viewport()->width()));
    viewport()->update();
}

void RecentStrip::keyPressEvent(QKeyEvent* event)
{
    const int at = current();
    const bool inView = at >= 0 && entryRect(at).intersects(QRectF(viewport()->rect()));
    // One row: the arrows walk it as a row, the page keys as a list of what shows across.
    const bool paging = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    const int columns = paging ? 1 : int(m_products.size());
    switch (m_keys.press(event, m_products, columns, this, inView, paging ? pageAcross(this, kEntryStride) : 0)) {
    case ProductKeys::Outcome::moved:
    case ProductKeys::Outcome::shown:
        showCurrent();
        break;
    case ProductKeys::Outcome::run:
        if (onTap) {
            const Product product = m_products[std::size_t(at)];  // the add replaces the strip's list
            onTap(product);
        }
        break;
    case ProductKeys::Outcome::held:
        break;
    case ProductKeys::Outcome::none:
        // A modified arrow or page key would scroll the strip away from its mark.
        if (!isWalkKey(event)) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        break;
    }
    event->accept();
}

void RecentStrip::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (showsFocusMark(this)) {
        m_keys.setCurrent(m_products, current());
        showCurrent();
    }
    viewport()->update();
}

void RecentStrip::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void RecentStrip::mouseReleaseEvent(QMouseEvent* event)
{
    for (int i = 0; i < int(m_products.size()); ++i)
        if (entryRect(i).contains(event->position())) {
            m_keys.setCurrent(m_products, i);
            if (onTap)
                onTap(m_products[std::size_t(i)]);
            return;
        }
}

}  // namespace selvo::ui::pos
