#pragma once

#include "selvo/analytics/analytics_records.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace selvo {

class HttpClient;

// The optional filters shared by the three analytics calls.
struct AnalyticsFilters final {
    std::optional<QString> productId;
    std::optional<QString> status;       // an order status wire string
    std::optional<QString> tags;         // one order tag name
    std::optional<QString> confirmerId;  // a member's user id
};

// Store analytics over a date range, from the server's analytics actions.
class Analytics final {
public:
    explicit Analytics(HttpClient& client) : m_client(client) {}

    QCoro::Task<OrdersCountByField> getStoreOrdersCountByField(QString storeId, DateTime from, DateTime to,
                                                               AnalyticsFilters filters = {});
    QCoro::Task<OrdersTimelineData> getOrdersTimeline(QString storeId, DateTime from, DateTime to,
                                                      AnalyticsFilters filters = {});
    QCoro::Task<FinancialTimelineData> getFinancialTimeline(QString storeId, DateTime from, DateTime to,
                                                            AnalyticsFilters filters = {});

private:
    HttpClient& m_client;
};

}  // namespace selvo
