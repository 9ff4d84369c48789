#pragma once

#include "selvo/orders/order.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/orders/order_form/order_form_calls.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>
#include <variant>

namespace selvo {
struct Store;
}

namespace selvo::ui {

// The order page's states: initial, loading, loaded(order), error(text form).
struct UpdateOrderInitial final {
    bool operator==(const UpdateOrderInitial&) const = default;
};
struct UpdateOrderLoading final {
    bool operator==(const UpdateOrderLoading&) const = default;
};
struct UpdateOrderLoaded final {
    Order order;
    bool operator==(const UpdateOrderLoaded&) const = default;
};
struct UpdateOrderError final {
    QString exception;  // the failure's text form
    bool operator==(const UpdateOrderError&) const = default;
};
using UpdateOrderState = std::variant<UpdateOrderInitial, UpdateOrderLoading, UpdateOrderLoaded, UpdateOrderError>;
// "UpdateOrderState.loading()" and so on.
[[nodiscard]] QString updateOrderStateText(const UpdateOrderState& state);

// Loads one order by id for the order page.
class UpdateOrderBloc final : public QObject {
    Q_OBJECT
public:
    explicit UpdateOrderBloc(OrderFormCallsRef calls, QObject* parent = nullptr);

    [[nodiscard]] const UpdateOrderState& state() const { return m_state; }
    // The load event; a later one decides when two overlap.
    QCoro::Task<> load(QString orderId);
    // The order read again (a teammate changed it, the hub was away): a loaded
    // order takes the fresh copy without the loading state and stays as it was
    // when the read fails; any other state loads.
    QCoro::Task<> refresh(QString orderId);

signals:
    void stateChanged();

private:
    void emitState(UpdateOrderState state);

    OrderFormCallsRef m_calls;
    UpdateOrderState m_state = UpdateOrderInitial{};
    RequestScope m_loads;
};

// "This order is under review by "<name>"…" when another member reviews it:
// the reviewer's name (the member's name, or the user id), none otherwise.
[[nodiscard]] std::optional<QString> reviewerToWarnAbout(const Order& order, const std::optional<std::string>& me,
                                                         const std::optional<Store>& store);

// The page of /stores/<id>/orders/create (no id) and /stores/<id>/orders/<orderId>;
// its requests and its form's go through `calls`.
[[nodiscard]] QWidget* createUpdateOrderPage(QString storeId, std::optional<QString> orderId, OrderFormCallsRef calls,
                                             QWidget* parent);

}  // namespace selvo::ui
