#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"

#include "selvo/core/http_client.h"
#include "selvo/core/list_response_read.h"
#include "selvo/core/parsed_json.h"
#include "selvo/orders/order.h"
#include "selvo/selvo.h"
#include "selvo/stores/store.h"

namespace selvo::ui {

Q_LOGGING_CATEGORY(yalidineSendLog, "selvo.ui.yalidine")

namespace {

template <typename M>
QCoro::Task<std::vector<M>> listYalidineReference(QString path, QueryPairs query, std::optional<CancelToken> token)
{
    const HttpResponse response = co_await sv.client.get(std::move(path), std::move(query), std::move(token));
    ListResponse<M> list = withParsedJson(response.body, [](simdjson::dom::element root) {
        return readListResponse<M>(root, [](simdjson::dom::element item) { return M::fromJson(item); });
    });
    co_return std::move(list.data);
}

}  // namespace

QCoro::Task<std::vector<City>> listYalidineCities(QString countryCode, QString stateCode, std::optional<CancelToken> token)
{
    QueryPairs query{{QStringLiteral("countryCode"), countryCode}, {QStringLiteral("stateCode"), stateCode}};
    co_return co_await listYalidineReference<City>(QStringLiteral("/cities"), std::move(query), std::move(token));
}

QCoro::Task<std::vector<State>> listYalidineStates(QString countryCode, QString code, std::optional<CancelToken> token)
{
    QueryPairs query{{QStringLiteral("countryCode"), countryCode}, {QStringLiteral("code"), code}};
    co_return co_await listYalidineReference<State>(QStringLiteral("/states"), std::move(query), std::move(token));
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
