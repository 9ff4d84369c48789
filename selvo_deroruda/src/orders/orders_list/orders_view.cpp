#include "selvo_deroruda/src/orders/order_actions/order_export_dialog.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"

#include "selvo/core/closed_events.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/frame_coalescer.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/order_card/order_card_actions.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/order_card/order_cards_view.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/orders/orders_list/order_columns.h"
#include "selvo_deroruda/src/orders/orders_list/order_form_pane.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/orders_toolbar.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/status_tabs.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <unordered_map>

#include <QEvent>
#include <QMenu>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using namespace orders_list;

constexpr double kWideWidth = 1400;
constexpr double kFormWidth = 400;
constexpr qint64 kSheetMs = 300;
// The pause in typing after which the server searches.
constexpr std::chrono::milliseconds kSearchPause{400};

// The 2 px line under the tabs: a progress bar while loading, a divider otherwise.
class ProgressLine final : public QWidget {
public:
    explicit ProgressLine(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ordersProgressLine"));
        setFixedHeight(2);
    }
    void setLoading(bool loading)
    {
        if (m_loading == loading)
            return;
        m_loading = loading;
        update();
    }
    [[nodiscard]] bool isLoading() const { return m_loading; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& cs = RootScope::themeOf(this).colors;
        QPainter p(this);
        if (!m_loading) {
            p.fillRect(rect(), cs.outlineVariant);
            return;
        }
        p.fillRect(rect(), withOpacity(cs.primary, 0.25));
        p.fillRect(QRect(0, 0, width() / 3, height()), cs.primary);
    }

private:
    bool m_loading = false;
};

}  // namespace

