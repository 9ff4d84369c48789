#pragma once

// The server requests of the analytics screens, handed in by the route;
// `sdkAnalyticsCalls` sends them through the SDK.

#include "selvo/analytics/analytics.h"
#include "selvo/core/cancel_token.h"
#include "selvo/core/http_types.h"
#include "selvo/core/list_response.h"
#include "selvo/products/product.h"
#include "selvo/products/product_report.h"
#include "selvo/stores/store_summary.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace selvo::ui::analytics {

// One of the analytics reads over a store, a range and the filters.
template <typename T>
using AnalyticsRead = std::function<QCoro::Task<T>(QString storeId, DateTime from, DateTime to, AnalyticsFilters filters)>;

// Each request returns its task; the function object is not needed once it
// has returned.
struct AnalyticsCalls final {
    AnalyticsRead<OrdersCountByField> ordersCountByField;
    AnalyticsRead<OrdersTimelineData> ordersTimeline;
    AnalyticsRead<FinancialTimelineData> financialTimeline;
    std::function<QCoro::Task<StoreSummary>(QString storeId, std::optional<DateTime> from, std::optional<DateTime> to)>
        storeSummary;
    // The store's orders per day.
    std::function<QCoro::Task<std::vector<std::pair<DateTime, std::int64_t>>>(QString storeId)> storeChart;
    std::function<QCoro::Task<ProductReport>(QString productId, QString storeId)> productReport;
    // The store's first 100 products (the product filter's choices).
    std::function<QCoro::Task<ListResponse<Product>>(QString storeId)> listProducts;
    // A GET on the API (the leaderboard).
    std::function<QCoro::Task<HttpResponse>(QString path, QueryPairs query, CancelToken token)> get;
    // Those of the integrations cards the store overview shows.
    integrations::IntegrationsCallsRef integrations;
    integrations::CarrierCallsRef carriers;
};

using AnalyticsCallsRef = std::shared_ptr<const AnalyticsCalls>;

[[nodiscard]] AnalyticsCallsRef sdkAnalyticsCalls();

// The filters the reads send for an order filter.
[[nodiscard]] inline AnalyticsFilters filtersOf(const OrderAnalyticsFilter& f)
{
    return {.productId = f.productId, .status = f.status, .tags = f.tags, .confirmerId = f.confirmerId};
}

}  // namespace selvo::ui::analytics
