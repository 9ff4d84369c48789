#include "selvo_deroruda/src/orders/order_card/order_cards_view.h"

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/order_card/competition_badge.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace selvo::ui {

namespace {

constexpr int kCardsSpacing = 6;

}  // namespace

class OrderCardsModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(orders.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && index.row() < int(orders.size()))
            return QString::fromStdString(orders[std::size_t(index.row())]->id);
        return {};
    }
    void reset(std::vector<std::shared_ptr<const Order>> next)
    {
        beginResetModel();
        orders = std::move(next);
        endResetModel();
    }
    std::vector<std::shared_ptr<const Order>> orders;
};

namespace {

class OrderCardDelegate final : public QStyledItemDelegate {
public:
    OrderCardDelegate(OrderCardsView* view, OrderCardsModel* model) : QStyledItemDelegate(view), m_view(view), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& order = m_model->orders[std::size_t(index.row())];
        const OrderCardContext c = m_view->context();
        OrderCardState state;
        state.selected = m_view->selectedIds().count(order->id) > 0;
        state.hovered = option.state.testFlag(QStyle::State_MouseOver);
        state.pulse = m_view->pulse()->value();
        std::optional<QImage> picture;
        if (isCompetitionBlurred(*c.store, *order)) {
            picture = ImageCache::of(m_view)->image(competitionBadgePictureUrl(), QSize(100, 100));
            state.badgePicture = picture ? &*picture : nullptr;
        }
        OrderStandardCard::paint(painter, QRectF(option.rect).adjusted(0, 0, 0, -kCardsSpacing), *order, state, c);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int width = m_view->viewport()->width();
        const auto& order = m_model->orders[std::size_t(index.row())];
        return {width, qCeil(OrderStandardCard::height(*order, m_view->context(), width)) + kCardsSpacing};
    }

private:
    OrderCardsView* m_view;
    OrderCardsModel* m_model;
};

}  // namespace

OrderCardStore orderCardStoreFor(const Store& store, const std::string& signedInUserId)
{
    OrderCardStore s;
    s.storeId = store.id;
    s.configs = store.configs;
    s.members = store.members;
    try {
        s.tags = customOrderTags(store.metadata);
    } catch (const std::exception&) {
        // A malformed tag catalogue offers no tags.
    }
    s.signedInUserId = signedInUserId;
    return s;
}

OrderCardsView::OrderCardsView(Inputs inputs, QWidget* parent)
    : QListView(parent), m_inputs(std::move(inputs)), m_model(new OrderCardsModel(this))
{
    setObjectName(QStringLiteral("orderCards"));
    setModel(m_model);
    setItemDelegate(new OrderCardDelegate(this, m_model));
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

OrderCardsView::~OrderCardsView() = default;

void OrderCardsView::setOrders(std::vector<std::shared_ptr<const Order>> orders)
{
    const int scroll = verticalScrollBar()->value();
    m_model->reset(std::move(orders));
    verticalScrollBar()->setValue(scroll);
    refreshPulse();
}

void OrderCardsView::setStore(OrderCardStore store)
{
    m_store = std::move(store);
    scheduleDelayedItemsLayout();
    viewport()->update();
    refreshPulse();
}

const std::shared_ptr<const Order>& OrderCardsView::orderAt(int row) const
{
    return m_model->orders.at(std::size_t(row));
}

int OrderCardsView::count() const
{
    return int(m_model->orders.size());
}

QRect OrderCardsView::cardRect(int row) const
{
    return visualRect(m_model->index(row)).adjusted(0, 0, 0, -kCardsSpacing);
}

OrderCardContext OrderCardsView::context() const
{
    OrderCardContext c;
    c.theme = &RootScope::themeOf(this);
    c.texts = &builderTranslations(this);
    c.store = &m_store;
    c.direction = layoutDirection();
    c.compact = (window() ? window()->width() : width()) < 500;
    c.couriers = &registeredCouriers(this);
    return c;
}

CompetitionPulseDriver* OrderCardsView::pulse() const
{
    if (!m_pulse) {
        auto* self = const_cast<OrderCardsView*>(this);
        m_pulse = new CompetitionPulseDriver(RootScope::clockOf(this), self);
        connect(m_pulse, &CompetitionPulseDriver::changed, self->viewport(), qOverload<>(&QWidget::update));
    }
    return m_pulse;
}

void OrderCardsView::refreshPulse()
{
    bool any = false;
    for (const auto& order : m_model->orders)
        any = any || isCompetitionBlurred(m_store, *order);
    if (any) {
        // The cache of the scope the view is in now (not where it was made).
        ImageCache* cache = ImageCache::of(this);
        if (cache != m_cache) {
            if (m_cache)
                disconnect(m_cache, nullptr, viewport(), nullptr);
            m_cache = cache;
            connect(cache, &ImageCache::loaded, viewport(), qOverload<>(&QWidget::update));
        }
        cache->load(competitionBadgePictureUrl());
    }
    if (any || m_pulse)
        pulse()->setRunning(any && isVisible());
}

void OrderCardsView::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (index.isValid()) {
        const OrderCardHit hit = OrderStandardCard::hitTest(event->position(), cardRect(index.row()),
                                                            *orderAt(index.row()), context());
        if (hit.target != OrderCardTarget::none)
            shape = Qt::PointingHandCursor;
    }
    viewport()->setCursor(shape);
}

void OrderCardsView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const auto order = orderAt(index.row());
    const QRect card = cardRect(index.row());
    const OrderCardContext c = context();
    const OrderCardHit hit = OrderStandardCard::hitTest(event->position(), card, *order, c);
    const QRectF part = hit.rect.translated(card.topLeft());
    const QPoint below =
        viewport()->mapToGlobal((c.direction == Qt::RightToLeft ? part.bottomRight() : part.bottomLeft()).toPoint());
    switch (hit.target) {
    case OrderCardTarget::none: break;
    case OrderCardTarget::card:
        if (m_inputs.onTap)
            m_inputs.onTap(*order);
        break;
    case OrderCardTarget::selection:
        if (!m_selected.erase(order->id))
            m_selected.insert(order->id);
        viewport()->update();
        break;
    case OrderCardTarget::statusButton:
        openOrderStatusMenu(this, below, *order, c, m_inputs.onStatusChosen);
        break;
    case OrderCardTarget::tagChip: {
        const List<CustomOrderTagHistory> entries = tagEntriesOf(*order);
        if (hit.tagIndex >= 0 && std::size_t(hit.tagIndex) < entries.size()) {
            if (m_inputs.hooks.editCustomOrderTagsHistories)
                m_inputs.hooks.editCustomOrderTagsHistories(this, *order, entries[std::size_t(hit.tagIndex)].tag.name);
        }
        break;
    }
    case OrderCardTarget::addTag: openAddTagMenu(this, below, *order, c, m_inputs.hooks, m_inputs.tagCalls); break;
    }
}

void OrderCardsView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::PaletteChange) {
        scheduleDelayedItemsLayout();
        viewport()->update();
    }
}

void OrderCardsView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
    refreshPulse();
}

}  // namespace selvo::ui
