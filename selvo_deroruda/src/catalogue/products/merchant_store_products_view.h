#pragma once

#include "selvo/categories/category.h"
#include "selvo/core/stream.h"
#include "selvo/products/product.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/catalogue/products/product_list_filters.h"
#include "selvo_deroruda/src/catalogue/products/products_calls.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"

#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace selvo::ui {

class ClockTimer;
class ProductsFilterHeader;
struct ProductBulkHost;
class ProductsFilterRow;
class ProductRowsView;
class RefreshFailedLine;
class ReraviriStoresBloc;
class SelvoAnimatedLogo;

// The products list of one store (/stores/<storeId>/products): pages of 20
// with the filters in force and the search text, the painted table, the row
// menu, and — opened with the extra {"mode": "select"} — a product picker
// whose row tap hands the product back. Its requests, those of its menus,
// bulk actions and copy dialog go through `calls`.
class MerchantStoreProductsView final : public QWidget {
    Q_OBJECT
public:
    MerchantStoreProductsView(QString storeId, std::any extra, ProductsCallsRef calls, QWidget* parent = nullptr);
    ~MerchantStoreProductsView() override;

    // Puts new filters in force and reloads the first page (the filter bar's entry).
    void updateFilters(ProductListFilters filters);
    void loadMore();
    // Loads page 1 again; the rows enter afresh.
    QCoro::Task<> refresh();
    // Replaces the selection (ids in the order they were chosen).
    void setSelection(std::vector<std::string> ids);
    // The selected products, in selection order: the loaded copy, else the one
    // kept from when it was listed.
    [[nodiscard]] std::vector<Product> selectedProducts() const;
    // What the bulk actions act on.
    [[nodiscard]] ProductBulkHost bulkHost();
    // A product the server deleted: out of the list and the selection.
    void removeProduct(const std::string& id);

    [[nodiscard]] const ProductListFilters& filters() const { return m_filters; }
    [[nodiscard]] const std::optional<std::vector<Product>>& products() const { return m_products; }
    [[nodiscard]] std::optional<std::vector<Product>> filteredProducts() const;
    [[nodiscard]] std::optional<std::string> searchQuery() const;
    [[nodiscard]] const std::set<std::string>& selectedIds() const { return m_selected; }
    [[nodiscard]] const std::optional<std::vector<Category>>& categories() const { return m_categories; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] ProductRowsView* rows() const { return m_rows; }
    [[nodiscard]] ProductsFilterRow* filterRow() const { return m_filterRow; }
    [[nodiscard]] ProductsFilterHeader* filterHeader() const { return m_header; }
    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    [[nodiscard]] const ProductsCallsRef& calls() const { return m_calls; }

signals:
    // A row tapped in picker mode, just before the page is left.
    void productPicked(const selvo::Product& product);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void render();
    void renderTexts();
    void layoutFloating();
    QCoro::Task<> loadWithCurrentFilters(std::optional<std::int64_t> page = std::nullopt, bool append = false);
    QCoro::Task<> loadCategories();
    void restartSearchDebounce();
    void onRowTap(const Product& product);
    void toggleSelected(const Product& product);
    [[nodiscard]] const Product* loadedProduct(const std::string& id) const;
    [[nodiscard]] std::optional<Store> currentStore() const;
    [[nodiscard]] QString locationPath() const;
    // A change of the loaded products; true when it changed them.
    using ProductsChange = std::function<bool(std::vector<Product>&)>;
    void takeChange(const ProductsChange& change);
    // Change notices of the store's products (the hub, another window, a page
    // pushed over the list): a deleted one leaves, any other is read again.
    void takeNotices(const std::vector<ChangeNotice>& notices);
    QCoro::Task<> readProduct(std::string id);
    [[nodiscard]] int barHeight() const;

    QString m_storeId;
    bool m_selectMode = false;
    ProductsCallsRef m_calls;
    StreamSubscription m_followCreated;
    StreamSubscription m_followFound;
    bool m_built = false;
    ProductListFilters m_filters;
    std::optional<products_list::PageEnvelope> m_lastResponse;
    std::optional<std::vector<Product>> m_products;
    std::optional<std::vector<Category>> m_categories;
    std::set<std::string> m_selected;
    std::vector<std::string> m_selectionOrder;  // the same ids, in the order they were chosen
    // The selected products as the list last showed them: a filter or a search
    // that no longer lists one keeps it selected, and the bulk actions act on it.
    std::map<std::string, Product> m_selectedCopies;
    bool m_isLoading = false;
    RequestScope m_loads;
    RequestScope m_categoryLoads;
    ScopedRequest m_listLoad;  // the list's first page and the pages after it
    std::vector<ProductsChange> m_heardDuringLoad;  // laid again over the page on its way
    std::unique_ptr<ClockTimer> m_searchDebounce;
    QPointer<ReraviriStoresBloc> m_stores;
    std::uint64_t m_noticesTaken = 0;
    std::map<std::string, std::uint64_t> m_latestNotice;  // by id: a read answered after a later notice is dropped

    QStackedLayout* m_stack = nullptr;
    SelvoAnimatedLogo* m_storesLoading = nullptr;
    QWidget* m_page = nullptr;
    QLineEdit* m_search = nullptr;
    ProductsFilterHeader* m_header = nullptr;
    ProductsFilterRow* m_filterRow = nullptr;
    QPushButton* m_add = nullptr;
    ProductRowsView* m_rows = nullptr;
    QWidget* m_bar = nullptr;
    RefreshFailedLine* m_refreshFailed = nullptr;  // a failed read again, over the rows it left as they were
    ChangeFollow m_categoryChanges;  // last: their handlers read the members above
    ChangeFollow m_productChanges;
};

// The route's screen builder body.
[[nodiscard]] QWidget* createMerchantStoreProductsView(const QString& storeId, std::any extra, ProductsCallsRef calls,
                                                       QWidget* parent);

}  // namespace selvo::ui
