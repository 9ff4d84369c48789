#include "selvo/shipping_prices/shipping_price_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

#include <nlohmann/json.hpp>

template class selvo::ModelRepository<selvo::ShippingPrice, selvo::ShippingPriceCreate, selvo::ShippingPriceUpdate>;

namespace selvo {

ShippingPriceRepository::ShippingPriceRepository(HttpClient& client)
    : ModelCreateMixin(client, QStringLiteral("shipping_prices"))
{
}

QCoro::Task<ShippingPrice> ShippingPriceRepository::find(QString id)
{
    HttpRequest request;
    request.path = itemPath(id);
    request.cancelToken = modelFindCancelToken();
    const HttpResponse response = co_await client().send(std::move(request));
    co_return modelFromBytes(response.body);
}

QCoro::Task<ListResponse<ShippingPrice>> ShippingPriceRepository::list(QString storeId, Json params)
{
    Json query = withParams(Json::object().with("store_id", Json(storeId.toStdString())), params);
    co_return co_await ModelListMixin::list(std::nullopt, std::nullopt, std::move(query));
}

}  // namespace selvo
