#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_metrics.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_risk_banner.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace selvo::ui {

namespace {

using namespace orders_list;
using namespace order_rows;
using order_list_item::DateSeparatorItem;
using order_list_item::OrderItem;

constexpr double kTopBand = 48;
constexpr double kBottomSpace = 300;
constexpr double kRowMargin = 12;
constexpr double kRowPad = 4;
constexpr qint64 kInsertMs = 300;
constexpr qint64 kRemoveMs = 300;
constexpr qint64 kEntranceMs = 260;

double footerHeight(OrderRowsView::Footer footer)
{
    switch (footer) {
    case OrderRowsView::Footer::loading: return 68;
    case OrderRowsView::Footer::empty: return 96;
    case OrderRowsView::Footer::loadMore: return 52;
    case OrderRowsView::Footer::none: return 0;
    }
    return 0;
}

}  // namespace

OrderRowsView::OrderRowsView(Callbacks callbacks, QWidget* parent)
    : QAbstractScrollArea(parent), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("orderRows"));
    setProperty("ownFocusMark", true);  // the current row's mark, not a ring round the whole list
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    m_loadMore = new QPushButton(viewport());
    m_loadMore->setObjectName(QStringLiteral("loadMoreButton"));
    m_loadMore->setProperty("variant", QStringLiteral("text"));
    m_loadMore->hide();
    // The list is one Tab stop: its footer, off view until scrolled to, is none
    // (the keys that scroll the list load the next page as the wheel does).
    m_loadMore->setFocusPolicy(Qt::NoFocus);
    connect(m_loadMore, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onLoadMore)
            m_callbacks.onLoadMore();
    });
    SelvoAnimatedLogo::Options logo;
    m_loading = new SelvoAnimatedLogo(logo, viewport());
    m_loading->setObjectName(QStringLiteral("ordersLoading"));
    m_loading->setFixedSize(20, 20);
    m_loading->hide();
}

OrderRowsView::~OrderRowsView() = default;

qint64 OrderRowsView::now() const { return RootScope::clockOf(this)->now().count(); }

OrderCardContext OrderRowsView::context() const
{
    OrderCardContext c;
    c.theme = &RootScope::themeOf(this);
    c.texts = &ordersTexts(this);
    c.store = &m_store;
    c.direction = layoutDirection();
    c.compact = window() && window()->width() < 500;
    c.columns = m_columns.empty() ? nullptr : &m_columns;
    c.tableHeight = m_cellsHeight;
    c.couriers = &registeredCouriers(this);
    return c;
}

void OrderRowsView::setTarget(std::optional<std::vector<OrderListItem>> target)
{
    m_target = std::move(target);
    m_animated = m_target && m_target->size() <= kMaxAnimatedRows;
    if (m_animated) {
        scheduleSync();
    } else {
        m_plain = m_target ? *m_target : std::vector<OrderListItem>{};
        if (!m_target && m_displayed) {
            m_plain.clear();
            for (const Row& row : *m_displayed)
                m_plain.push_back(row.item);
        }
        rebuildPlainOffsets();
    }
    relayout();
}

void OrderRowsView::scheduleSync()
{
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncScheduled = false;
            if (m_animated && m_target)
                sync();
        },
        Qt::QueuedConnection);
}

void OrderRowsView::syncNow()
{
    if (m_animated && m_target)
        sync();
}

