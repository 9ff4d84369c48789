// The analytics screens' requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"

#include "selvo/core/http_client.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"

namespace selvo::ui::analytics {

AnalyticsCallsRef sdkAnalyticsCalls()
{
    auto calls = std::make_shared<AnalyticsCalls>();
    calls->ordersCountByField = [](QString storeId, DateTime from, DateTime to, AnalyticsFilters filters) {
        return sv.analytics.getStoreOrdersCountByField(std::move(storeId), from, to, std::move(filters));
    };
    calls->ordersTimeline = [](QString storeId, DateTime from, DateTime to, AnalyticsFilters filters) {
        return sv.analytics.getOrdersTimeline(std::move(storeId), from, to, std::move(filters));
    };
    calls->financialTimeline = [](QString storeId, DateTime from, DateTime to, AnalyticsFilters filters) {
        return sv.analytics.getFinancialTimeline(std::move(storeId), from, to, std::move(filters));
    };
    calls->storeSummary = [](QString storeId, std::optional<DateTime> from, std::optional<DateTime> to) {
        return sv.stores.summary(std::move(storeId), from, to);
    };
    calls->storeChart = [](QString storeId) { return sv.stores.chart(std::move(storeId)); };
    calls->productReport = [](QString productId, QString storeId) {
        return sv.products.report(std::move(productId), std::move(storeId));
    };
    calls->listProducts = [](QString storeId) { return sv.products.list(std::nullopt, 100, Json(), std::move(storeId)); };
    calls->get = [](QString path, QueryPairs query, CancelToken token) {
        return sv.client.get(std::move(path), std::move(query), std::move(token));
    };
    calls->integrations = integrations::sdkIntegrationsCalls();
    calls->carriers = integrations::sdkCarrierCalls();
    return calls;
}

}  // namespace selvo::ui::analytics
