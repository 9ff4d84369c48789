#include "selvo_deroruda/src/orders/order_form/order_item_card.h"

#include "selvo/core/model/number_sums.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_form/order_form_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr double kItemCardPadding = 10;
constexpr double kItemPicture = 40;
constexpr double kItemButton = 32;
constexpr double kItemChipHeight = 24;

QString itemQuantityText(const Number& quantity)
{
    return quantity.isWhole() ? QString::number(quantity.toInt64()) : QString::number(quantity.toDouble());
}

QFont itemCardFont(const Theme& theme, bool title)
{
    return (title ? theme.text.titleSmall : theme.text.labelMedium).font();
}

// Chip boxes from the start edge, wrapping; LTR coordinates.
std::vector<QRectF> itemChipBoxes(const QStringList& texts, const QFontMetricsF& metrics, const QRectF& area)
{
    std::vector<QRectF> boxes;
    double x = area.left();
    double y = area.top();
    const double editWidth = kItemChipHeight + 4;
    boxes.emplace_back(x, y, editWidth, kItemChipHeight);
    x += editWidth + 6;
    for (const auto& text : texts) {
        const double width = std::min(area.width(), metrics.horizontalAdvance(text) + 20);
        if (x + width > area.right() && x > area.left()) {
            x = area.left();
            y += kItemChipHeight + 6;
        }
        boxes.emplace_back(x, y, width, kItemChipHeight);
        x += width + 6;
    }
    return boxes;
}

}  // namespace

QStringList orderItemChipTexts(const OrderItem& item)
{
    QStringList out;
    if (item.variantPath && !item.variantPath->empty())
        out << QString::fromStdString(*item.variantPath);
    if (item.offerName && !item.offerName->empty())
        out << QString::fromStdString(*item.offerName);
    if (item.addons && !item.addons->empty()) {
        QStringList parts;
        for (const auto& [title, quantity] : item.addons->entries())
            parts << QString::fromStdString(title) + QStringLiteral("(") + itemQuantityText(quantity) + QStringLiteral(")");
        out << parts.join(QStringLiteral(" ,"));
    }
    return out;
}

QString orderItemTitle(const OrderItem& item)
{
    return QString::fromStdString(item.productName) + QStringLiteral(" x") + itemQuantityText(item.quantity);
}

OrderItemCardGeometry orderItemCardGeometry(const OrderItem& item, const QRectF& rect, bool hasError,
                                            Qt::LayoutDirection direction)
{
    OrderItemCardGeometry g;
    const QRectF inner = rect.adjusted(kItemCardPadding, kItemCardPadding, -kItemCardPadding, -kItemCardPadding);
    const double buttonsLeft = inner.right() - kItemButton;
    const QRectF content(inner.left(), inner.top(), std::max(0.0, buttonsLeft - inner.left() - 8), inner.height());
    g.picture = QRectF(content.left(), content.top(), kItemPicture, kItemPicture);
    g.title = QRectF(g.picture.right() + 10, content.top(), std::max(0.0, content.right() - g.picture.right() - 10),
                     kItemPicture);
    QFont font;
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QRectF chipArea(g.picture.left(), g.picture.bottom() + 8, content.width(), 1000);
    const auto boxes = itemChipBoxes(orderItemChipTexts(item), metrics, chipArea);
    double chipsBottom = chipArea.top();
    QRectF chips = boxes.front();
    for (const auto& box : boxes) {
        chips = chips.united(box);
        chipsBottom = std::max(chipsBottom, box.bottom());
    }
    g.chips = chips;
    double bottom = chipsBottom;
    if (hasError) {
        g.error = QRectF(chipArea.left(), bottom + 6, content.width(), 18);
        bottom = g.error.bottom();
    }
    g.increase = QRectF(buttonsLeft, inner.top(), kItemButton, kItemButton);
    g.decrease = QRectF(buttonsLeft, g.increase.bottom() + 6, kItemButton, kItemButton);
    bottom = std::max(bottom, g.decrease.bottom());
    g.height = bottom + kItemCardPadding - rect.top();
    if (direction == Qt::RightToLeft) {
        for (QRectF* part : {&g.picture, &g.title, &g.chips, &g.increase, &g.decrease, &g.error})
            *part = mirrored(*part, rect, direction);
    }
    return g;
}

