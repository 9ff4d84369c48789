// The rows under the pointer: a drag sideways opens a row's swipe actions,
// one down scrolls or pulls to refresh, a click runs the part of the card it
// hit; and the swipe panes' painting and places.
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_metrics.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

using namespace orders_list;
using namespace order_rows;
using order_list_item::OrderItem;

// Button `i` of `count` in the action pane at the start (leading) or end edge
// of `row`, laid out in reading order.
QRectF swipeBox(const QRectF& row, std::size_t count, std::size_t i, bool leading, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    const double width = kSwipeButton * double(count);
    const bool atLeft = leading != rtl;
    const QRectF pane = atLeft ? QRectF(row.left(), row.top(), width, row.height())
                               : QRectF(row.right() - width, row.top(), width, row.height());
    const double x = rtl ? pane.right() - kSwipeButton * double(i + 1) : pane.left() + kSwipeButton * double(i);
    return QRectF(x, row.top(), kSwipeButton, row.height());
}

}  // namespace

double OrderRowsView::swipeOffsetNow(qint64 t) const
{
    if (!m_swipe)
        return 0;
    if (m_swipe->settleStart < 0)
        return m_swipe->offset;
    const double v = easeOutQuart(double(t - m_swipe->settleStart) / kSwipeMs);
    return m_swipe->from + (m_swipe->to - m_swipe->from) * v;
}

std::vector<std::pair<std::optional<OrderStatus>, QString>> OrderRowsView::swipeActions(const Order& order,
                                                                                           bool leading) const
{
    std::vector<std::pair<std::optional<OrderStatus>, QString>> out;
    if (leading) {
        for (OrderStatus s : leadingSwipeTargets(order.status))
            out.emplace_back(s, QString());
    } else {
        for (const char* action : {"call", "sms", "assign"})
            out.emplace_back(std::nullopt, QString::fromLatin1(action));
    }
    return out;
}

void OrderRowsView::settleSwipe(double to)
{
    if (!m_swipe)
        return;
    m_swipe->from = swipeOffsetNow(now());
    m_swipe->to = to;
    m_swipe->settleStart = now();
    updateTicking();
    viewport()->update();
}

void OrderRowsView::openSwipe(const std::string& orderId, bool leading)
{
    const Order* order = orderOf(orderId);
    if (!order)
        return;
    const double width = kSwipeButton * double(swipeActions(*order, leading).size());
    m_swipe = Swipe{orderId, leading ? width : -width};
    viewport()->update();
}

std::optional<std::string> OrderRowsView::swipedId() const
{
    return m_swipe ? std::optional<std::string>(m_swipe->orderId) : std::nullopt;
}

void OrderRowsView::paintSwipeButtons(QPainter& p, const QRectF& row, const Order& order, double offset) const
{
    const bool leading = offset > 0;
    const auto actions = swipeActions(order, leading);
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& cs = theme.colors;
    const auto& t = ordersTexts(this);
    p.save();
    p.setClipPath(roundedRect(row, 16));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const QRectF box = swipeBox(row, actions.size(), i, leading, layoutDirection());
        QColor background, foreground = Qt::white;
        QString label;
        Glyph glyph;
        if (const auto& status = actions[i].first) {
            background = orderStatusColor(*status);
            label = orderStatusText(t, *status);
            glyph = icons::regular(orderStatusIcon(*status));
        } else if (actions[i].second == QLatin1String("call")) {
            background = cs.primaryContainer;
            foreground = cs.onPrimaryContainer;
            label = t.ordersView().ui().swipeActions().call();
            glyph = icons::thin(58296);
        } else if (actions[i].second == QLatin1String("sms")) {
            background = cs.primary;
            foreground = cs.onPrimary;
            label = QStringLiteral("SMS");
            glyph = icons::thin(57704);
        } else {
            background = cs.secondary;
            foreground = cs.onSecondary;
            label = t.ordersView().ui().swipeActions().assign();
            glyph = icons::thin(58576);
        }
        p.fillRect(box, background);
        paintGlyph(p, QRectF(box.left(), box.center().y() - 24, box.width(), 24), glyph, foreground, 22);
        QFont f = theme.text.labelSmall.font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(foreground);
        p.drawText(QRectF(box.left() + 2, box.center().y() + 2, box.width() - 4, 20), Qt::AlignCenter,
                   elidedInOwnDirection(QFontMetricsF(f), label, box.width() - 4));
    }
    p.restore();
}

std::optional<QRect> OrderRowsView::swipeButtonRect(int index) const
{
    if (!m_swipe)
        return std::nullopt;
    const auto r = rowRect(m_swipe->orderId);
    if (!r)
        return std::nullopt;
    const Order* order = orderOf(m_swipe->orderId);
    const bool leading = m_swipe->offset > 0;
    const std::size_t count = order ? swipeActions(*order, leading).size() : 0;
    if (index < 0 || std::size_t(index) >= count)
        return std::nullopt;
    return swipeBox(QRectF(*r), count, std::size_t(index), leading, layoutDirection()).toRect();
}

std::optional<OrderRowsView::PartAt> OrderRowsView::partAt(const std::optional<Placed>& placed, QPointF viewportPos) const
{
    const Order* order = placed ? orderIn(*placed->item) : nullptr;
    if (!order)
        return std::nullopt;
    const QRectF inner = cardInner(shownCardRect(*placed), *order);
    PartAt part{order->id, OrderStandardCard::hitTest(viewportPos, inner, *order, context())};
    part.rowMenu = part.hit.target == OrderCardTarget::card && rowMenuArea(inner, *order).contains(viewportPos);
    return part;
}