void OrderRowsView::sync()
{
    std::optional<std::vector<OrderListItem>> shown;
    if (m_displayed) {
        shown.emplace();
        shown->reserve(m_displayed->size());
        for (const Row& row : *m_displayed)
            shown->push_back(row.item);
    }
    DisplaySync plan = syncDisplayedRows(shown, *m_target, true);
    const qint64 t = now();
    std::unordered_map<QString, Row> previous;
    if (m_displayed)
        for (Row& row : *m_displayed)
            previous.emplace(row.key, row);
    const auto fresh = [&](const OrderListItem& item) {
        Row row{item, orderListItemKey(item)};
        if (auto it = previous.find(row.key); it != previous.end()) {
            row.growStart = it->second.growStart;
            row.entranceAt = it->second.entranceAt;
            row.entering = it->second.entering;
        }
        return row;
    };
    switch (plan.kind) {
    case DisplaySync::Kind::none:
    case DisplaySync::Kind::skip:
        break;
    case DisplaySync::Kind::setEmpty:
        m_displayed.emplace();
        break;
    case DisplaySync::Kind::copy: {
        std::vector<Row> rows;
        for (const OrderListItem& item : plan.result)
            rows.push_back(fresh(item));
        m_displayed = std::move(rows);
        break;
    }
    case DisplaySync::Kind::replace:
    case DisplaySync::Kind::clear: {
        ++m_generation;
        m_entered.clear();
        m_leaving.clear();
        std::vector<Row> rows;
        for (const OrderListItem& item : plan.result)
            rows.push_back(Row{item, orderListItemKey(item)});
        m_displayed = std::move(rows);
        break;
    }
    case DisplaySync::Kind::insertAll:
    case DisplaySync::Kind::animate: {
        std::vector<Row> rows = m_displayed ? *m_displayed : std::vector<Row>{};
        for (const DisplayOp& op : plan.ops) {
            if (op.kind == DisplayOp::Kind::remove) {
                m_leaving.push_back({op.row, op.index, t});
                rows.erase(rows.begin() + op.index);
            } else {
                Row row{op.row, orderListItemKey(op.row)};
                row.growStart = t;
                rows.insert(rows.begin() + op.index, std::move(row));
            }
        }
        m_displayed = std::move(rows);
        break;
    }
    }
    // Rows not entered yet play their entrance once they stand among the first 15.
    if (m_displayed) {
        for (std::size_t i = 0; i < m_displayed->size(); ++i) {
            Row& row = (*m_displayed)[i];
            if (row.entering || m_entered.contains(row.key))
                continue;
            if (const auto delay = entranceDelay(int(i), false)) {
                row.entering = true;
                row.entranceAt = t + delay->count();
            }
        }
    }
    m_lastSync = std::move(plan);
    relayout();
    updateTicking();
}

void OrderRowsView::resetDisplayed()
{
    m_displayed.reset();
    m_leaving.clear();
    m_entered.clear();
    if (m_animated && m_target)
        scheduleSync();
    relayout();
}

void OrderRowsView::setSelection(std::set<std::string> ids)
{
    m_selection = std::move(ids);
    viewport()->update();
}

void OrderRowsView::setFocusedId(std::optional<std::string> id)
{
    m_focusedId = std::move(id);
    viewport()->update();
}

void OrderRowsView::setCardStore(OrderCardStore store)
{
    m_store = std::move(store);
    m_heights.clear();
    rebuildPlainOffsets();
    relayout();
}

void OrderRowsView::setColumns(std::vector<OrderCardColumn> columns, double cellsHeight)
{
    m_columns = std::move(columns);
    if (cellsHeight != m_cellsHeight) {
        m_cellsHeight = cellsHeight;
        m_heights.clear();
    }
    rebuildPlainOffsets();
    relayout();
}

void OrderRowsView::setFooter(Footer footer)
{
    if (m_footer == footer)
        return;
    m_footer = footer;
    relayout();
}

double OrderRowsView::cardHeight(const OrderRef& ref) const
{
    const Order& order = *ref;
    const double width = std::max(0.0, viewport()->width() - 2 * kRowMargin - 2 * kRowPad);
    if (width != m_heightsWidth) {
        m_heights.clear();
        m_heightsWidth = width;
    }
    // Kept by address: an entry counts only while its order lives, since a
    // later order (with or without the risk banner) may take a freed address.
    if (auto it = m_heights.find(&order); it != m_heights.end()) {
        if (it->second.order.lock() == ref)
            return it->second.height;
        m_heights.erase(it);
    }
    const OrderCardContext c = context();
    double h = OrderStandardCard::height(order, c, width);
    if (ecotrackReturnRiskOf(order.metadata))
        h += kEcotrackRiskBannerHeight + 4;
    m_heights.emplace(&order, CachedHeight{ref, h});
    return h;
}

