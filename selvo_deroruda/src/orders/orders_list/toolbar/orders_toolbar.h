#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/orders/orders_list/order_menu_slots.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/quick_filters.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace selvo::ui {

class OrdersSmartFilterBar;

// The strip over the orders list: while nothing is selected the filter row
// (the filter bar with the per-key controls and saved filters, the search and
// the "More" menu), otherwise the selection toolbar. Below 500 px of its own
// width the search folds into an icon.
class OrdersToolbar final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        QString storeId;  // the route's
        std::function<void(OrderListFilters)> updateFilters;
        std::function<void(const QString&)> onSearchChanged;  // only narrows on the device
        std::function<void()> onSearchSubmitted;              // loads page 1 with the text
        std::function<void(OrderRefs)> onSelectionChanged;
        std::function<void()> clearSelection;
        std::function<void()> onRefresh;
        std::function<void()> syncOrders;      // forced
        std::function<void()> exportOrders;
        std::function<void(QMenu&)> fillBulkMenu;  // the selection's "More" menu, filled at each opening
        std::function<QCoro::Task<std::optional<Product>>(QWidget*)> pickProduct;  // empty: the route's store
        CourierFilterChoices couriers;  // the courier filter's choices
    };
    // What the screen shows now; handed over at every rebuild.
    struct View {
        OrderListFilters filters;
        OrderRefs selected;
        OrderRefs visible;
        bool syncing = false;
        const Store* store = nullptr;
    };

    OrdersToolbar(const OrderListFilters& filters, Hooks hooks, QWidget* parent);
    ~OrdersToolbar() override;

    void sync(const View& view);
    // Fills "Send to Delivery" and "Print Labels" at each press.
    void setBulkDeliveryMenus(BulkDeliveryMenus menus) { m_deliveryMenus = std::move(menus); }

    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] bool isCompactSearchOpen() const { return m_compactSearchOpen; }
    [[nodiscard]] bool showsSelection() const;
    [[nodiscard]] OrdersSmartFilterBar* bar() const { return m_bar; }
    [[nodiscard]] QLineEdit* searchField() const { return m_search; }
    [[nodiscard]] QToolButton* searchButton() const { return m_searchButton; }
    [[nodiscard]] QToolButton* searchCloseButton() const { return m_searchClose; }
    [[nodiscard]] QToolButton* moreButton() const { return m_more; }
    [[nodiscard]] QMenu* moreMenu() const { return m_moreMenu; }
    [[nodiscard]] QMenu* bulkMenu() const { return m_bulkMenu; }
    [[nodiscard]] QPushButton* printLabelsButton() const { return m_printLabels; }
    [[nodiscard]] QPushButton* sendToDeliveryButton() const { return m_sendToDelivery; }
    [[nodiscard]] QMenu* printLabelsMenu() const { return m_printLabelsMenu; }
    [[nodiscard]] QMenu* sendToDeliveryMenu() const { return m_sendToDeliveryMenu; }
    [[nodiscard]] QLabel* selectedLabel() const { return m_selectedLabel; }
    [[nodiscard]] const std::vector<SavedFilter>& savedFilters() const { return m_saved; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildFilterRow();
    QWidget* buildSelectionRow();
    void layoutRow();
    void retranslate();
    void fillBulkMenu();
    void openDeliveryMenu(QPushButton* button, QMenu* menu, bool openEmpty);
    void openCompactSearch();
    void closeCompactSearch();
    [[nodiscard]] QuickFilterEnv quickEnv(QWidget* context) const;
    [[nodiscard]] std::optional<Store> currentStoreCopy() const;

    Hooks m_hooks;
    View m_view;
    std::vector<SavedFilter> m_saved;
    bool m_compact = false;
    bool m_compactSearchOpen = false;

    QStackedLayout* m_faces = nullptr;
    QWidget* m_filterRow = nullptr;
    QWidget* m_selectionRow = nullptr;
    OrdersSmartFilterBar* m_bar = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_searchButton = nullptr;
    QToolButton* m_searchClose = nullptr;
    QToolButton* m_more = nullptr;
    QMenu* m_moreMenu = nullptr;
    QToolButton* m_cancelSelection = nullptr;
    QLabel* m_selectedLabel = nullptr;
    QPushButton* m_printLabels = nullptr;
    QPushButton* m_sendToDelivery = nullptr;
    QMenu* m_printLabelsMenu = nullptr;
    QMenu* m_sendToDeliveryMenu = nullptr;
    BulkDeliveryMenus m_deliveryMenus;
    QToolButton* m_bulkMore = nullptr;
    QMenu* m_bulkMenu = nullptr;
};

}  // namespace selvo::ui