OrderItemCardPart orderItemCardPartAt(const OrderItemCardGeometry& g, const QPointF& point)
{
    if (g.increase.contains(point))
        return OrderItemCardPart::increase;
    if (g.decrease.contains(point))
        return OrderItemCardPart::decrease;
    if (g.chips.contains(point))
        return OrderItemCardPart::chips;
    if (g.picture.united(g.title).contains(point))
        return OrderItemCardPart::title;
    return OrderItemCardPart::none;
}

void paintOrderItemCard(QPainter& painter, const QRectF& rect, const OrderItem& item, const Theme& theme,
                        const std::optional<QImage>& picture, const std::optional<QString>& error,
                        Qt::LayoutDirection direction, OrderItemCardPart hovered)
{
    const auto& c = theme.colors;
    const OrderItemCardGeometry g = orderItemCardGeometry(item, rect, error.has_value(), direction);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Picture in a circle, or the items glyph.
    QPainterPath circle;
    circle.addEllipse(g.picture);
    painter.fillPath(circle, c.surfaceContainerHigh);
    if (picture && !picture->isNull()) {
        painter.save();
        painter.setClipPath(circle);
        painter.drawImage(g.picture, *picture);
        painter.restore();
    } else {
        paintGlyph(painter, g.picture, icons::rounded("inventory_2"), c.onSurfaceVariant, 22);
    }

    painter.setFont(itemCardFont(theme, true));
    painter.setPen(hovered == OrderItemCardPart::title ? c.primary : c.onSurface);
    const QString title = elidedInOwnDirection(QFontMetricsF(painter.fontMetrics()), orderItemTitle(item), int(g.title.width()));
    painter.drawText(g.title, Qt::AlignVCenter | startSide(direction), title);

    // Chips: the edit chip first, then variant, offer and add-ons.
    QFont chipFont;
    chipFont.setFamily(theme.text.labelMedium.family);
    chipFont.setPixelSize(12);
    const QFontMetricsF metrics(chipFont);
    const QRectF inner = rect.adjusted(kItemCardPadding, kItemCardPadding, -kItemCardPadding, -kItemCardPadding);
    const double contentRight = inner.right() - kItemButton - 8;
    const QRectF ltrPicture(inner.left(), inner.top(), kItemPicture, kItemPicture);
    const QRectF chipArea(ltrPicture.left(), ltrPicture.bottom() + 8, contentRight - inner.left(), 1000);
    const QStringList texts = orderItemChipTexts(item);
    const auto boxes = itemChipBoxes(texts, metrics, chipArea);
    painter.setFont(chipFont);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF box = mirrored(boxes[i], rect, direction);
        const bool edit = i == 0;
        painter.setPen(QPen(hovered == OrderItemCardPart::chips ? c.primary : c.outlineVariant, 1));
        painter.setBrush(edit ? c.secondaryContainer : c.surfaceContainerLow);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        if (edit) {
            paintGlyph(painter, box, icons::rounded("settings"), c.onSecondaryContainer, 16);
        } else {
            painter.setPen(c.onSurfaceVariant);
            const QString text = elidedInOwnDirection(QFontMetricsF(metrics), texts[int(i) - 1], box.width() - 16);
            painter.drawText(box, Qt::AlignCenter, text);
        }
    }

    if (error) {
        painter.setPen(c.error);
        painter.setFont(theme.text.bodySmall.font());
        painter.drawText(g.error, Qt::AlignVCenter | startSide(direction), *error);
    }

    // Quantity buttons: increase above decrease (a delete mark at quantity 1).
    const bool one = item.quantity.toDouble() == 1.0;
    for (const auto& [box, part] : {std::pair{g.increase, OrderItemCardPart::increase},
                                    std::pair{g.decrease, OrderItemCardPart::decrease}}) {
        const bool deleting = part == OrderItemCardPart::decrease && one;
        painter.setPen(Qt::NoPen);
        painter.setBrush(hovered == part ? c.surfaceContainerHighest : c.surfaceContainerLow);
        painter.drawEllipse(box);
        const char* glyph = part == OrderItemCardPart::increase ? "add" : (deleting ? "delete" : "remove");
        paintGlyph(painter, box, icons::rounded(glyph), deleting ? c.error : c.onSurface, 18);
    }
    painter.restore();
}

