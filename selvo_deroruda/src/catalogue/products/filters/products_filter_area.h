#pragma once

#include "selvo/products/product_enums.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_bar.h"

#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace selvo::ui {

class FilterIconButton;
class SelvoCard;

// The status tabs over the products table: back, "All" with the list's total,
// and one single-choice tab per status.
class ProductsFilterHeader final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> onBack;
        std::function<void()> onAll;
        std::function<void(ProductStatus)> onToggle;
    };
    explicit ProductsFilterHeader(Hooks hooks, QWidget* parent = nullptr);
    // Rebuilds the tabs for the current statuses and the last answer's total.
    void setState(const std::vector<ProductStatus>& statuses, std::optional<std::int64_t> total);
    // The tabs again in the current language.
    void retranslate();
    // The "All" tab's badge: the total as text, empty without one.
    [[nodiscard]] QString allBadge() const { return m_badge; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Hooks m_hooks;
    QHBoxLayout* m_row = nullptr;
    QList<QWidget*> m_tabs;
    QString m_badge;
    std::optional<std::pair<std::vector<ProductStatus>, std::optional<std::int64_t>>> m_shown;
};

// The row over the table: the bulk-actions bar while products are selected,
// otherwise the products filter bar with the search (a frosted box from 500
// wide, below that a button that opens a field filling the row).
class ProductsFilterRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 500;

    struct Hooks {
        ProductsFilterHost bar;
        std::function<void()> onSearchEdited;     // each keystroke
        std::function<void()> onSearchSubmitted;  // Enter, clear or close
        std::function<void()> onClearSelection;
        std::function<void()> onBulkDelete;
        std::function<void(ProductStatus)> onBulkStatus;
    };
    explicit ProductsFilterRow(Hooks hooks, QWidget* parent = nullptr);

    // The screen's rebuild: the selection size picks the bar.
    void refresh(int selectedCount);
    [[nodiscard]] QLineEdit* searchField() const { return m_search; }
    [[nodiscard]] ProductsSmartFilterBar* filterBar() const { return m_bar; }
    [[nodiscard]] bool isCompact() const { return width() < kWideFrom; }
    [[nodiscard]] bool isSearchExpanded() const { return m_searchExpanded; }
    void setSearchExpanded(bool expanded);
    void renderTexts();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ensureBar();
    void relayout();

    Hooks m_hooks;
    int m_selectedCount = 0;
    bool m_searchExpanded = false;
    QWidget* m_bulk = nullptr;
    QLabel* m_bulkCount = nullptr;
    FilterIconButton* m_bulkClose = nullptr;
    QPushButton* m_bulkDelete = nullptr;
    QPushButton* m_bulkStatus = nullptr;
    QMenu* m_bulkDeleteMenu = nullptr;
    QMenu* m_bulkStatusMenu = nullptr;
    QWidget* m_filters = nullptr;
    QHBoxLayout* m_filterLine = nullptr;
    ProductsSmartFilterBar* m_bar = nullptr;
    SelvoCard* m_searchCard = nullptr;
    QLineEdit* m_search = nullptr;
    FilterIconButton* m_searchButton = nullptr;
    FilterIconButton* m_searchClose = nullptr;
};

}  // namespace selvo::ui
