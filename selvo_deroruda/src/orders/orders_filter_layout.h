#pragma once

#include "selvo_deroruda/src/orders/order_list_filters.h"
#include "selvo_deroruda/src/orders/saved_filter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace selvo::ui {

struct FilterFieldConfig;
class OrdersSmartFilterBar;
class OrdersViewFilterButton;

// The filter layout pinned over the orders list: the orders filter bar with
// its per-key chips and date range panel, the saved filters (kept in the
// preference "orders_saved_filters"), and the courier entries over the listed
// orders. It shows the filters it is given and reports every change.
class OrdersFilterLayout final : public QWidget {
public:
    struct Hooks {
        QString storeId;
        std::function<void(OrderListFilters)> onFiltersChanged;
        std::function<void()> onRefresh;
        std::function<std::vector<Order>()> listedOrders;  // what the list shows
        std::function<OrderRefs()> heldOrders;            // what the holder loaded
    };

    OrdersFilterLayout(OrderListFilters filters, Hooks hooks, QWidget* parent);
    ~OrdersFilterLayout() override;

    void setFilters(const OrderListFilters& filters);
    [[nodiscard]] OrdersSmartFilterBar* bar() const { return m_bar; }
    [[nodiscard]] const std::vector<SavedFilter>& savedFilters() const { return m_saved; }

private:
    void change(OrderListFilters next);
    QWidget* buildChip(const QString& key, QWidget* parentWidget);
    QWidget* dateContent();
    [[nodiscard]] std::vector<FilterFieldConfig> builderFields() const;
    void readSavedFilters();
    void writeSavedFilters();

    Hooks m_hooks;
    OrderListFilters m_filters;
    std::vector<SavedFilter> m_saved;
    OrdersSmartFilterBar* m_bar = nullptr;
    QPointer<OrdersViewFilterButton> m_dateButton;
};

}  // namespace selvo::ui