OrderItemsView::OrderItemsView(OrderItemCardHost host, QWidget* parent) : QWidget(parent), m_host(std::move(host))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("ownFocusMark", true);
    auto* images = ImageCache::of(this);
    connect(images, &ImageCache::loaded, this, [this] { update(); });
}

void OrderItemsView::setItems(std::vector<OrderItem> items)
{
    if (items == m_items)
        return;
    // The keys stay on their line where it went; gone, on the line now in its place.
    const std::optional<std::string> line =
        m_current >= 0 && m_current < int(m_items.size()) ? std::optional(m_items[std::size_t(m_current)].productId) : std::nullopt;
    m_items = std::move(items);
    if (line) {
        const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const OrderItem& i) { return i.productId == *line; });
        const bool same = m_current < int(m_items.size()) && m_items[std::size_t(m_current)].productId == *line;
        if (!same && found != m_items.end())
            m_current = int(found - m_items.begin());
        m_standsIn = m_standsIn || (!same && found == m_items.end());
    }
    if (m_current >= int(m_items.size()))
        m_current = int(m_items.size()) - 1;
    updateGeometry();
    update();
}

void OrderItemsView::errorsChanged()
{
    updateGeometry();
    update();
}

std::optional<QString> OrderItemsView::errorOf(const OrderItem& item) const
{
    if (!m_host.errorLookup)
        return std::nullopt;
    return m_host.errorLookup(QStringLiteral("items.") + QString::fromStdString(item.productId) + QStringLiteral(".productId"));
}

std::vector<OrderItemCardGeometry> OrderItemsView::geometries(int width) const
{
    std::vector<OrderItemCardGeometry> out;
    double y = 1;
    for (const auto& item : m_items) {
        auto g = orderItemCardGeometry(item, QRectF(0, y, width, 0), errorOf(item).has_value(), layoutDirection());
        out.push_back(g);
        y += g.height + 1;
    }
    return out;
}

int OrderItemsView::heightForWidth(int width) const
{
    if (m_items.empty())
        return 40;
    double height = 1;
    for (const auto& g : geometries(width))
        height += g.height + 1;
    return int(std::ceil(height));
}

QSize OrderItemsView::sizeHint() const
{
    return {320, heightForWidth(width() > 0 ? width() : 320)};
}

void OrderItemsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Theme& theme = RootScope::themeOf(this);
    if (m_items.empty()) {
        painter.setPen(theme.colors.onSurfaceVariant);
        painter.setFont(theme.text.bodyMedium.font());
        painter.drawText(rect(), Qt::AlignCenter, orderFormTexts(this).app().general().empty());
        return;
    }
    auto* images = ImageCache::of(this);
    const auto all = geometries(width());
    painter.fillRect(QRectF(0, 0, width(), 1), theme.dividerColor);
    double y = 1;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        const QRectF box(0, y, width(), all[i].height);
        std::optional<QImage> picture;
        if (item.productPhotoUrl && !item.productPhotoUrl->empty()) {
            const QString url = QString::fromStdString(*item.productPhotoUrl);
            picture = images->image(url, QSize(40, 40));
            if (!picture)
                images->load(url);
        }
        paintOrderItemCard(painter, box, item, theme, picture, errorOf(item), layoutDirection(),
                           int(i) == m_hoverIndex ? m_hoverPart : OrderItemCardPart::none);
        if (int(i) == m_current && !m_standsIn && showsFocusMark(this))
            paintItemFocusMark(painter, box.adjusted(1, 1, -1, -1), 11, this);
        y += all[i].height;
        painter.fillRect(QRectF(0, y, width(), 1), theme.dividerColor);
        y += 1;
    }
}

