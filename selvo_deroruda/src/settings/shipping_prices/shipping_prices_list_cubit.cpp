#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_list_cubit.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"

namespace selvo::ui {

ShippingPricesListCubit::ShippingPricesListCubit(QString storeId, ShippingPricesCallsRef calls, QObject* parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
{
    m_subscriptions.push_back(m_calls->followCreated([this](const ShippingPrice& created) {
        CreatePatch patch = patchCreated(m_state, m_storeId.toStdString(), created);
        if (patch.load)
            load();
        else if (patch.pages)
            emitState(ShippingPricesListLoadedState{std::move(*patch.pages)});
    }));
    m_subscriptions.push_back(m_calls->followUpdated([this](const ModelUpdateEvent<ShippingPriceUpdate>& event) {
        if (auto pages = patchUpdated(m_state, event))
            emitState(ShippingPricesListLoadedState{std::move(*pages)});
    }));
    m_subscriptions.push_back(m_calls->followFound([this](const ShippingPrice& found) {
        if (auto pages = patchFound(m_state, found))
            emitState(ShippingPricesListLoadedState{std::move(*pages)});
    }));
    m_subscriptions.push_back(m_calls->followDeleted([this](const QString& id) {
        if (auto pages = patchDeleted(m_state, id))
            emitState(ShippingPricesListLoadedState{std::move(*pages)});
    }));
}

ShippingPricesListCubit::~ShippingPricesListCubit()
{
    close();
    *m_alive = false;
}

void ShippingPricesListCubit::close()
{
    if (m_closed)
        return;
    for (auto& subscription : m_subscriptions)
        subscription.cancel();
    m_subscriptions.clear();
    m_closed = true;
}

void ShippingPricesListCubit::emitState(ShippingPricesListState state)
{
    if (m_closed || state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

QCoro::Task<> ShippingPricesListCubit::load()
{
    const std::shared_ptr<bool> alive = m_alive;
    if (m_closed)
        co_return;
    const ShippingPricePages* held = pagesOf(m_state);
    const std::optional<ShippingPricePages> before = held ? std::optional(*held) : std::nullopt;
    emitState(ShippingPricesListLoadingState{before});
    try {
        auto task = m_calls->listPrices(m_storeId);
        ListResponse<ShippingPrice> page = co_await std::move(task);
        if (*alive)
            emitState(ShippingPricesListLoadedState{{std::move(page)}});
    } catch (...) {
        if (*alive)
            emitState(ShippingPricesListErrorState{before, shippingErrorText(std::current_exception(), RootScope::translationsOf(this)).toStdString()});
    }
}

}  // namespace selvo::ui