OrdersView::OrdersView(QString storeId, RoutePresets presets, OrdersBloc* bloc, QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_bloc(bloc), m_env(std::make_shared<OrderColumnsEnv>())
{
    setObjectName(QStringLiteral("ordersView"));
    m_bloc->setParent(this);
    m_stateRender = new FrameCoalescer([this] { render(); }, this);
    m_filters = filtersFromRoute(presets, m_searchText);
    m_couriers = std::move(presets.couriers);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_main = new QWidget(this);
    auto* column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabsSlot = new QWidget(m_main);
    m_tabsSlot->setObjectName(QStringLiteral("ordersTabsSlot"));
    new QVBoxLayout(m_tabsSlot);
    m_tabsSlot->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabsSlot);
    m_progress = new ProgressLine(m_main);
    column->addWidget(m_progress);
    m_listArea = new QWidget(m_main);
    column->addWidget(m_listArea, 1);
    outer->addWidget(m_main, 1);
    m_divider = new QWidget(this);
    m_divider->setFixedWidth(1);
    m_divider->setAutoFillBackground(true);
    outer->addWidget(m_divider);

    OrderRowsView::Callbacks rc;
    QPointer<OrdersView> self(this);
    rc.onTap = [this](const OrderRef& o) { handleFocus(o); };
    rc.onToggleSelected = [this](const OrderRef& o) { handleSelection(o); };
    rc.onStatusMenu = [this](const OrderRef& o, QPoint at) {
        QMenu* menu = openOrderStatusMenu(m_rows, at, *o, m_rows->context(), [this](std::string id, OrderUpdate update) {
            m_bloc->add(orders_event::Update{std::move(id), std::move(update)});
        });
        // Open while the holder takes a newer copy of the order: its entries follow it.
        connect(m_bloc, &OrdersBloc::stateChanged, menu, [this, menu, id = o->id] {
            if (const OrderRef order = heldOrder(id))
                showOrderInStatusMenu(menu, *order, m_rows->context());
        });
    };
    rc.onAddTag = [this](const OrderRef& o, QPoint at) {
        openAddTagMenu(m_rows, at, *o, m_rows->context(), {},
                       {.findOrder = m_actionCalls->findOrder, .updateOrder = m_actionCalls->updateOrder});
    };
    rc.onTagChip = [this](const OrderRef& o, const std::string& tagName) { editCustomOrderTagsHistories(actionsHost(), *o, tagName); };
    rc.onRowMenu = [this](const OrderRef& o, QPoint at) {
        std::function<void(QMenu&)> delivery;
        if (m_rowDelivery)
            delivery = [entries = m_rowDelivery, o, self = QPointer<OrdersView>(this)](QMenu& menu) {
                if (self)
                    entries(menu, o, self);
            };
        openRowActionsMenu(actionsHost(), o, at, std::move(delivery));
    };
    rc.onSwipeAction = [this](const OrderRef& o, std::optional<OrderStatus> status, const QString& action) {
        if (!o)
            return;
        if (status) {
            auto setting = m_bloc->run(orders_event::SetStatus{o, *status});
            (void)setting;
        }
        else if (action == QLatin1String("call"))
            openPhone(o, QStringLiteral("tel"));
        else if (action == QLatin1String("sms"))
            openPhone(o, QStringLiteral("sms"));
        else if (action == QLatin1String("assign"))
            showAssignDialogForSingleOrder(actionsHost(), *o);
    };
    rc.onLoadMore = [this] { loadMore(m_bloc->state().page + 1); };
    rc.onRefresh = [self] {
        if (!self)
            return;
        self->loadWithCurrentFilters(1);
        self->m_rows->resetDisplayed();
    };
    rc.onScrolled = [this] { onScrolled(); };
    m_rows = new OrderRowsView(std::move(rc), m_listArea);
    new ScrollGradientOverlay(m_rows, 0.8);

    buildToolbar();
    m_toolbarSlot = new QWidget(m_listArea);
    m_toolbarSlot->setObjectName(QStringLiteral("ordersToolbarSlot"));
    m_toolbarSlot->hide();

    OrderFormPane::Hooks ph;
    ph.storeId = m_storeId;
    ph.onCancel = [this] {
        m_focused.reset();
        render();
    };
    ph.onToggle = [this] { animateSheet(m_sheetSize >= 0.9 ? 0 : 1); };
    ph.onClose = [this] {
        m_focused.reset();
        animateSheet(0);
        render();
    };
    m_pane = new OrderFormPane(std::move(ph), this);
    m_pane->hide();

    m_addButton = new QToolButton(this);
    m_addButton->setObjectName(QStringLiteral("addOrderButton"));
    m_addButton->setFixedSize(56, 56);
    m_addButton->setIconSize(QSize(24, 24));
    connect(m_addButton, &QToolButton::clicked, this, [this] { addOrder(); });

    // Tab reads the screen: the tabs row, the bar pinned over the rows, the
    // rows as one stop (their Load More after them), "Add Order", the form.
    setReadingTabOrder(this, {{m_tabs}, {m_toolbar}, {m_rows, false}, {m_addButton, false}, {m_pane}});

    // A refused status change keeps the list as the server has it and says why, once per failure.
    auto shownStatus = std::make_shared<FetchStatus>(m_bloc->state().status);
    connect(m_bloc, &OrdersBloc::stateChanged, this, [this, shownStatus](const OrdersState& state) {
        if (state.status == FetchStatus::error && state.failure && *shownStatus != FetchStatus::error) {
            showErrorSnackBar(this, SnackContent{failureWording(state.failure)});
        } else if (state.status == FetchStatus::error && state.exception && *shownStatus != FetchStatus::error) {
            QStringList lines;
            for (const std::string& message : state.exception->messages())
                lines << QString::fromStdString(message);
            showErrorSnackBar(this, lines.join(QLatin1Char('\n')));
        }
        *shownStatus = state.status;
        m_stateRender->request();
    });
    if (auto* stores = ReraviriStoresBloc::of(this))
        connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] {
            renderStore();
            render();
        });
    if (auto* auth = AuthBloc::of(this))
        connect(auth, &AuthBloc::stateChanged, this, [this] { render(); });
    if (ImageCache* images = ImageCache::of(this)) {
        m_env->images = images;
        connect(images, &ImageCache::loaded, m_rows->viewport(), [this] { m_rows->viewport()->update(); });
    }

    // A swipe's status move tells its outcome.
    connect(m_bloc, &OrdersBloc::statusSet, this, [this](const QString& wire) {
        if (const std::optional<OrderStatus> status = enumFromWire<OrderStatus>(wire.toStdString()))
            showSuccessSnackBar(this, [s = *status](const i18n::Translations& t) { return orderStatusText(t, s); });
    });
    connect(m_bloc, &OrdersBloc::statusRefused, this,
            [this](const Wording& why) { showErrorSnackBar(this, SnackContent{why}); });
    // Events sent while the hub was away never arrive: page 1 is loaded again once it is back.
    connect(m_bloc, &OrdersBloc::hubBack, this, [this] { loadWithCurrentFilters(1); });

    // After the first frame: follow the route store's channel, load page 1
    // with the route's filters, sync the couriers.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            auto following = self->m_bloc->run(orders_event::Follow{self->m_storeId.toStdString()});
            (void)following;
            self->loadWithCurrentFilters(1);
            self->syncOrders(false);
        },
        Qt::QueuedConnection);
    renderStore();
    render();
}

