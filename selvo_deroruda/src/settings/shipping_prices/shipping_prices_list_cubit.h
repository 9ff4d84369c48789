#pragma once

#include "selvo/core/stream.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_calls.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_list_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

// The shipping prices of one store, loaded on request and kept current from the
// create, update, find and delete notices its calls follow. Each
// screen that lists prices owns one and closes it when it goes. Of two loads
// the latest wins; a notice heard while a load is on its way is laid again
// over its answer, which may have been read before the write.
class ShippingPricesListCubit final : public QObject {
    Q_OBJECT
public:
    ShippingPricesListCubit(QString storeId, ShippingPricesCallsRef calls, QObject* parent = nullptr);
    ~ShippingPricesListCubit() override;

    [[nodiscard]] const QString& storeId() const { return m_storeId; }
    // What the list and the screens over it send through.
    [[nodiscard]] const ShippingPricesCallsRef& calls() const { return m_calls; }
    [[nodiscard]] const ShippingPricesListState& state() const { return m_state; }
    [[nodiscard]] bool isClosed() const { return m_closed; }

    // Never fails; ends without emitting when the holder closed meanwhile.
    QCoro::Task<> load();
    // Cancels the four subscriptions in the order they were made; nothing is emitted afterwards.
    void close();

signals:
    void stateChanged();

private:
    using Patch = std::function<std::optional<ShippingPricePages>(const ShippingPricesListState&)>;
    void take(Patch patch);
    void emitState(ShippingPricesListState state);

    QString m_storeId;
    ShippingPricesCallsRef m_calls;
    ShippingPricesListState m_state;
    std::vector<StreamSubscription> m_subscriptions;
    bool m_closed = false;
    RequestScope m_loading;
    bool m_loadOnItsWay = false;
    std::vector<Patch> m_heard;  // while a load is on its way
};

}  // namespace selvo::ui