void OrderItemsView::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_items.size());
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int at = std::clamp(m_current, 0, count - 1);
    // + and - as typed, Shift on some layouts, or on the keypad.
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    const bool plus = plain && event->key() == Qt::Key_Plus;
    const bool minus = plain && event->key() == Qt::Key_Minus;
    const bool remove = event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete;
    const int page = pageRows(this, int(lineRect(at).height()) + 1);
    if (const std::optional<int> next = itemStep(event, at, count, 1, layoutDirection(), page)) {
        markFocusForKeys(this);
        makeCurrent(*next);
    } else if ((isRunKey(event) || plus || minus || remove) && !currentItemShown(this, m_current == at && currentShows())) {
        makeCurrent(at);  // no line showed as current: this key shows the one the next acts on
    } else if (isRunKey(event)) {
        tapPart(at, OrderItemCardPart::chips);
    } else if (plus) {
        tapPart(at, OrderItemCardPart::increase);
    } else if (minus) {
        tapPart(at, OrderItemCardPart::decrease);
    } else if (remove) {
        askDelete(at);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void OrderItemsView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_current < 0 && !m_items.empty())
        m_current = 0;
    if (showsFocusMark(this) && m_current >= 0)
        makeCurrent(m_current);  // reached by the keys: the current line marked, in view
    update();
}

QRectF OrderItemsView::lineRect(int index) const
{
    const auto all = geometries(width());
    double y = 1;
    for (int i = 0; i < index && i < int(all.size()); ++i)
        y += all[std::size_t(i)].height + 1;
    return index >= 0 && index < int(all.size()) ? QRectF(0, y, width(), all[std::size_t(index)].height) : QRectF();
}

bool OrderItemsView::currentShows() const
{
    return !m_standsIn && m_current >= 0 && visibleRegion().intersects(lineRect(m_current).toAlignedRect());
}

void OrderItemsView::makeCurrent(int index)
{
    m_current = index;
    m_standsIn = false;
    const QRect line = lineRect(index).toAlignedRect();
    ensureVisibleAround(this, line.center(), line.width() / 2, line.height() / 2);
    update();
}

void OrderItemsView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void OrderItemsView::mouseMoveEvent(QMouseEvent* event)
{
    const auto all = geometries(width());
    int index = -1;
    OrderItemCardPart part = OrderItemCardPart::none;
    for (std::size_t i = 0; i < all.size(); ++i) {
        part = orderItemCardPartAt(all[i], event->position());
        if (part != OrderItemCardPart::none) {
            index = int(i);
            break;
        }
    }
    setCursor(part == OrderItemCardPart::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (index != m_hoverIndex || part != m_hoverPart) {
        m_hoverIndex = index;
        m_hoverPart = part;
        update();
    }
}

void OrderItemsView::leaveEvent(QEvent*)
{
    m_hoverIndex = -1;
    m_hoverPart = OrderItemCardPart::none;
    update();
}

void OrderItemsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto all = geometries(width());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (const auto part = orderItemCardPartAt(all[i], event->position()); part != OrderItemCardPart::none) {
            m_current = int(i);  // the keys go on from the line clicked
            m_standsIn = false;
            tapPart(int(i), part);
            return;
        }
}

