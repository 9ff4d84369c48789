#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One row of a lite orders report (one day in the analytics charts).
struct LiteOrdersReportRow final {
    static constexpr std::string_view typeName = "LiteOrdersReportRow";

    std::int64_t completed = 0;
    std::int64_t cancelled = 0;
    std::int64_t rest = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("completed", &LiteOrdersReportRow::completed);
        v("cancelled", &LiteOrdersReportRow::cancelled);
        v("rest", &LiteOrdersReportRow::rest);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LiteOrdersReportRow&) const = default;
};

// A short summary of recent orders of a store, product or landing page. Read
// leniently: any shape gives a report; numbers may come as numbers or text.
// Compares by value.
struct LiteOrdersReport final {
    static constexpr std::string_view typeName = "LiteOrdersReport";

    std::string lastSync;
    std::string lastItemDate;
    std::int64_t totalOrders = 0;
    List<LiteOrdersReportRow> data;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("lastSync", &LiteOrdersReport::lastSync);
        v("lastItemDate", &LiteOrdersReport::lastItemDate);
        v("totalOrders", &LiteOrdersReport::totalOrders);
        v("data", &LiteOrdersReport::data);
    }

    // Never fails on content: "lastSync"/"last_sync", "lastItemDate"/"last_item_date",
    // "totalOrders"/"total_orders", "data"/"rows"; a non-object gives the empty report.
    [[nodiscard]] static LiteOrdersReport fromJson(simdjson::dom::element element);
    // Finds the report in an answer of any shape: its "lor", or the "lor" of its "data".
    [[nodiscard]] static LiteOrdersReport fromApiResponse(simdjson::dom::element answer);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const LiteOrdersReport&) const = default;
    template <class F>
    [[nodiscard]] LiteOrdersReport copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
