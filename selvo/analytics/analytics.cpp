#include "selvo/analytics/analytics.h"

#include "selvo/core/http_client.h"
#include "selvo/core/model/model_impl.h"
#include "selvo/core/parsed_json.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

namespace selvo {

namespace {

Q_LOGGING_CATEGORY(lcAnalytics, "selvo.sdk.analytics")

template <typename V, typename Convert>
OrderedMap<V> nullAsZeroMap(simdjson::dom::element value, const char* what, Convert&& convert)
{
    simdjson::dom::object members;
    if (value.get_object().get(members))
        throw JsonReadError(std::string(what) + ": expected an object");
    std::vector<typename OrderedMap<V>::Entry> entries;
    entries.reserve(members.size());
    for (simdjson::dom::key_value_pair member : members) {
        V amount{};
        if (!member.value.is_null()) {
            double number = 0;
            if (member.value.get_double().get(number))
                throw JsonReadError(std::string(what) + "." + std::string(member.key) + ": expected a number");
            amount = convert(number);
        }
        entries.emplace_back(std::string(member.key), amount);
    }
    return OrderedMap<V>(std::move(entries));
}

OrderedJson body(const QString& storeId, const DateTime& from, const DateTime& to)
{
    return {{"storeId", storeId.toStdString()}, {"from", from.toIso8601()}, {"to", to.toIso8601()}};
}

void addFilters(OrderedJson& out, const AnalyticsFilters& filters)
{
    const std::pair<const char*, const std::optional<QString>*> entries[] = {
        {"productId", &filters.productId},
        {"status", &filters.status},
        {"tags", &filters.tags},
        {"confirmerId", &filters.confirmerId},
    };
    for (const auto& [key, value] : entries)
        if (*value)
            out[key] = (*value)->toStdString();
}

template <typename Record>
QCoro::Task<Record> post(HttpClient& client, QString path, OrderedJson payload, const char* failure)  // outlives the call: a literal
{
    try {
        const HttpResponse response = co_await client.post(std::move(path), Json(std::move(payload)));
        co_return withParsedJson(response.body, [](simdjson::dom::element root) { return Record::fromJson(root); });
    } catch (const std::exception& error) {
        qCWarning(lcAnalytics).noquote() << QString::fromUtf8(failure) + QString::fromUtf8(error.what());
        throw;
    }
}

}  // namespace

OrderedMap<double> dailyAmountsFromJson(simdjson::dom::element value)
{
    return nullAsZeroMap<double>(value, "amounts", [](double d) { return d; });
}

OrderedMap<std::int64_t> dailyCountsFromJson(simdjson::dom::element value)
{
    return nullAsZeroMap<std::int64_t>(value, "orders", [](double d) { return static_cast<std::int64_t>(d); });
}

OrdersCountByField OrdersCountByField::fromJson(simdjson::dom::element e) { return model::readModel<OrdersCountByField>(e); }
Json OrdersCountByField::toJson() const { return Json(model::writeModel(*this)); }
std::string OrdersCountByField::toString() const { return model::textForm(*this); }
std::size_t OrdersCountByField::hash() const { return model::hashModel(*this); }

OrdersTimelineData OrdersTimelineData::fromJson(simdjson::dom::element e) { return model::readModel<OrdersTimelineData>(e); }
Json OrdersTimelineData::toJson() const { return Json(model::writeModel(*this)); }
std::string OrdersTimelineData::toString() const { return model::textForm(*this); }
std::size_t OrdersTimelineData::hash() const { return model::hashModel(*this); }

FinancialTotals FinancialTotals::fromJson(simdjson::dom::element e) { return model::readModel<FinancialTotals>(e); }
Json FinancialTotals::toJson() const { return Json(model::writeModel(*this)); }
std::string FinancialTotals::toString() const { return model::textForm(*this); }
std::size_t FinancialTotals::hash() const { return model::hashModel(*this); }

FinancialTimelineData FinancialTimelineData::fromJson(simdjson::dom::element e)
{
    return model::readModel<FinancialTimelineData>(e);
}
Json FinancialTimelineData::toJson() const { return Json(model::writeModel(*this)); }
std::string FinancialTimelineData::toString() const { return model::textForm(*this); }
std::size_t FinancialTimelineData::hash() const { return model::hashModel(*this); }

QCoro::Task<OrdersCountByField> Analytics::getStoreOrdersCountByField(QString storeId, DateTime from, DateTime to,
                                                                      AnalyticsFilters filters)
{
    OrderedJson ordered = {{"storeId", storeId.toStdString()}, {"field", "shipping_state"},
                           {"from", from.toIso8601()}, {"to", to.toIso8601()}, {"limit", 60}};
    addFilters(ordered, filters);
    return post<OrdersCountByField>(m_client, QStringLiteral("/actions/analytics/getOrdersCountByField"),
                                    std::move(ordered), "Error fetching store orders count by field: ");
}

QCoro::Task<OrdersTimelineData> Analytics::getOrdersTimeline(QString storeId, DateTime from, DateTime to,
                                                             AnalyticsFilters filters)
{
    OrderedJson payload = body(storeId, from, to);
    payload["step"] = 86400;
    payload["groupBy"] = "status";
    addFilters(payload, filters);
    return post<OrdersTimelineData>(m_client, QStringLiteral("/actions/analytics/getOrdersTimeline"),
                                    std::move(payload), "Error fetching orders timeline: ");
}

QCoro::Task<FinancialTimelineData> Analytics::getFinancialTimeline(QString storeId, DateTime from, DateTime to,
                                                                   AnalyticsFilters filters)
{
    OrderedJson payload = body(storeId, from, to);
    payload["step"] = 86400;
    addFilters(payload, filters);
    return post<FinancialTimelineData>(m_client, QStringLiteral("/actions/analytics/getFinancialTimeline"),
                                       std::move(payload), "Error fetching financial timeline: ");
}

}  // namespace selvo
