#include "selvo/product_landing_pages/product_landing_page_repository.h"

#include "selvo/core/parsed_json.h"
#include "selvo/core/repository/model_repository_impl.h"

#include <algorithm>

template class selvo::ModelRepository<selvo::ProductLandingPage, selvo::ProductLandingPageCreate,
    selvo::ProductLandingPageUpdate>;

namespace selvo {

ProductLandingPageRepository::ProductLandingPageRepository(HttpClient& client)
    : ResourceRepository(client, QStringLiteral("product_landing_pages"))
{
}

QCoro::Task<ListResponse<ProductLandingPage>> ProductLandingPageRepository::newestOfProduct(QString storeId,
                                                                                          QString productId)
{
    constexpr int kNewest = 50;
    auto listing = list(1, kNewest, Json::object({{"store_id", Json(storeId.toStdString())},
                                                  {"product_id", Json(productId.toStdString())},
                                                  {"orderBy", Json("createdAt")},
                                                  {"orderDirection", Json("desc")}}));
    ListResponse<ProductLandingPage> newest = co_await std::move(listing);
    // Newest first as asked, also where an answer comes in another order.
    std::stable_sort(newest.data.begin(), newest.data.end(),
                     [](const ProductLandingPage& a, const ProductLandingPage& b) { return a.createdAt > b.createdAt; });
    co_return newest;
}

QCoro::Task<LiteOrdersReport> ProductLandingPageRepository::liteOrdersReport(QString landingPageId, QString storeId)
{
    QString path = QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/product_landing_pages/")
        + pathSegment(landingPageId) + QStringLiteral("/analytics/lor");
    const HttpResponse response = co_await client().get(std::move(path));
    co_return withParsedJson(response.body,
                             [](simdjson::dom::element root) { return LiteOrdersReport::fromApiResponse(root); });
}

}  // namespace selvo
