#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// A map whose values must be JSON integers as sent: 3.0 and 2.5 fail the read.
using WholeNumberMap = OrderedMap<std::int64_t>;

[[nodiscard]] WholeNumberMap wholeNumberMapFromJson(simdjson::dom::element value);
// An object of whole-number maps, one per state.
[[nodiscard]] OrderedMap<WholeNumberMap> stateMapsFromJson(simdjson::dom::element value);

// One time frame of a product report: per-key series and a per-state breakdown.
// DayMetrics, WeekMetrics and MonthMetrics share this form but are distinct models.
template <class Frame>
struct FrameMetrics final {
    static constexpr std::string_view typeName = Frame::typeName;

    WholeNumberMap sales;
    WholeNumberMap revenue;
    WholeNumberMap profit;
    WholeNumberMap views;
    OrderedMap<WholeNumberMap> states;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("sales", &FrameMetrics::sales, model::required, model::readWith<&wholeNumberMapFromJson>);
        v("revenue", &FrameMetrics::revenue, model::required, model::readWith<&wholeNumberMapFromJson>);
        v("profit", &FrameMetrics::profit, model::required, model::readWith<&wholeNumberMapFromJson>);
        v("views", &FrameMetrics::views, model::required, model::readWith<&wholeNumberMapFromJson>);
        v("states", &FrameMetrics::states, model::required, model::readWith<&stateMapsFromJson>);
    }

    [[nodiscard]] static FrameMetrics fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FrameMetrics&) const = default;
};

struct DayFrame {
    static constexpr std::string_view typeName = "DayMetrics";
};
struct WeekFrame {
    static constexpr std::string_view typeName = "WeekMetrics";
};
struct MonthFrame {
    static constexpr std::string_view typeName = "MonthMetrics";
};

using DayMetrics = FrameMetrics<DayFrame>;
using WeekMetrics = FrameMetrics<WeekFrame>;
using MonthMetrics = FrameMetrics<MonthFrame>;

extern template struct FrameMetrics<DayFrame>;
extern template struct FrameMetrics<WeekFrame>;
extern template struct FrameMetrics<MonthFrame>;

// One measure's total per time frame; any number, truncated toward zero.
struct TimeFrameTotals final {
    static constexpr std::string_view typeName = "TimeFrameTotals";

    std::int64_t today = 0;
    std::int64_t yesterday = 0;
    std::int64_t week = 0;
    std::int64_t month = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("today", &TimeFrameTotals::today, model::required);
        v("yesterday", &TimeFrameTotals::yesterday, model::required);
        v("week", &TimeFrameTotals::week, model::required);
        v("month", &TimeFrameTotals::month, model::required);
    }

    [[nodiscard]] static TimeFrameTotals fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TimeFrameTotals&) const = default;
};

// Per-state totals of each time frame, keyed by state.
struct StateFrameTotals final {
    static constexpr std::string_view typeName = "StateFrameTotals";

    WholeNumberMap today;
    WholeNumberMap yesterday;
    WholeNumberMap week;
    WholeNumberMap month;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("today", &StateFrameTotals::today, model::required, model::readWith<&wholeNumberMapFromJson>);
        v("yesterday", &StateFrameTotals::yesterday, model::required, model::readWith<&wholeNumberMapFromJson>);
        v("week", &StateFrameTotals::week, model::required, model::readWith<&wholeNumberMapFromJson>);
        v("month", &StateFrameTotals::month, model::required, model::readWith<&wholeNumberMapFromJson>);
    }

    [[nodiscard]] static StateFrameTotals fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StateFrameTotals&) const = default;
};

// The report's totals; note the order: views first.
struct Totals final {
    static constexpr std::string_view typeName = "Totals";

    TimeFrameTotals views;
    TimeFrameTotals sales;
    TimeFrameTotals revenue;
    TimeFrameTotals profit;
    StateFrameTotals states;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("views", &Totals::views, model::required);
        v("sales", &Totals::sales, model::required);
        v("revenue", &Totals::revenue, model::required);
        v("profit", &Totals::profit, model::required);
        v("states", &Totals::states, model::required);
    }

    [[nodiscard]] static Totals fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Totals&) const = default;
};

// The sales report of one product; read-only, every key required.
struct ProductReport final {
    static constexpr std::string_view typeName = "ProductReport";

    DayMetrics today;
    DayMetrics yesterday;
    WeekMetrics week;
    MonthMetrics month;
    Totals totals;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("today", &ProductReport::today, model::required);
        v("yesterday", &ProductReport::yesterday, model::required);
        v("week", &ProductReport::week, model::required);
        v("month", &ProductReport::month, model::required);
        v("totals", &ProductReport::totals, model::required);
    }

    [[nodiscard]] static ProductReport fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductReport&) const = default;
};

}  // namespace selvo
