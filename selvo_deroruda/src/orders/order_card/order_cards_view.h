#pragma once

// A painted list of order cards (one QListView row per order, no widget per
// row): the orders page shows its orders with it until the list screen lands,
// and tests reach the card through it.

#include "selvo_deroruda/src/orders/order_card/order_card_actions.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/order_card/order_standard_card.h"

#include <QListView>
#include <QPointer>

#include <memory>
#include <set>

namespace selvo {
struct Store;
}

namespace selvo::ui {

class CompetitionPulseDriver;
class ImageCache;
class OrderCardsModel;

// What the card reads of the current store and the signed-in user.
[[nodiscard]] OrderCardStore orderCardStoreFor(const Store& store, const std::string& signedInUserId);

class OrderCardsView final : public QListView {
    Q_OBJECT
public:
    struct Inputs {
        std::function<void(std::string orderId, OrderUpdate update)> onStatusChosen;
        std::function<void(const Order& order)> onTap;
        OrderCardHooks hooks;
        OrderTagCalls tagCalls;
    };

    explicit OrderCardsView(Inputs inputs, QWidget* parent = nullptr);
    ~OrderCardsView() override;

    void setOrders(std::vector<std::shared_ptr<const Order>> orders);
    void setStore(OrderCardStore store);
    [[nodiscard]] const std::set<std::string>& selectedIds() const { return m_selected; }
    [[nodiscard]] const std::shared_ptr<const Order>& orderAt(int row) const;
    [[nodiscard]] int count() const;
    // The card's rectangle in the viewport.
    [[nodiscard]] QRect cardRect(int row) const;
    [[nodiscard]] OrderCardContext context() const;
    // Made on first use, on the clock of the scope the view is in by then.
    [[nodiscard]] CompetitionPulseDriver* pulse() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshPulse();

    Inputs m_inputs;
    OrderCardsModel* m_model;
    OrderCardStore m_store;
    std::set<std::string> m_selected;
    mutable CompetitionPulseDriver* m_pulse = nullptr;
    QPointer<ImageCache> m_cache;
};

}  // namespace selvo::ui