OrdersView::~OrdersView() = default;

void OrdersView::loadWithCurrentFilters(std::int64_t page)
{
    // Asked twice in one turn (the compact search's close clears the text and submits it): one load.
    if (!m_queuedPages.insert(page).second)
        return;
    QPointer<OrdersView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, page] {
            if (self)
                self->m_queuedPages.erase(page);
            if (!self || self->m_storeId.isEmpty())
                return;
            // A later page goes on with the search its first page was asked with.
            if (page == 1) {
                self->m_searchDelay.reset();
                self->m_loadedQuery = self->searchTerm();
            }
            std::optional<std::string> q;
            if (!self->m_loadedQuery.isEmpty())
                q = self->m_loadedQuery.toStdString();
            self->m_bloc->add(orders_event::Load{self->m_storeId.toStdString(), self->m_filters, page, q});
        },
        Qt::QueuedConnection);
}

void OrdersView::loadMore(std::int64_t page)
{
    if (m_bloc->state().status != FetchStatus::loading)
        loadWithCurrentFilters(page);
}

void OrdersView::updateFilters(OrderListFilters filters)
{
    m_filters = std::move(filters);
    loadWithCurrentFilters(1);
    render();
}

void OrdersView::setSearchText(const QString& text)
{
    const bool wasSearching = !searchTerm().isEmpty();
    m_searchText = text;
    render();
    // The held orders narrow at once; the server searches every order once the typing pauses,
    // and the list without the search comes back as soon as the text is cleared.
    m_searchDelay.reset();
    if (searchTerm().isEmpty()) {
        if (wasSearching || !m_loadedQuery.isEmpty())
            loadWithCurrentFilters(1);
        return;
    }
    QPointer<OrdersView> self(this);
    m_searchDelay = RootScope::clockOf(this)->start(kSearchPause, false, this, [self] {
        if (self && self->searchTerm() != self->m_loadedQuery)
            self->loadWithCurrentFilters(1);
    });
}

QString OrdersView::searchTerm() const { return m_searchText.trimmed(); }

QString OrdersView::searchQuery() const { return searchTerm().toLower(); }

void OrdersView::onScrolled()
{
    const OrdersState& s = m_bloc->state();
    PagingProbe probe;
    probe.offset = m_rows->verticalScrollBar()->value();
    probe.maxExtent = m_rows->maxScroll();
    probe.status = s.status;
    probe.hasList = s.orders.has_value();
    probe.hasMore = s.hasMore;
    probe.total = s.total;
    probe.loaded = s.orders ? s.orders->size() : 0;
    probe.page = s.page;
    probe.lastLoadMoreAt = m_lastLoadMoreAt;
    probe.now = RootScope::clockOf(this)->now();
    if (const auto page = pageToLoadOnScroll(probe)) {
        m_lastLoadMoreAt = probe.now;
        loadMore(*page);
    }
}

std::optional<std::string> OrdersView::signedInUserId() const
{
    const AuthBloc* auth = AuthBloc::of(this);
    if (auth && auth->currentUser())
        return auth->currentUser()->id;
    return std::nullopt;
}