void OrderRowsView::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->position();
    m_dragging = false;
    m_horizontalDrag = false;
    m_pull = 0;
    m_pressPart = partAt(placedAt(event->position()), event->position());
}

void OrderRowsView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->position() - m_pressAt;
    if (!m_dragging && std::hypot(delta.x(), delta.y()) > 8) {
        m_dragging = true;
        m_horizontalDrag = std::abs(delta.x()) > std::abs(delta.y()) && m_pressPart.has_value();
    }
    if (!m_dragging)
        return;
    if (m_horizontalDrag) {
        const Order* order = orderOf(m_pressPart->orderId);
        if (!order)
            return;
        if (!m_swipe || m_swipe->orderId != m_pressPart->orderId)
            m_swipe = Swipe{m_pressPart->orderId, 0};
        const double along = layoutDirection() == Qt::RightToLeft ? -delta.x() : delta.x();
        const double leading = kSwipeButton * double(swipeActions(*order, true).size());
        const double trailing = kSwipeButton * double(swipeActions(*order, false).size());
        m_swipe->offset = std::clamp(along, -trailing, leading);
        m_swipe->settleStart = -1;
        viewport()->update();
        return;
    }
    if (verticalScrollBar()->value() == 0 && delta.y() > 0)
        m_pull = delta.y();
    verticalScrollBar()->setValue(verticalScrollBar()->value() - int(event->position().y() - m_pressAt.y()));
    m_pressAt.setY(event->position().y());
}

void OrderRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        if (m_horizontalDrag && m_swipe) {
            const Order* order = orderOf(m_swipe->orderId);
            const bool leading = m_swipe->offset > 0;
            const double width = order ? kSwipeButton * double(swipeActions(*order, leading).size()) : 0;
            const double open = leading ? width : -width;
            settleSwipe(std::abs(m_swipe->offset) > width / 2 ? open : 0);
        } else if (m_pull > kPullToRefresh && m_callbacks.onRefresh) {
            m_callbacks.onRefresh();
        }
        m_dragging = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A tap while a row shows its actions: an action, or closing them.
    if (m_swipe) {
        const OrderRef order = refOf(m_swipe->orderId);
        const bool leading = m_swipe->offset > 0;
        const auto actions = order ? swipeActions(*order, leading) : decltype(swipeActions(*order, leading)){};
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const auto r = swipeButtonRect(int(i));
            if (r && r->contains(event->position().toPoint())) {
                settleSwipe(0);
                if (m_callbacks.onSwipeAction)
                    m_callbacks.onSwipeAction(order, actions[i].first, actions[i].second);
                return;
            }
        }
        settleSwipe(0);
        return;
    }
    const auto placed = placedAt(event->position());
    // The click belongs to the part it began on: another row, or another part
    // of the same row, slid under the pointer meanwhile (a live order above, a
    // reload) gets none of it.
    const auto released = partAt(placed, event->position());
    if (!released || !m_pressPart || !released->samePart(*m_pressPart))
        return;
    const OrderRef ref = std::get<OrderItem>(*placed->item).order;
    const Order* order = ref.get();
    m_currentId = order->id;  // the keys go on from the row clicked
    const OrderCardHit& hit = released->hit;
    const QPoint global = viewport()->mapToGlobal(event->position().toPoint());
    switch (hit.target) {
    case OrderCardTarget::selection:
        if (m_callbacks.onToggleSelected)
            m_callbacks.onToggleSelected(ref);
        break;
    case OrderCardTarget::statusButton:
        if (m_callbacks.onStatusMenu)
            m_callbacks.onStatusMenu(ref, global);
        break;
    case OrderCardTarget::addTag:
        if (m_callbacks.onAddTag)
            m_callbacks.onAddTag(ref, global);
        break;
    case OrderCardTarget::tagChip: {
        const auto entries = tagEntriesOf(*order);
        if (m_callbacks.onTagChip && hit.tagIndex >= 0 && std::size_t(hit.tagIndex) < entries.size())
            m_callbacks.onTagChip(ref, entries[std::size_t(hit.tagIndex)].tag.name);
        break;
    }
    case OrderCardTarget::card: {
        if (released->rowMenu && m_callbacks.onRowMenu)
            m_callbacks.onRowMenu(ref, global);
        else if (m_callbacks.onTap)
            m_callbacks.onTap(ref);
        break;
    }
    default:
        if (m_callbacks.onTap && hit.target != OrderCardTarget::none)
            m_callbacks.onTap(ref);
        break;
    }
}

void OrderRowsView::wheelEvent(QWheelEvent* event)
{
    // Scrolling up past the top pulls to refresh.
    if (verticalScrollBar()->value() == 0 && event->angleDelta().y() > 0) {
        m_pull += event->angleDelta().y() / 2.0;
        if (m_pull > kPullToRefresh * 3 && m_callbacks.onRefresh) {
            m_pull = 0;
            m_callbacks.onRefresh();
        }
    } else {
        m_pull = 0;
    }
    QAbstractScrollArea::wheelEvent(event);
}

}  // namespace selvo::ui
