#pragma once

#include "selvo/core/model/model.h"

namespace simdjson::dom {
class element;
}

namespace selvo {

// Orders per value of one field (the shipping state) over a date range.
struct OrdersCountByField final {
    static constexpr std::string_view typeName = "OrdersCountByField";

    OrderedMap<std::int64_t> counts;
    std::string field;
    std::optional<DateTime> from;
    std::int64_t limit = 0;
    std::string storeId;
    std::optional<DateTime> to;
    std::int64_t total = 0;
    bool truncated = false;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("counts", &OrdersCountByField::counts, model::required);
        v("field", &OrdersCountByField::field, model::required);
        v("from", &OrdersCountByField::from);
        v("limit", &OrdersCountByField::limit, model::required);
        v("storeId", &OrdersCountByField::storeId, model::required);
        v("to", &OrdersCountByField::to);
        v("total", &OrdersCountByField::total, model::required);
        v("truncated", &OrdersCountByField::truncated, model::required);
    }

    [[nodiscard]] static OrdersCountByField fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersCountByField&) const = default;
};

// The daily orders timeline by status.
struct OrdersTimelineData final {
    static constexpr std::string_view typeName = "OrdersTimelineData";

    OrderedMap<OrderedMap<std::int64_t>> timeline;
    OrderedMap<std::int64_t> statusCounts;
    std::int64_t totalOrders = 0;
    std::string from;
    std::string to;
    std::string storeId;
    std::string groupBy;
    std::int64_t step = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("timeline", &OrdersTimelineData::timeline, model::required);
        v("statusCounts", &OrdersTimelineData::statusCounts, model::required);
        v("totalOrders", &OrdersTimelineData::totalOrders, model::required);
        v("from", &OrdersTimelineData::from, model::required);
        v("to", &OrdersTimelineData::to, model::required);
        v("storeId", &OrdersTimelineData::storeId, model::required);
        v("groupBy", &OrdersTimelineData::groupBy, model::required);
        v("step", &OrdersTimelineData::step, model::required);
    }

    [[nodiscard]] static OrdersTimelineData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrdersTimelineData&) const = default;
};

// Totals of the financial timeline; absent or null values read as 0.
struct FinancialTotals final {
    static constexpr std::string_view typeName = "FinancialTotals";

    double revenues = 0;
    double costs = 0;
    double profits = 0;
    std::int64_t orders = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("revenues", &FinancialTotals::revenues);
        v("costs", &FinancialTotals::costs);
        v("profits", &FinancialTotals::profits);
        v("orders", &FinancialTotals::orders);
    }

    [[nodiscard]] static FinancialTotals fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FinancialTotals&) const = default;
};

// Per-day amounts where a day with a null value reads as 0.
[[nodiscard]] OrderedMap<double> dailyAmountsFromJson(simdjson::dom::element value);
[[nodiscard]] OrderedMap<std::int64_t> dailyCountsFromJson(simdjson::dom::element value);

// The daily financial timeline: revenues, costs, profits and orders.
struct FinancialTimelineData final {
    static constexpr std::string_view typeName = "FinancialTimelineData";

    OrderedMap<double> revenues;
    OrderedMap<double> costs;
    OrderedMap<double> profits;
    OrderedMap<std::int64_t> orders;
    FinancialTotals totals;
    std::string from;
    std::string to;
    std::string storeId;
    std::int64_t step = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("revenues", &FinancialTimelineData::revenues, model::required, model::readWith<&dailyAmountsFromJson>);
        v("costs", &FinancialTimelineData::costs, model::required, model::readWith<&dailyAmountsFromJson>);
        v("profits", &FinancialTimelineData::profits, model::required, model::readWith<&dailyAmountsFromJson>);
        v("orders", &FinancialTimelineData::orders, model::required, model::readWith<&dailyCountsFromJson>);
        v("totals", &FinancialTimelineData::totals, model::required);
        v("from", &FinancialTimelineData::from, model::required);
        v("to", &FinancialTimelineData::to, model::required);
        v("storeId", &FinancialTimelineData::storeId, model::required);
        v("step", &FinancialTimelineData::step, model::required);
    }

    [[nodiscard]] static FinancialTimelineData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FinancialTimelineData&) const = default;
};

}  // namespace selvo
