#include "selvo/products/product_repository.h"

#include "selvo/core/parsed_json.h"
#include "selvo/core/repository/model_repository_impl.h"

#include <nlohmann/json.hpp>

template class selvo::ModelRepository<selvo::Product, selvo::ProductCreate, selvo::ProductUpdate>;

namespace selvo {

namespace {

QString productPath(const QString& storeId, const QString& productId, const char* tail)
{
    return QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/products/") + pathSegment(productId)
        + QLatin1String(tail);
}

}  // namespace

ProductRepository::ProductRepository(HttpClient& client) : ResourceRepository(client, QStringLiteral("products")) { }

QCoro::Task<ListResponse<Product>> ProductRepository::list(std::optional<int> page, std::optional<int> limit,
                                                           Json params, std::optional<QString> storeId)
{
    if (storeId)
        params = withParams(params.isObject() ? params : Json::object(),
                            Json::object().with("store_id", Json(storeId->toStdString())));
    co_return co_await ModelListMixin::list(page, limit, std::move(params));
}

QCoro::Task<ProductReport> ProductRepository::report(QString productId, QString storeId)
{
    QString path = productPath(storeId, productId, "/report");
    const HttpResponse response = co_await client().get(std::move(path));
    co_return withParsedJson(response.body, [](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError("ProductReport: expected an object");
        return ProductReport::fromJson(root);
    });
}

QCoro::Task<LiteOrdersReport> ProductRepository::liteOrdersReport(QString productId, QString storeId)
{
    QString path = productPath(storeId, productId, "/analytics/lor");
    const HttpResponse response = co_await client().get(std::move(path));
    co_return withParsedJson(response.body,
                             [](simdjson::dom::element root) { return LiteOrdersReport::fromApiResponse(root); });
}

}  // namespace selvo
