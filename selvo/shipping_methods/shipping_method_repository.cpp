#include "selvo/shipping_methods/shipping_method_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

#include <nlohmann/json.hpp>

template class selvo::ModelRepository<selvo::ShippingMethod, selvo::ShippingMethodCreate, selvo::ShippingMethodUpdate>;

namespace selvo {

ShippingMethodRepository::ShippingMethodRepository(HttpClient& client)
    : ModelCreateMixin(client, QStringLiteral("shipping_methods"))
{
}

QCoro::Task<ListResponse<ShippingMethod>> ShippingMethodRepository::list(QString storeId)
{
    Json params = Json::object().with("store_id", Json(storeId.toStdString()));
    co_return co_await ModelListMixin::list(std::nullopt, std::nullopt, std::move(params));
}

}  // namespace selvo