double OrderRowsView::heightOf(const OrderListItem& item) const
{
    if (const auto* row = std::get_if<OrderItem>(&item); row && row->order)
        return cardHeight(row->order) + 2 * kRowPad + 8;
    return dateSeparatorHeight(RootScope::themeOf(this));
}

void OrderRowsView::rebuildPlainOffsets()
{
    m_plainTops.resize(m_plain.size() + 1);
    double y = 0;
    for (std::size_t i = 0; i < m_plain.size(); ++i) {
        m_plainTops[i] = y;
        y += heightOf(m_plain[i]);
    }
    m_plainTops[m_plain.size()] = y;
}

std::vector<OrderRowsView::Placed> OrderRowsView::placeRows(qint64 t) const
{
    std::vector<Placed> out;
    if (!m_animated) {
        for (std::size_t i = 0; i < m_plain.size(); ++i) {
            const double h = m_plainTops[i + 1] - m_plainTops[i];
            out.push_back({&m_plain[i], int(i), kTopBand + m_plainTops[i], h, h, 1, 0});
        }
        return out;
    }
    if (!m_displayed && m_leaving.empty())
        return out;
    static const std::vector<Row> noRows;
    const std::vector<Row>& rows = m_displayed ? *m_displayed : noRows;
    double y = kTopBand;
    std::size_t next = 0;
    const auto placeLeaving = [&](int before) {
        for (const Leaving& l : m_leaving) {
            if (l.index != before)
                continue;
            const double full = heightOf(l.item);
            const double v = 1 - std::clamp(double(t - l.start) / kRemoveMs, 0.0, 1.0);
            const double factor = easeInCubic(v);
            out.push_back({&l.item, -1, y, full * factor, full, v, 0.12 * factor * full});
            y += full * factor;
        }
    };
    for (; next < rows.size(); ++next) {
        placeLeaving(int(next));
        const Row& row = rows[next];
        const double full = heightOf(row.item);
        double factor = 1;
        if (row.growStart >= 0)
            factor = easeOutCubic(double(t - row.growStart) / kInsertMs);
        double opacity = 1, shift = 0;
        if (row.entering) {
            if (t < row.entranceAt) {
                opacity = 0;
                shift = 12;
            } else {
                const double v = easeOutCubic(double(t - row.entranceAt) / kEntranceMs);
                opacity = v;
                shift = (1 - v) * 12;
            }
        }
        out.push_back({&row.item, int(next), y, full * factor, full, opacity, shift});
        y += full * factor;
    }
    int last = int(rows.size());
    for (const Leaving& l : m_leaving)
        last = std::max(last, l.index);
    for (int k = int(rows.size()); k <= last; ++k)
        placeLeaving(k);
    return out;
}

std::vector<OrderRowsView::Placed> OrderRowsView::placeVisible(qint64 t, double top, double bottom) const
{
    if (m_animated) {
        std::vector<Placed> all = placeRows(t);
        std::erase_if(all, [&](const Placed& p) { return p.top + p.height < top || p.top > bottom; });
        return all;
    }
    std::vector<Placed> out;
    if (m_plain.empty())
        return out;
    const double from = top - kTopBand;
    auto it = std::upper_bound(m_plainTops.begin(), m_plainTops.end() - 1, from);
    std::size_t i = it == m_plainTops.begin() ? 0 : std::size_t(it - m_plainTops.begin() - 1);
    for (; i < m_plain.size() && kTopBand + m_plainTops[i] <= bottom; ++i) {
        const double h = m_plainTops[i + 1] - m_plainTops[i];
        out.push_back({&m_plain[i], int(i), kTopBand + m_plainTops[i], h, h, 1, 0});
    }
    return out;
}

