#include "selvo_deroruda/src/settings/shipping/shipping_methods_state.h"

#include "selvo_deroruda/src/settings/shipping/list_pages.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <QUrl>

namespace selvo::ui {

const ShippingMethodPages* pagesOf(const ShippingMethodsListState& state)
{
    if (const auto* loaded = std::get_if<ShippingMethodsListLoadedState>(&state))
        return &loaded->pages;
    if (const auto* loading = std::get_if<ShippingMethodsListLoadingState>(&state))
        return loading->pages ? &*loading->pages : nullptr;
    if (const auto* error = std::get_if<ShippingMethodsListErrorState>(&state))
        return error->pages ? &*error->pages : nullptr;
    return nullptr;
}

std::vector<ShippingMethod> allMethods(const ShippingMethodsListState& state)
{
    const ShippingMethodPages* pages = pagesOf(state);
    return pages ? concatPages(*pages) : std::vector<ShippingMethod>{};
}

std::string toString(const ShippingMethodsListState& state)
{
    const std::string prefix = "ShippingMethodsListState.";
    if (std::holds_alternative<ShippingMethodsListInitialState>(state))
        return prefix + "initial(pages: null)";
    if (std::holds_alternative<ShippingMethodsListLoadingState>(state)) {
        const ShippingMethodPages* pages = pagesOf(state);
        return prefix + "loading(pages: " + (pages ? pagesText(*pages) : std::string("null")) + ")";
    }
    if (const auto* error = std::get_if<ShippingMethodsListErrorState>(&state))
        return prefix + "error(pages: " + (error->pages ? pagesText(*error->pages) : std::string("null"))
               + ", error: " + error->error + ")";
    return prefix + "loaded(pages: " + pagesText(*pagesOf(state)) + ")";
}

ShippingMethodsListCubit::ShippingMethodsListCubit(QString storeId, ShippingCallsRef calls, QObject* parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
{
}

ShippingMethodsListCubit::~ShippingMethodsListCubit() = default;

void ShippingMethodsListCubit::emitState(ShippingMethodsListState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

QCoro::Task<> ShippingMethodsListCubit::load()
{
    const ScopedRequest request = m_loading.start();
    const ShippingMethodPages* held = pagesOf(m_state);
    const std::optional<ShippingMethodPages> before = held ? std::optional(*held) : std::nullopt;
    emitState(ShippingMethodsListLoadingState{before});
    try {
        auto task = m_calls->listMethods(m_storeId);
        ListResponse<ShippingMethod> page = co_await std::move(task);
        if (request)
            emitState(ShippingMethodsListLoadedState{{std::move(page)}});
    } catch (const std::exception& error) {
        if (request)
            emitState(ShippingMethodsListErrorState{error.what(), failureWording(std::current_exception()), before});
    } catch (...) {
        if (request)
            emitState(ShippingMethodsListErrorState{"Unknown error", failureWording(std::current_exception()), before});
    }
}

QUrl deleteStoreMailto(const QString& address, const QString& subject, const QString& body)
{
    return store_settings::supportMailto(address, subject, body);
}

}  // namespace selvo::ui
