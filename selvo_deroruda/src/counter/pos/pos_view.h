#pragma once

#include "selvo/orders/order.h"
#include "selvo/products/product.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/counter/pos/pos_calls.h"
#include "selvo_deroruda/src/counter/pos/pos_state.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <set>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace selvo::ui {
class BusyButton;
class RefreshFailedLine;
class OrderItemsView;
class ReraviriStoresBloc;
}  // namespace selvo::ui

namespace selvo::ui::pos {

class CartBar;
class ProductGrid;
class RecentStrip;
class TicketPrinters;

struct PosOptions {
    PosCallsRef calls;                         // required: the catalogue's and the checkout's requests
    std::shared_ptr<TicketPrinters> printers;  // none: the machine's
    QString fontPath;                          // empty: the bundled ticket font
    QString storeId;                           // the route's store; empty: the first current one
};

// The file the ticket font is read from.
[[nodiscard]] QString ticketFontPath();

// The point of sale of one store: catalogue with search, chips and the recent
// strip, one entry field for codes, the cart and its checkout, then the
// ticket. It works on the holder's current store only while that is its store
// (a switch to another store reaches the holder a moment after the route), so
// no other store's catalogue is shown and no order lands in another store.
// Nothing of it is kept when it closes.
class POSView final : public QWidget {
    Q_OBJECT
public:
    POSView(ReraviriStoresBloc* stores, PosOptions options, QWidget* parent = nullptr);
    ~POSView() override;

    [[nodiscard]] const std::vector<Product>& products() const { return m_products; }
    [[nodiscard]] const std::vector<Product>& filteredProducts() const { return m_filtered; }
    [[nodiscard]] const std::vector<Product>& recentProducts() const { return m_recent; }
    [[nodiscard]] const PosCart& cart() const { return m_cart; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The catalogue load's failure as shown, if any.
    [[nodiscard]] std::optional<QString> error() const;
    [[nodiscard]] bool isProcessing() const { return m_processing; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] int gridColumns() const;
    [[nodiscard]] bool hasTicketFont() const { return !m_fontData.isEmpty(); }
    [[nodiscard]] QLineEdit* entryField() const { return m_entry; }
    [[nodiscard]] ProductGrid* grid() const { return m_grid; }
    [[nodiscard]] PosCustomer customer() const;

    void loadProducts();
    void searchBySku(const QString& code);
    // By value: the product handed in may stand in the recent strip's list,
    // which the render after the add replaces.
    void addToCart(Product product);
    void removeFromCart(const std::string& productId);
    void selectCategory(const QString& name);
    void clearCart();
    void askClearCart();
    void setSkipPrintDialog(bool skip);
    void showCartSheet();
    QCoro::Task<> createOrder();
    QCoro::Task<> printOrderTicket(Order order);
    // The order id of a checkout whose answer was lost, while it is not known whether it was made.
    [[nodiscard]] std::optional<std::string> lostSaleId() const
    {
        return m_lostSale ? std::optional<std::string>(m_lostSale->id) : std::nullopt;
    }

signals:
    // After every change of what the screen shows.
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildEntryBar();
    QWidget* buildCatalogue();
    QWidget* buildCartPanel();
    QWidget* buildCustomerInfo();
    QWidget* buildCheckoutSection();
    void loadRecentProducts();
    // The catalogue read again without the loading page (a product written elsewhere).
    void readProducts(bool quiet);
    void followProducts();
    // The cart lines the notices name, read again (a deletion marks its line at once).
    void followCartLines(const std::vector<ChangeNotice>& notices);
    // One cart line's product read by its id: the line follows it, or is marked
    // deleted when the store no longer has it.
    void readCartLine(const std::string& productId);
    void loadArabicFont();
    void filterProducts();
    void render();
    void renderChips();
    void renderCart();
    void retranslateCart();
    void retranslate();
    void placeCartBar();
    void scanBarcode();
    void notify(Wording text, int kind, std::optional<SnackBarAction> action = {});
    // A sale made: what it sold leaves the cart (what was added since stays), the
    // customer fields sent are emptied, then its ticket.
    QCoro::Task<> completeSale(Order order, Store store, std::vector<OrderItem> sold, PosCustomer who);
    [[nodiscard]] QString symbol() const;
    // The holder's current store while it is this screen's, else none.
    [[nodiscard]] const Store* store() const;

    QPointer<ReraviriStoresBloc> m_stores;
    PosOptions m_options;

    std::vector<Product> m_products;
    bool m_loading = false;
    bool m_refreshing = false;
    bool m_readAgain = false;
    QString m_readQuery;                  // the entry's text the catalogue shown was read with
    std::optional<QString> m_againQuery;  // Refresh pressed during a read: its text, read after it
    std::optional<Wording> m_error;
    std::vector<Product> m_filtered;
    QString m_selectedCategory;
    QString m_searchQuery;
    QByteArray m_fontData;
    bool m_skipPrintDialog = false;
    std::vector<Product> m_recent;
    std::map<std::string, std::uint64_t> m_recentAdds;  // product id -> when it was last added here
    std::uint64_t m_recentAddCount = 0;
    std::set<std::string> m_goneProducts;
    bool m_processing = false;
    PosCart m_cart;
    CheckoutId m_checkoutId;
    // A checkout whose answer was lost (no answer, the server's failure): before
    // another order is made of a cart changed since, the server is asked for it.
    struct LostSale {
        std::string id;
        std::vector<OrderItem> sold;
        PosCustomer customer;
    };
    std::optional<LostSale> m_lostSale;
    std::map<std::string, std::uint64_t> m_lineReads;  // product id -> the read of its line that counts
    std::uint64_t m_lineReadCount = 0;
    std::vector<std::string> m_shownDeleted;  // the lines the cart shows marked deleted
    bool m_narrow = false;
    bool m_customerOpen = false;

    QLineEdit* m_entry = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_clearEntry = nullptr;
    RecentStrip* m_recentStrip = nullptr;
    QScrollArea* m_chipScroll = nullptr;
    QWidget* m_chipRow = nullptr;
    QWidget* m_chipDivider = nullptr;
    QString m_chipsFor;
    QLabel* m_errorLabel = nullptr;               // a failed first load, over the empty page
    RefreshFailedLine* m_refreshFailed = nullptr;  // a failed read again, over the tiles it left as they were
    QStackedWidget* m_body = nullptr;
    ProductGrid* m_grid = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_catalogue = nullptr;
    QWidget* m_cartPanel = nullptr;
    QWidget* m_customerInfo = nullptr;
    QPushButton* m_customerHeader = nullptr;
    QWidget* m_customerFields = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_note = nullptr;
    QStackedWidget* m_lines = nullptr;
    OrderItemsView* m_items = nullptr;
    QLabel* m_cartEmptyText = nullptr;
    QPushButton* m_scanButton = nullptr;
    QCheckBox* m_skip = nullptr;
    QLabel* m_subtotal = nullptr;
    BusyButton* m_checkout = nullptr;
    QToolButton* m_clearCart = nullptr;
    CartBar* m_cartBar = nullptr;
    RequestScope m_recentLoading;
    ChangeFollow m_changes;  // last: its handler reads the members above
};

// The screen of /stores/:storeId/pos on the scope's stores holder.
[[nodiscard]] QWidget* createPosView(const QString& storeId, PosCallsRef calls, QWidget* parent);

}  // namespace selvo::ui::pos