double OrderRowsView::contentHeight() const
{
    double rows = 0;
    if (m_animated) {
        const std::vector<Placed> placed = placeRows(now());
        if (!placed.empty())
            rows = placed.back().top + placed.back().height - kTopBand;
    } else {
        rows = m_plainTops.empty() ? 0 : m_plainTops.back();
    }
    return kTopBand + rows + footerHeight(m_footer) + kBottomSpace;
}

double OrderRowsView::maxScroll() const { return verticalScrollBar()->maximum(); }

void OrderRowsView::relayout()
{
    const int range = std::max(0, int(std::ceil(contentHeight())) - viewport()->height());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, range);
    updateFooterChildren();
    viewport()->update();
}

void OrderRowsView::updateFooterChildren()
{
    const double footerTop = contentHeight() - kBottomSpace - footerHeight(m_footer) - verticalScrollBar()->value();
    const int w = viewport()->width();
    m_loading->setVisible(m_footer == Footer::loading);
    if (m_footer == Footer::loading)
        m_loading->move(w / 2 - 10, int(footerTop) + 24);
    m_loadMore->setVisible(m_footer == Footer::loadMore);
    if (m_footer == Footer::loadMore) {
        m_loadMore->setText(ordersTexts(this).app().loadMore());
        m_loadMore->setIcon(glyphIcon(icons::rounded("expand_more"), RootScope::themeOf(this).colors.primary, 20));
        m_loadMore->setGeometry(int(kRowMargin), int(footerTop) + 6, w - int(2 * kRowMargin), 40);
    }
}

void OrderRowsView::updateTicking()
{
    const qint64 t = now();
    std::erase_if(m_leaving, [&](const Leaving& l) { return t - l.start >= kRemoveMs; });
    bool moving = !m_leaving.empty();
    if (m_displayed) {
        for (Row& row : *m_displayed) {
            if (row.growStart >= 0 && t - row.growStart >= kInsertMs)
                row.growStart = -1;
            if (row.entering && t >= row.entranceAt + kEntranceMs) {
                row.entering = false;
                m_entered.insert(row.key);
            }
            moving = moving || row.growStart >= 0 || row.entering;
        }
    }
    if (m_swipe && m_swipe->settleStart >= 0) {
        if (t - m_swipe->settleStart >= kSwipeMs) {
            m_swipe->offset = m_swipe->to;
            m_swipe->settleStart = -1;
            if (m_swipe->offset == 0)
                m_swipe.reset();
        } else {
            moving = true;
        }
    }
    if (moving && !m_ticker) {
        m_ticker = RootScope::clockOf(this)->startFrames(this, [this] { tick(); });
    } else if (!moving && m_ticker) {
        m_ticker.reset();
    }
}

void OrderRowsView::tick()
{
    updateTicking();
    relayout();
}

QRectF OrderRowsView::cardRectIn(const Placed& placed) const
{
    return QRectF(kRowMargin, placed.top - verticalScrollBar()->value() + 4, viewport()->width() - 2 * kRowMargin,
                  placed.full - 8);
}

QRectF OrderRowsView::shownCardRect(const Placed& placed) const { return cardRectIn(placed).translated(0, placed.shift); }