void OrdersView::ensureColumns()
{
    if (m_columnsBuilt || !window() || !isVisible())
        return;
    m_columnsBuilt = true;
    const double width = window()->width();
    m_env->firstWidth = width;
    m_columnSet = activeOrderColumns(width);
}

void OrdersView::renderStore()
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    const std::optional<Store>* store = stores ? &stores->state().store : nullptr;
    if (store && *store && (*store)->id == m_storeId.toStdString()) {
        const Store& s = **store;
        m_env->currencySymbol = storeCurrencySymbol(s.configs, ordersTexts(this));
        m_env->storeCountry = s.configs ? s.configs->selectedCountry : std::nullopt;
        m_env->ownerId = s.userId;
        m_env->members = s.members;
        m_rows->setCardStore(orderCardStoreFor(s, signedInUserId().value_or("")));
    } else {
        m_env->currencySymbol = dinarSymbol(ordersTexts(this));
        m_env->storeCountry.reset();
        m_env->ownerId.clear();
        m_env->members = {};
    }
}

std::vector<OrderRef> OrdersView::selectedOrders() const
{
    std::unordered_map<std::string_view, OrderRef> held;
    if (const auto& orders = m_bloc->state().orders)
        for (const OrderRef& o : *orders)
            if (m_selected.contains(o->id))
                held.emplace(o->id, o);
    std::vector<OrderRef> out;
    out.reserve(held.size());
    for (const std::string& id : m_selectionOrder)
        if (const auto it = held.find(id); it != held.end())
            out.push_back(it->second);
    return out;
}

void OrdersView::handleSelection(const OrderRef& order)
{
    if (m_selected.erase(order->id))
        std::erase(m_selectionOrder, order->id);
    else if (m_selected.insert(order->id).second)
        m_selectionOrder.push_back(order->id);
    render();
}

void OrdersView::setBulkDeliveryMenus(BulkDeliveryMenus menus) { m_toolbar->setBulkDeliveryMenus(std::move(menus)); }

void OrdersView::clearSelection()
{
    m_selected.clear();
    m_selectionOrder.clear();
    render();
}

OrderRef OrdersView::heldOrder(const std::string& orderId) const
{
    if (const auto& orders = m_bloc->state().orders)
        for (const OrderRef& order : *orders)
            if (order && order->id == orderId)
                return order;
    return nullptr;
}

OrderListActionsHost OrdersView::actionsHost() const
{
    OrderListActionsHost host;
    QPointer<OrdersView> self(const_cast<OrdersView*>(this));
    host.screen = self.data();
    host.storeId = m_storeId;
    host.selectedOrders = [self] { return self ? self->selectedOrders() : std::vector<OrderRef>{}; };
    host.latestOrder = [self](const std::string& id) { return self ? self->heldOrder(id) : nullptr; };
    host.clearSelection = [self] {
        if (self)
            self->clearSelection();
    };
    host.trackingBaseUrl = m_trackingBaseUrl;
    host.calls = m_actionCalls;
    host.statusIcon = [](OrderStatus s) {
        return glyphIcon(icons::regular(orderStatusIcon(s)), orderStatusColor(s), 20);
    };
    return host;
}

OrdersListAccess OrdersView::listAccess()
{
    const QPointer<OrdersView> guard(this);
    OrdersListAccess access;
    access.storeId = m_storeId;
    access.selected = [guard] { return guard ? guard->selectedOrders() : OrderRefs{}; };
    access.visible = [guard] { return guard ? guard->visibleOrders() : std::nullopt; };
    access.clearSelection = [guard] {
        if (guard)
            guard->clearSelection();
    };
    access.reload = [guard] {
        if (guard)
            guard->loadWithCurrentFilters(1);
    };
    return access;
}

bool OrdersView::isSyncing() const { return m_bloc->state().syncing; }