std::optional<QRect> OrderItemsView::partRect(int index, OrderItemCardPart part) const
{
    const auto all = geometries(width());
    if (index < 0 || index >= int(all.size()))
        return std::nullopt;
    const OrderItemCardGeometry& g = all[std::size_t(index)];
    const QRectF rect = part == OrderItemCardPart::increase ? g.increase
                        : part == OrderItemCardPart::decrease ? g.decrease
                        : part == OrderItemCardPart::chips  ? g.chips
                        : part == OrderItemCardPart::title  ? g.title
                                                            : QRectF();
    if (rect.isEmpty())
        return std::nullopt;
    return rect.toAlignedRect();
}

void OrderItemsView::tapPart(int index, OrderItemCardPart part)
{
    if (index < 0 || index >= int(m_items.size()))
        return;
    const OrderItem item = m_items[std::size_t(index)];
    switch (part) {
    case OrderItemCardPart::increase:
        if (m_host.onItemChanged)
            m_host.onItemChanged(item.copyWith([](OrderItem& i) { i.quantity = numberSum(i.quantity, 1); }), index);
        break;
    case OrderItemCardPart::decrease:
        decrease(index);
        break;
    case OrderItemCardPart::chips: {
        auto changed = m_host.onItemChanged;
        auto edited = m_host.onItemEdited;
        showOrderItemEditDialog(
            this, item, m_host.productLookup,
            [changed, edited, item, index](const OrderItem& next) {
                if (edited)
                    return edited(item, next, index);
                if (changed)
                    changed(next, index);
                return true;
            },
            m_host.onItemAddedAgain);
        break;
    }
    case OrderItemCardPart::title:
        if (m_host.openProduct)
            m_host.openProduct(QString::fromStdString(item.productId));
        break;
    case OrderItemCardPart::none:
        break;
    }
}

void OrderItemsView::decrease(int index)
{
    const OrderItem item = m_items[std::size_t(index)];
    if (item.quantity.toDouble() != 1.0) {
        if (m_host.onItemChanged)
            m_host.onItemChanged(item.copyWith([](OrderItem& i) { i.quantity = numberSum(i.quantity, -1); }), index);
        return;
    }
    askDelete(index);
}

void OrderItemsView::askDelete(int index)
{
    if (index < 0 || index >= int(m_items.size()))
        return;
    const OrderItem item = m_items[std::size_t(index)];
    const Theme& theme = RootScope::themeOf(this);
    auto* message = new QLabel;
    message->setObjectName(QStringLiteral("deleteItemMessage"));
    showWording(message, [](const i18n::Translations& t) { return t.createOrUpdateOrderForm().items().removeFromCartQuestion(); },
                this);
    message->setWordWrap(true);
    auto* cancel = new QPushButton;
    cancel->setObjectName(QStringLiteral("deleteItemCancel"));
    cancel->setProperty("variant", "text");
    showWording(cancel, kitWording(&KitTexts::cancel), this);
    auto* confirm = new QPushButton;
    confirm->setObjectName(QStringLiteral("deleteItemConfirm"));
    confirm->setProperty("variant", "filled");
    showWording(confirm, kitWording(&KitTexts::deleteLabel), this);
    Route* route = showIconDialog(this, makeTitleRow(icons::rounded("delete"), kitWording(&KitTexts::deleteLabel),
                                                     theme.colors.error, QStringLiteral("deleteItemTitle")),
                                  message, {cancel, confirm});
    QPointer<Route> routeGuard(route);
    connect(cancel, &QPushButton::clicked, route, [routeGuard] {
        if (routeGuard)
            routeGuard->dismiss();
    });
    auto deleted = m_host.onItemDeleted;
    connect(confirm, &QPushButton::clicked, route, [routeGuard, deleted, item, index] {
        if (deleted)
            deleted(item, index);
        if (routeGuard)
            routeGuard->dismiss();
    });
}

}  // namespace selvo::ui
