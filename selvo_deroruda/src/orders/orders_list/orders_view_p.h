#pragma once

// The orders screen's class: for this folder, its tests and the journeys that
// look into it. Others make the screen through orders_view.h.

#include "selvo_deroruda/src/orders/order_list_actions/list_actions.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view.h"

#include <QCoroTask>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QToolButton;

namespace selvo::ui {

class ClockTimer;
class FrameCoalescer;
class OrderFormPane;
class OrderRowsView;
class OrdersBloc;
class OrdersStatusTabs;
class OrdersToolbar;
struct OrderColumnsEnv;
struct OrdersState;

// The orders list of the store named by the route: loads pages through the
// orders holder its route made, which follows the route store's realtime
// orders channel (page 1 again when the hub is back after a loss), shows
// the visible orders as painted rows under date separators, and hosts the
// order form beside the list from 1400 px and in a sheet below that.
class OrdersView final : public QWidget {
    Q_OBJECT
public:
    OrdersView(QString storeId, orders_list::RoutePresets presets, OrdersBloc* bloc, QWidget* parent);
    ~OrdersView() override;

    // Replaces the filters and loads page 1 with the current search text.
    void updateFilters(OrderListFilters filters);
    // Schedules the load of `page` with the current filters after this turn.
    void loadWithCurrentFilters(std::int64_t page = 1);
    void loadMore(std::int64_t page);
    void setSearchText(const QString& text);
    // The couriers' syncs through the holder (`force`: asked by the user).
    QCoro::Task<> syncOrders(bool force = false);
    // Opens `order` in the form, or closes it when it is the focused one
    // (typed edits in the form asked about first).
    void handleFocus(const OrderRef& order);
    void handleSelection(const OrderRef& order);
    void clearSelection();
    // The selection toolbar's "Send to Delivery" and "Print Labels" menus.
    void setBulkDeliveryMenus(BulkDeliveryMenus menus);
    // The delivery part of each row's menu.
    void setRowDeliveryEntries(RowDeliveryEntries entries) { m_rowDelivery = std::move(entries); }
    [[nodiscard]] const RowDeliveryEntries& rowDeliveryEntries() const { return m_rowDelivery; }
    // What the row and bulk actions work on (the tracking base: empty for the build's).
    [[nodiscard]] OrderListActionsHost actionsHost() const;
    // The holder's copy of an order; none when it holds none.
    [[nodiscard]] OrderRef heldOrder(const std::string& orderId) const;
    // What the route's delivery menus read from and do to this screen.
    [[nodiscard]] OrdersListAccess listAccess();
    void setTrackingBaseUrl(QString base) { m_trackingBaseUrl = std::move(base); }
    void setActionCalls(ListActionsCallsRef calls) { m_actionCalls = std::move(calls); }

    [[nodiscard]] OrdersBloc& bloc() const { return *m_bloc; }
    [[nodiscard]] const OrderListFilters& filters() const { return m_filters; }
    [[nodiscard]] OrderRowsView* rows() const { return m_rows; }
    [[nodiscard]] OrderFormPane* formPane() const { return m_pane; }
    [[nodiscard]] OrdersToolbar* toolbar() const { return m_toolbar; }
    [[nodiscard]] OrdersStatusTabs* statusTabs() const { return m_tabs; }
    [[nodiscard]] const QString& searchText() const { return m_searchText; }
    [[nodiscard]] const std::optional<OrderRef>& focusedOrder() const { return m_focused; }
    [[nodiscard]] double sheetSize() const { return m_sheetSize; }
    [[nodiscard]] bool isWideLayout() const { return m_wide; }
    [[nodiscard]] const std::set<std::string>& selectedIds() const { return m_selected; }
    // The selected orders in the order they were picked, as the holder has them now (the latest copies).
    [[nodiscard]] std::vector<OrderRef> selectedOrders() const;
    [[nodiscard]] const std::optional<OrderRefs>& visibleOrders() const { return m_visible; }
    [[nodiscard]] std::vector<orders_list::OrderColumn> activeColumns() const { return m_columnSet; }
    [[nodiscard]] bool isSyncing() const;
    [[nodiscard]] QString searchQuery() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void renderStore();
    void layoutFrame();
    void ensureColumns();
    void onScrolled();
    void openPhone(const OrderRef& order, const QString& scheme);
    void animateSheet(double to, std::function<void()> then = {});
    void presentForm();
    void focusOrToggle(const OrderRef& order);
    void addOrder();
    void buildToolbar();
    [[nodiscard]] std::optional<std::string> signedInUserId() const;
    // What the server is asked to search for: the text without the spaces around it.
    [[nodiscard]] QString searchTerm() const;

    QString m_storeId;
    OrdersBloc* m_bloc = nullptr;
    OrderListFilters m_filters;
    CourierFilterChoices m_couriers;  // the courier filter's choices
    QString m_searchText;
    QString m_loadedQuery;  // the search term page 1 was last asked with; empty: none
    std::unique_ptr<ClockTimer> m_searchDelay;  // the pause after typing before the server searches
    std::set<std::int64_t> m_queuedPages;       // loads asked for the next turn
    std::set<std::string> m_selected;
    std::vector<std::string> m_selectionOrder;
    QString m_trackingBaseUrl;
    ListActionsCallsRef m_actionCalls;  // the row and bulk actions' requests
    std::optional<OrderRef> m_focused;
    std::optional<OrderRefs> m_visible;
    std::optional<std::chrono::milliseconds> m_lastLoadMoreAt;
    std::vector<orders_list::OrderColumn> m_columnSet;
    bool m_columnsBuilt = false;
    double m_cellsHeight = -1;
    std::shared_ptr<OrderColumnsEnv> m_env;
    bool m_wide = false;
    double m_sheetSize = 0;
    std::unique_ptr<ClockTimer> m_sheetTimer;
    RowDeliveryEntries m_rowDelivery;

    QWidget* m_main = nullptr;
    QWidget* m_tabsSlot = nullptr;
    QWidget* m_toolbarSlot = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_listArea = nullptr;
    OrdersToolbar* m_toolbar = nullptr;
    OrdersStatusTabs* m_tabs = nullptr;
    OrderRowsView* m_rows = nullptr;
    QWidget* m_divider = nullptr;
    OrderFormPane* m_pane = nullptr;
    QToolButton* m_addButton = nullptr;
    // The list's state changes (a burst of realtime events) render once a frame.
    FrameCoalescer* m_stateRender = nullptr;
};

}  // namespace selvo::ui