void OrdersView::render()
{
    m_stateRender->ran();
    ensureColumns();
    const OrdersState& s = m_bloc->state();
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    const OrderedMap<StoreMember> noMembers;
    const OrderedMap<StoreMember>& members =
        stores && stores->state().store ? stores->state().store->members : noMembers;
    m_visible.reset();
    if (s.orders)
        m_visible = orders_list::visibleOrders(*s.orders, m_filters, m_searchText, signedInUserId(), members);

    // Relative times and separators read the holder's wall clock, also under a test clock.
    const QDateTime now = m_bloc->now();
    m_env->now = now;
    m_env->searchQuery = searchQuery();
    m_env->liveWidth = window() ? window()->width() : width();
    if (RootScope* scope = RootScope::of(this); scope && scope->translations())
        m_env->arabic = &scope->translations()->roots().arabic();
    // The columns are made once; their cells read the shared environment. Only
    // the cells' height follows the live width (the item strip below 500).
    if (m_columnsBuilt && orderCellsHeight(*m_env) != m_cellsHeight) {
        m_cellsHeight = orderCellsHeight(*m_env);
        m_rows->setColumns(orderListColumns(m_columnSet, m_env), m_cellsHeight);
    }

    const i18n::Translations& texts = ordersTexts(this);
    std::optional<std::vector<OrderListItem>> target;
    if (m_visible)
        target = buildOrdersWithDateSeparators(*m_visible, now.date(), DateSeparatorTexts::of(texts));
    m_rows->setTarget(std::move(target));
    m_rows->setSelection(m_selected);
    if (m_focused)
        m_rows->setFocusedId((*m_focused)->id);
    else
        m_rows->setFocusedId(std::nullopt);

    OrderRowsView::Footer footer = OrderRowsView::Footer::none;
    if (s.status == FetchStatus::loading)
        footer = OrderRowsView::Footer::loading;
    else if (listAtRest(s.status, s.orders.has_value()) && s.hasMore)
        footer = OrderRowsView::Footer::loadMore;
    else if (listAtRest(s.status, s.orders.has_value()) && m_visible && m_visible->empty())
        footer = OrderRowsView::Footer::empty;
    m_rows->setFooter(footer);
    static_cast<ProgressLine*>(m_progress)->setLoading(s.status == FetchStatus::loading);

    const Theme& theme = RootScope::themeOf(this);
    m_addButton->setToolTip(texts.ordersView().ui().addOrder());
    m_addButton->setIcon(glyphIcon(icons::rounded(m_focused ? "edit" : "add"), theme.colors.onPrimaryContainer, 24));
    // Its own size: the theme's sheet holds tool buttons at 38, where the mark
    // around its corners would look round.
    m_addButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 16px; border: none;"
                                              " min-width: 56px; max-width: 56px; min-height: 56px; max-height: 56px; }")
                                   .arg(theme.colors.primaryContainer.name()));
    QPalette pal = m_divider->palette();
    pal.setColor(QPalette::Window, theme.colors.outlineVariant);
    m_divider->setPalette(pal);
    OrdersToolbar::View tv;
    tv.filters = m_filters;
    tv.selected = selectedOrders();
    tv.visible = m_visible.value_or(OrderRefs{});
    tv.syncing = s.syncing;
    tv.store = stores && stores->state().store ? &*stores->state().store : nullptr;
    m_toolbar->sync(tv);
    orders_toolbar::StatusTabsInput ti;
    ti.filters = &m_filters;
    ti.total = s.listTotal;
    ti.store = tv.store;
    ti.summary = stores && stores->state().summary ? &*stores->state().summary : nullptr;
    ti.surfaceText = theme.colors.onSurface;
    ti.primary = theme.colors.primary;
    m_tabs->sync(ti);
    presentForm();
    layoutFrame();
}

