#pragma once

#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QCoroTask>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>
#include <vector>

class QAction;

namespace selvo {
struct Store;
}

namespace selvo::ui {

class SmartFilterBar;
struct SavedFilterEntry;
struct FilterConfigProvider;

// Opens the products list to pick one product for the filter; completes with
// what the picker returned (a Product, or anything else for "nothing").
using ProductPicker = std::function<QCoro::Task<std::any>(QWidget* context, QString storeId)>;
// The default: pushes /stores/<id>/products with {"multiple": true, "mode":
// "select"} and completes when that page is left. Until the products list
// returns its choice, it completes with nothing.
[[nodiscard]] ProductPicker routeProductPicker();

// The labels and icons of the eleven keys in the language of `context`'s
// scope, made once per language and kept for the life of the process.
[[nodiscard]] const FilterConfigProvider& ordersFilterConfigProvider(const QObject* context);

// The orders configuration of the kit's SmartFilterBar: the eleven keys, their
// active test, their choice menus from the current store, the date sheet, the
// product picker and the saved-filter editor. It never changes the filters it
// is given: every choice hands a new value to onFiltersChanged.
class OrdersSmartFilterBar final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        OrderListFilters filters;
        std::function<void(OrderListFilters)> onFiltersChanged;
        std::function<QWidget*(const QString& key, QWidget* parent)> buildFilterChip;
        QStringList filterKeys;  // empty: the eleven
        std::vector<SavedFilter> savedFilters;
        std::function<void(std::vector<SavedFilter>)> onSavedFiltersChanged;
        OrderRefs selectedOrders;
        OrderRefs shownOrders;
        std::function<void(OrderRefs)> onSelectionChanged;
        std::function<void()> onRefresh;
        // The saved-filter editor's fields, in the language of the editor's context.
        std::function<std::vector<FilterFieldConfig>(QWidget* context)> builderFields;
        ProductPicker pickProduct;  // empty: routeProductPicker()
        CourierFilterChoices couriers;  // the courier filter's choices, in their order
    };

    explicit OrdersSmartFilterBar(Inputs inputs, QWidget* parent = nullptr);

    // The screen's rebuild with new values; the bar reads them on refresh.
    void setFilters(OrderListFilters filters);
    void setSavedFilters(std::vector<SavedFilter> filters);
    void setSelection(OrderRefs selected, OrderRefs shown);
    // The shown orders alone, for the select-all box's next press: the chips
    // (and any menu open on one) stay as they are.
    void setShownOrders(OrderRefs shown) { m_inputs.shownOrders = std::move(shown); }

    [[nodiscard]] const OrderListFilters& filters() const { return m_inputs.filters; }
    [[nodiscard]] SmartFilterBar* bar() const { return m_bar; }

    // The choice menu of a key for the current store (empty for date, product
    // and any unknown key, or without a current store).
    [[nodiscard]] QList<QAction*> choiceMenu(const QString& key, QWidget* context);
    QCoro::Task<> openProductPicker(QWidget* context);
    void openDateSheet(QWidget* context);

private:
    // The saved-filter editor, on `toEdit` or a new filter; its result once saved.
    QCoro::Task<std::optional<SavedFilterEntry>> editSavedFilter(QWidget* context,
                                                                 std::optional<SavedFilterEntry> toEdit);
    void choose(OrderListFilters next);
    [[nodiscard]] const Store* currentStore() const;

    Inputs m_inputs;
    SmartFilterBar* m_bar = nullptr;
    std::optional<SavedFilter> m_lastEdited;  // the editor's last result
};

}  // namespace selvo::ui
