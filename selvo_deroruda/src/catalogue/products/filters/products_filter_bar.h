#pragma once

#include "selvo/categories/category.h"
#include "selvo_deroruda/src/catalogue/products/product_list_filters.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_presets.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace selvo::ui {

class SmartFilterBar;

// What the products filter bar reads from the screen and reports to it.
struct ProductsFilterHost final {
    std::function<const ProductListFilters&()> filters;
    std::function<void(ProductListFilters)> updateFilters;
    std::function<const std::optional<std::vector<Category>>&()> categories;
    std::function<int()> selectedCount;
    std::function<std::optional<int>()> shownCount;      // none before the first load
    std::function<void(bool selectAll)> onSelectAll;
    std::function<void()> onStateChanged;
    std::function<QDateTime()> now;                      // local, on the scope's clock
};

// The products configuration of the kit's SmartFilterBar: the keys date,
// category, status and type with fixed Arabic names, their submenus, the type
// trigger and the date control, and the saved filters (kept in the preference
// "products_saved_filters", ready-made ones added when missing).
class ProductsSmartFilterBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDateDropDownFrom = 500;

    ProductsSmartFilterBar(ProductsFilterHost host, QWidget* parent = nullptr);
    ~ProductsSmartFilterBar() override;

    // The screen's rebuild after its filters, selection or rows changed.
    void refresh();
    void loadSavedFilters();
    // Stores this list's change against `before` over the list stored now.
    void saveSavedFilters(const std::vector<SavedFilter>& before);

    [[nodiscard]] SmartFilterBar* bar() const { return m_bar; }
    [[nodiscard]] const std::vector<SavedFilter>& savedFilters() const { return m_saved; }

    [[nodiscard]] QList<QAction*> submenuItems(const QString& key, QWidget* context);
    void toggleSavedFilter(const SavedFilter& filter, bool activate);
    // The date range picked through the sheet or the drop-down: a range sets
    // both bounds, none clears them.
    void applyDateRange(const std::optional<DateTimeRange>& range);
    void openDateSheet(QWidget* context);

private:
    QWidget* buildFilterWidget(const QString& key, QWidget* parentWidget);
    QWidget* buildDateFilter(QWidget* parentWidget);
    QWidget* buildTypeFilter(QWidget* parentWidget);
    [[nodiscard]] static QMenu* keyMenu(const QString& key, QWidget* anchor);
    void fillMenu(const QString& key, QMenu* menu);
    // A menu made for one opening, for an anchor that is not a button.
    void popupMenu(const QString& key, QWidget* anchor);
    void update(ProductListFilters next);

    ProductsFilterHost m_host;
    std::vector<SavedFilter> m_saved;
    std::optional<SavedFilter> m_lastCreated;
    SmartFilterBar* m_bar = nullptr;
};

// The chip of an active filter: icon, label and a red delete button in a frosted card.
[[nodiscard]] QWidget* buildProductsActiveFilterChip(const Glyph& icon, const QString& label,
                                                     std::function<void()> onPressed, std::function<void()> onDelete,
                                                     QWidget* parent);

}  // namespace selvo::ui