void OrdersView::buildToolbar()
{
    OrdersToolbar::Hooks th;
    th.storeId = m_storeId;
    th.couriers = m_couriers;
    th.updateFilters = [this](OrderListFilters next) { updateFilters(std::move(next)); };
    th.onSearchChanged = [this](const QString& text) { setSearchText(text); };
    th.onSearchSubmitted = [this] { loadWithCurrentFilters(1); };
    th.onSelectionChanged = [this](OrderRefs chosen) {
        m_selected.clear();
        m_selectionOrder.clear();
        for (const OrderRef& o : chosen)
            if (m_selected.insert(o->id).second)
                m_selectionOrder.push_back(o->id);
        render();
    };
    th.clearSelection = [this] { clearSelection(); };
    th.onRefresh = [this] { render(); };
    th.syncOrders = [this] {
        syncOrders(true);
        render();
    };
    th.fillBulkMenu = [this](QMenu& menu) { fillBulkActionsMenu(menu, actionsHost()); };
    th.exportOrders = [this] {
        ExportDialogInput input;
        for (const OrderRef& o : selectedOrders())
            input.selected.push_back(o);
        if (m_visible)
            input.current = ExportOrders(m_visible->begin(), m_visible->end());
        input.filters = m_filters;
        input.storeId = m_storeId.toStdString();
        input.listOrders = m_bloc->calls()->listOrders;
        showExportOrdersDialog(this, std::move(input));
    };
    m_toolbar = new OrdersToolbar(m_filters, std::move(th), m_listArea);

    OrdersStatusTabs::Hooks tabs;
    tabs.updateFilters = [this](OrderListFilters next) { updateFilters(std::move(next)); };
    tabs.back = [this] {
        if (Navigation* navigation = Navigation::of(this); navigation && navigation->canPop())
            navigation->pop();
    };
    m_tabs = new OrdersStatusTabs(std::move(tabs), m_tabsSlot);
    m_tabsSlot->layout()->addWidget(m_tabs);
}

void OrdersView::presentForm()
{
    std::optional<Order> order;
    if (m_focused)
        order = **m_focused;
    // The sheet's form is made once the sheet opens; the side form at once.
    if (m_wide || m_sheetSize > 0)
        m_pane->present(order, m_wide);
    m_pane->setSheetSize(m_sheetSize);
}

void OrdersView::layoutFrame()
{
    const int w = width();
    const int h = height();
    m_wide = w >= kWideWidth;
    auto* outer = static_cast<QHBoxLayout*>(layout());
    if (m_wide) {
        if (outer->indexOf(m_pane) < 0)
            outer->addWidget(m_pane);
        m_pane->setFixedWidth(int(kFormWidth));
        m_pane->setMinimumHeight(0);
        m_pane->setMaximumHeight(QWIDGETSIZE_MAX);
        m_pane->show();
        m_divider->show();
        m_addButton->hide();
    } else {
        if (outer->indexOf(m_pane) >= 0)
            outer->removeWidget(m_pane);
        m_divider->hide();
        const int sheetWidth = w < 500 ? w : int(kFormWidth);
        const int sheetHeight = int(std::round(m_sheetSize * h));
        m_pane->setFixedSize(sheetWidth, std::max(0, sheetHeight));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        m_pane->move(rtl ? 0 : w - sheetWidth, h - sheetHeight);
        m_pane->setVisible(sheetHeight > 0);
        m_pane->raise();
        // The button floats beside the sheet, or above one as wide as the view, so
        // "Add Order" can raise a sheet already open without covering its Save button.
        int x = rtl ? 16 : w - 56 - 16;
        int y = h - 56 - 16;
        if (sheetHeight > 0) {
            if (sheetWidth <= w - 56 - 32)
                x = rtl ? sheetWidth + 16 : w - sheetWidth - 56 - 16;
            else
                y = h - sheetHeight - 56 - 16;
        }
        m_addButton->setVisible(y >= 0);
        m_addButton->move(x, y);
        m_addButton->raise();
    }
    const QRect area = m_listArea->rect();
    m_rows->setGeometry(area);
    // The bar pinned over the rows takes the room beside a sheet risen over
    // it: none of its controls hides (and takes Tab) under the sheet.
    QRect bar(0, 0, area.width(), m_toolbar->sizeHint().height());
    if (!m_wide && !m_pane->isHidden()) {
        const QRect sheet(m_listArea->mapFrom(this, m_pane->pos()), m_pane->size());
        if (sheet.intersects(bar)) {
            if (sheet.left() <= bar.left())
                bar.setLeft(sheet.right() + 1);
            else
                bar.setRight(sheet.left() - 1);
        }
    }
    m_toolbar->setGeometry(bar);
    m_toolbar->setVisible(bar.width() > 0);
    m_toolbar->raise();
}