void OrderRowsView::paintRow(QPainter& p, const Placed& placed, qint64 t) const
{
    const double scroll = verticalScrollBar()->value();
    const QRectF band(0, placed.top - scroll, viewport()->width(), placed.height);
    p.save();
    p.setClipRect(band);
    p.setOpacity(placed.opacity);
    p.translate(0, placed.shift);
    const Theme& theme = RootScope::themeOf(this);
    const Order* order = orderIn(*placed.item);
    if (!order) {
        const auto& sep = std::get<DateSeparatorItem>(*placed.item);
        paintDateSeparator(p, QRectF(0, band.top(), band.width(), placed.full), sep.label, theme, layoutDirection());
        p.restore();
        return;
    }
    const QRectF row = cardRectIn(placed);
    const QColor status = orderStatusColor(order->status);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_focusedId && *m_focusedId == order->id) {
        p.setPen(QPen(status, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRect(row.adjusted(-1, -1, 1, 1), 17));
    }
    // The row the keys stand on, while they are the list's.
    if (placed.index >= 0 && order->id == m_currentId && hasFocus() && showsFocusMark(this))
        paintItemFocusMark(p, row.adjusted(-4.5, -4.5, 4.5, 4.5), 20.5, this);
    p.fillPath(roundedRect(row, 16), theme.colors.surface);
    double dx = 0;
    if (m_swipe && m_swipe->orderId == order->id) {
        const double offset = swipeOffsetNow(t);
        if (offset != 0)
            paintSwipeButtons(p, row, *order, offset);
        dx = layoutDirection() == Qt::RightToLeft ? -offset : offset;
    }
    p.translate(dx, 0);
    QRectF inner = row.adjusted(kRowPad, kRowPad, -kRowPad, -kRowPad);
    paintShadow(p, roundedRect(inner, 14), 2, QColor(0, 0, 0, 40));
    const OrderCardContext c = context();
    if (const auto risk = ecotrackReturnRiskOf(order->metadata)) {
        const QRectF line(inner.left(), inner.top(), inner.width(), kEcotrackRiskBannerHeight);
        paintEcotrackRiskBanner(p, line, *risk, returnRiskText(*c.texts, *risk), layoutDirection());
        inner.setTop(inner.top() + kEcotrackRiskBannerHeight + 4);
    }
    OrderCardState state;
    state.selected = m_selection.contains(order->id);
    OrderStandardCard::paint(&p, inner, *order, state, c);
    // The status tint toward the top-end corner.
    const QPointF startCentre = layoutDirection() == Qt::RightToLeft ? QPointF(inner.right(), inner.center().y())
                                                                     : QPointF(inner.left(), inner.center().y());
    const QPointF topEnd = layoutDirection() == Qt::RightToLeft ? inner.topLeft() : inner.topRight();
    QLinearGradient tint(startCentre, topEnd);
    tint.setColorAt(0, withOpacity(status, 0));
    tint.setColorAt(0.33, withOpacity(status, 0));
    tint.setColorAt(0.66, withOpacity(status, 0));
    tint.setColorAt(1, withOpacity(status, 0.5));
    p.fillPath(roundedRect(inner, 14), tint);
    p.restore();
}

void OrderRowsView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const qint64 t = now();
    const double scroll = verticalScrollBar()->value();
    for (const Placed& placed : placeVisible(t, scroll, scroll + viewport()->height()))
        paintRow(p, placed, t);
    if (m_footer == Footer::empty) {
        const Theme& theme = RootScope::themeOf(this);
        const auto& e = ordersTexts(this).app().orders().empty();
        const double top = contentHeight() - kBottomSpace - footerHeight(m_footer) - scroll;
        QFont title = theme.text.headlineSmall.font();
        title.setWeight(QFont::Bold);
        const double titleWidth = QFontMetricsF(title).horizontalAdvance(e.noOrders());
        const double x = (viewport()->width() - titleWidth - 40) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF icon(rtl ? x + titleWidth + 8 : x, top + 12, 32, 40);
        paintGlyph(p, icon, icons::thin(58062), QColor(0x9E9E9E), 30);
        p.setFont(title);
        p.setPen(theme.colors.onSurface);
        p.drawText(QRectF(rtl ? x : x + 40, top + 12, titleWidth + 2, 40), Qt::AlignCenter, e.noOrders());
        QFont small = theme.text.labelSmall.font();
        p.setFont(small);
        p.setPen(withOpacity(theme.colors.onSurface, 0.6));
        p.drawText(QRectF(0, top + 56, viewport()->width(), 24), Qt::AlignCenter, e.ordersWillAppearHereWhenYou());
    }
}

