#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"

#include "selvo/core/http_client.h"
#include "selvo/core/list_response_read.h"
#include "selvo/core/parsed_json.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

namespace selvo::ui {

Q_LOGGING_CATEGORY(yalidineSendLog, "selvo.ui.yalidine")

namespace {

template <typename M>
QCoro::Task<std::vector<M>> listYalidineReference(DeliveryCallsRef calls, QString path, QueryPairs query,
                                                 std::optional<CancelToken> token)
{
    const HttpResponse response = co_await calls->client.get(std::move(path), std::move(query), std::move(token));
    ListResponse<M> list = withParsedJson(response.body, [](simdjson::dom::element root) {
        return readListResponse<M>(root, [](simdjson::dom::element item) { return M::fromJson(item); });
    });
    co_return std::move(list.data);
}

}  // namespace

QCoro::Task<std::vector<City>> listYalidineCities(DeliveryCallsRef calls, QString countryCode, QString stateCode,
                                                  std::optional<CancelToken> token)
{
    QueryPairs query{{QStringLiteral("countryCode"), countryCode}, {QStringLiteral("stateCode"), stateCode}};
    co_return co_await listYalidineReference<City>(std::move(calls), QStringLiteral("/cities"), std::move(query), std::move(token));
}

QCoro::Task<std::vector<State>> listYalidineStates(DeliveryCallsRef calls, QString countryCode, QString code,
                                                   std::optional<CancelToken> token)
{
    QueryPairs query{{QStringLiteral("countryCode"), countryCode}, {QStringLiteral("code"), code}};
    co_return co_await listYalidineReference<State>(std::move(calls), QStringLiteral("/states"), std::move(query), std::move(token));
}

QString yalidineCountryOf(const Order& order, const Store& store)
{
    if (order.shippingCountry)
        return QString::fromStdString(*order.shippingCountry).toUpper();
    if (store.configs && store.configs->selectedCountry)
        return QString::fromStdString(*store.configs->selectedCountry).toUpper();
    return QStringLiteral("DZ");
}

}  // namespace selvo::ui