void OrdersView::animateSheet(double to, std::function<void()> then)
{
    Clock* clock = RootScope::clockOf(this);
    const double from = m_sheetSize;
    const qint64 start = clock->now().count();
    m_sheetTimer.reset();
    if (to > 0)
        m_pane->present(m_focused ? std::optional<Order>(**m_focused) : std::nullopt, false);
    QPointer<OrdersView> self(this);
    const auto step = [self, from, to, start, clock, then] {
        if (!self)
            return;
        const double v = easeInOutCubic(double(clock->now().count() - start) / kSheetMs);
        self->m_sheetSize = from + (to - from) * v;
        self->m_pane->setSheetSize(self->m_sheetSize);
        self->layoutFrame();
        if (v >= 1) {
            self->m_sheetSize = to;
            self->m_sheetTimer.reset();
            if (then)
                then();
        }
    };
    m_sheetTimer = clock->startFrames(this, step);
}

void OrdersView::handleFocus(const OrderRef& order)
{
    // Another order, or this one again, lets the form go: typed edits are asked about first.
    QPointer<OrdersView> self(this);
    m_pane->dropFormThen([self, order] {
        if (self)
            self->focusOrToggle(order);
    });
}

void OrdersView::focusOrToggle(const OrderRef& order)
{
    if (!m_focused || (*m_focused)->id != order->id) {
        // The sheet rises with the chosen order's form: one that rose with
        // another form made its fields anew once up, under the user's keys.
        m_focused = order;
        render();
        if (!m_wide)
            animateSheet(0.27, {});
        return;
    }
    QPointer<OrdersView> self(this);
    const auto unfocus = [self] {
        if (!self)
            return;
        self->m_focused.reset();
        self->render();
    };
    if (m_wide)
        unfocus();
    else
        animateSheet(0, unfocus);  // the form stays while the sheet goes down
}

void OrdersView::addOrder()
{
    if (!m_wide)
        animateSheet(1);
}

QCoro::Task<> OrdersView::syncOrders(bool force)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    const std::optional<Store> store = stores ? stores->state().store : std::nullopt;
    if (!store)
        return selvo::handledNow();
    return m_bloc->run(orders_event::SyncCouriers{*store, force, QPointer<QWidget>(this)});
}

void OrdersView::openPhone(const OrderRef& order, const QString& scheme)
{
    // The phone travels reduced to its digits (and a leading "+"); none, no link.
    const std::optional<QUrl> link = phoneLink(scheme, order->customerPhone);
    if (!link)
        return;
    openLinkOrTell(this, *link);
}

void OrdersView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wasWide = m_wide;
    layoutFrame();
    if (wasWide != m_wide)
        presentForm();
    if (m_env->liveWidth != (window() ? window()->width() : width()))
        render();
}

void OrdersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_columnsBuilt)
        render();
}

void OrdersView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        renderStore();  // the dinar's symbol is the language's
        render();
    }
}

OrdersBloc* makeOrdersBloc(QObject* parent)
{
    return new OrdersBloc(
        sdkOrdersBlocCalls(),
        [](QPointer<QWidget> context, Store store, bool force) {
            return syncCouriers(std::move(context), std::move(store), force);
        },
        parent);
}

QWidget* createOrdersView(const QString& storeId, RoutePresets presets, OrdersBloc* bloc, MakeOrdersListMenus menus,
                          QWidget* parent)
{
    auto* view = new OrdersView(storeId, std::move(presets), bloc, parent);
    view->setActionCalls(sdkListActionsCalls());
    if (menus) {
        OrdersListMenus made = menus(view->listAccess());
        view->setBulkDeliveryMenus(std::move(made.bulk));
        view->setRowDeliveryEntries(std::move(made.row));
    }
    return view;
}

}  // namespace selvo::ui
