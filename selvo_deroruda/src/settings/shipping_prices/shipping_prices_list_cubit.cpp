#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_list_cubit.h"

#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <algorithm>
#include <utility>

namespace selvo::ui {

namespace {

bool listsPrice(const ShippingPricesListState& state, const std::string& id)
{
    const std::vector<ShippingPrice> prices = allPrices(state);
    return std::any_of(prices.begin(), prices.end(), [&id](const ShippingPrice& price) { return price.id == id; });
}

}  // namespace

ShippingPricesListCubit::ShippingPricesListCubit(QString storeId, ShippingPricesCallsRef calls, QObject* parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
{
    m_subscriptions.push_back(m_calls->followCreated([this](const ShippingPrice& created) {
        const std::string storeId = m_storeId.toStdString();
        const bool reload = patchCreated(m_state, storeId, created).load;
        take([storeId, created](const ShippingPricesListState& state) -> std::optional<ShippingPricePages> {
            if (listsPrice(state, created.id))
                return std::nullopt;
            return patchCreated(state, storeId, created).pages;
        });
        if (reload)
            load();
    }));
    // A save's answer comes on the find stream; what the save sent is never laid over the list.
    m_subscriptions.push_back(m_calls->followFound([this](const ShippingPrice& found) {
        take([found](const ShippingPricesListState& state) { return patchFound(state, found); });
    }));
    m_subscriptions.push_back(m_calls->followDeleted([this](const QString& id) {
        take([id](const ShippingPricesListState& state) -> std::optional<ShippingPricePages> {
            if (!listsPrice(state, id.toStdString()))
                return std::nullopt;
            return patchDeleted(state, id);
        });
    }));
}

ShippingPricesListCubit::~ShippingPricesListCubit()
{
    close();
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

void ShippingPricesListCubit::take(Patch patch)
{
    if (m_loadOnItsWay)
        m_heard.push_back(patch);
    if (auto pages = patch(m_state))
        emitState(ShippingPricesListLoadedState{std::move(*pages)});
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
    if (m_closed)
        co_return;
    const ScopedRequest request = m_loading.start();
    m_loadOnItsWay = true;
    m_heard.clear();  // the answer to this request has them
    const ShippingPricePages* held = pagesOf(m_state);
    const std::optional<ShippingPricePages> before = held ? std::optional(*held) : std::nullopt;
    emitState(ShippingPricesListLoadingState{before});
    try {
        auto task = m_calls->listPrices(m_storeId);
        ListResponse<ShippingPrice> page = co_await std::move(task);
        if (!request)
            co_return;
        m_loadOnItsWay = false;
        ShippingPricesListState next = ShippingPricesListLoadedState{{std::move(page)}};
        for (const Patch& patch : std::exchange(m_heard, {}))
            if (auto pages = patch(next))
                next = ShippingPricesListLoadedState{std::move(*pages)};
        emitState(std::move(next));
    } catch (...) {
        if (!request)
            co_return;
        m_loadOnItsWay = false;
        m_heard.clear();
        std::string logged = "unknown error";
        try {
            throw;
        } catch (const std::exception& error) {
            logged = error.what();
        } catch (...) {
        }
        emitState(ShippingPricesListErrorState{before, std::move(logged), failureWording(std::current_exception())});
    }
}

}  // namespace selvo::ui