void OrderRowsView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    rebuildPlainOffsets();
    relayout();
}

void OrderRowsView::scrollContentsBy(int, int)
{
    updateFooterChildren();
    viewport()->update();
    if (m_callbacks.onScrolled)
        m_callbacks.onScrolled();
}

void OrderRowsView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        m_heights.clear();
        rebuildPlainOffsets();
        relayout();
    }
}

std::optional<OrderRowsView::Placed> OrderRowsView::placedAt(QPointF pos) const
{
    const double y = pos.y() + verticalScrollBar()->value();
    for (const Placed& placed : placeVisible(now(), y - 1, y + 1))
        if (placed.index >= 0 && y >= placed.top && y < placed.top + placed.height)
            return placed;
    return std::nullopt;
}

const Order* OrderRowsView::orderOf(const std::string& id) const
{
    const OrderRef ref = refOf(id);
    return ref.get();
}

OrderRef OrderRowsView::refOf(const std::string& id) const
{
    const auto find = [&](const OrderListItem& item) -> OrderRef {
        const auto* row = std::get_if<OrderItem>(&item);
        return row && row->order && row->order->id == id ? row->order : nullptr;
    };
    if (m_animated && m_displayed) {
        for (const Row& row : *m_displayed)
            if (OrderRef r = find(row.item))
                return r;
    } else {
        for (const OrderListItem& item : m_plain)
            if (OrderRef r = find(item))
                return r;
    }
    return nullptr;
}

std::optional<QRect> OrderRowsView::rowRect(const std::string& orderId) const
{
    for (const Placed& placed : placeRows(now())) {
        const Order* order = orderIn(*placed.item);
        if (placed.index >= 0 && order && order->id == orderId)
            return shownCardRect(placed).toAlignedRect();
    }
    return std::nullopt;
}

std::optional<QRect> OrderRowsView::partRect(const std::string& orderId, OrderCardTarget part) const
{
    const auto row = rowRect(orderId);
    const Order* order = orderOf(orderId);
    if (!row || !order)
        return std::nullopt;
    const QRectF inner = cardInner(QRectF(*row), *order);
    const QRectF r = OrderStandardCard::partRect(part, inner, *order, context());
    return r.isNull() ? std::nullopt : std::optional<QRect>(r.toAlignedRect());
}

// The card's content inside a row's rectangle (below a return risk's banner).
QRectF OrderRowsView::cardInner(const QRectF& row, const Order& order)
{
    QRectF inner = row.adjusted(kRowPad, kRowPad, -kRowPad, -kRowPad);
    if (ecotrackReturnRiskOf(order.metadata))
        inner.setTop(inner.top() + kEcotrackRiskBannerHeight + 4);
    return inner;
}

// The actions cell at the end of the card's line of cells: its row menu.
QRectF OrderRowsView::rowMenuArea(const QRectF& inner, const Order& order) const
{
    const QRectF actions = OrderStandardCard::partRect(OrderCardTarget::card, inner, order, context());
    const double height = 10 + m_cellsHeight;
    return layoutDirection() == Qt::RightToLeft ? QRectF(actions.left(), inner.top(), 56, height)
                                                : QRectF(actions.right() - 56, inner.top(), 56, height);
}

std::optional<QRect> OrderRowsView::rowMenuRect(const std::string& orderId) const
{
    const auto row = rowRect(orderId);
    const Order* order = orderOf(orderId);
    if (!row || !order)
        return std::nullopt;
    const QRectF inner = cardInner(QRectF(*row), *order);
    return rowMenuArea(inner, *order).toAlignedRect();
}

std::vector<QString> OrderRowsView::shownKeys() const
{
    std::vector<QString> keys;
    if (m_animated) {
        if (m_displayed)
            for (const Row& row : *m_displayed)
                keys.push_back(row.key);
    } else {
        for (const OrderListItem& item : m_plain)
            keys.push_back(orderListItemKey(item));
    }
    return keys;
}

}  // namespace selvo::ui
