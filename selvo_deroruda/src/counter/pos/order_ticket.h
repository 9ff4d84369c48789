#pragma once

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace selvo::ui::pos {

// The on-screen ticket of a created order: 300 wide, in the current text
// direction, translated labels, painted.
class OrderTicket final : public QWidget {
    Q_OBJECT
public:
    OrderTicket(Order order, Store store, QWidget* parent = nullptr);

    [[nodiscard]] const Order& order() const { return m_order; }
    [[nodiscard]] QSize sizeHint() const override;
    // The texts it shows, top to bottom (for tests).
    [[nodiscard]] QStringList texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double lay(QPainter* painter) const;

    Order m_order;
    Store m_store;
};

// The preview dialog "Preview": the scrollable ticket, "Close" and "Print"
// (which runs `print` and leaves the dialog open). Completes when closed.
QCoro::Task<> showTicketPreview(QWidget* context, const Order& order, const Store& store, std::function<void()> print);

}  // namespace selvo::ui::pos
