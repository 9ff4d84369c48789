#pragma once

#ifndef Q_MOC_RUN  // moc cannot read the standard concepts header
#include "selvo/analytics/analytics_records.h"
#endif
#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"

#include <QCoroTask>
#include <QWidget>

class QBoxLayout;
class QStackedWidget;

namespace selvo::ui {
class LoadingBox;
namespace charts {
class LineChart;
}
}  // namespace selvo::ui

namespace selvo::ui::analytics {

class StatusPieView;

// What the analytics cards are given; a change of store or filter refetches.
struct CardInput final {
    QString storeId;
    OrderAnalyticsFilter filter;
    bool operator==(const CardInput&) const = default;
};

// Whether a card fetches its answer itself (alone) or shows the one its screen
// fetched for it (the analytics screen: one request for the screen and card).
enum class CardSource { own, screen };

// The orders-by-status card: status tiles and pie for the filter (30 days
// when it has no dates); a tile opens the orders list with that status.
class AnalyticsSummaryPie final : public HeaderCard {
    Q_OBJECT
public:
    AnalyticsSummaryPie(CardInput input, AnalyticsCallsRef calls, WallClock now, QWidget* parent = nullptr,
                 CardSource source = CardSource::own);
    void setInput(CardInput input);
    // The screen's fetch for this card started, and ended (CardSource::screen).
    void showFetching();
    void showFetched(Fetched<OrdersTimelineData> fetched);
    [[nodiscard]] const std::optional<OrdersTimelineData>& answer() const { return m_answer; }
    [[nodiscard]] bool hasError() const { return m_error.has_value(); }
    [[nodiscard]] StatusPieView* pie() const { return m_pie; }
    QCoro::Task<> fetch();

private:
    void render();

    CardInput m_input;
    AnalyticsCallsRef m_calls;
    WallClock m_now;
    CardSource m_source;
    RequestScope m_fetching;
    std::optional<OrdersTimelineData> m_answer;
    std::optional<Wording> m_error;
    LoadingBox* m_box;
    QStackedWidget* m_stack;
    StatusPieView* m_pie;
};

// The financial card: four totals above the revenues, costs and profits per
// day (7 days when the filter has no dates).
class FinancialAnalyticsCard final : public HeaderCard {
    Q_OBJECT
public:
    FinancialAnalyticsCard(CardInput input, AnalyticsCallsRef calls, WallClock now, QWidget* parent = nullptr,
                 CardSource source = CardSource::own);
    void setInput(CardInput input);
    // The screen's fetch for this card started, and ended (CardSource::screen).
    void showFetching();
    void showFetched(Fetched<FinancialTimelineData> fetched);
    [[nodiscard]] const std::optional<FinancialTimelineData>& answer() const { return m_answer; }
    [[nodiscard]] bool hasError() const { return m_error.has_value(); }
    [[nodiscard]] charts::LineChart* chart() const { return m_chart; }
    [[nodiscard]] bool totalsInRow() const;
    QCoro::Task<> fetch();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void placeTotals();

    CardInput m_input;
    AnalyticsCallsRef m_calls;
    WallClock m_now;
    CardSource m_source;
    RequestScope m_fetching;
    std::optional<FinancialTimelineData> m_answer;
    std::optional<Wording> m_error;
    LoadingBox* m_box;
    QStackedWidget* m_stack;
    QBoxLayout* m_totals;
    std::array<QWidget*, 4> m_tiles{};
    QStackedWidget* m_chartArea;
    charts::LineChart* m_chart;
};

// The financial chart for an answer: x = the position of a day among the
// sorted revenue days, y = each series' amount (0 where it has none).
struct FinancialSeries final {
    std::vector<QString> days;
    std::array<std::vector<double>, 3> values;  // revenues, costs, profits
};
[[nodiscard]] FinancialSeries financialSeries(const FinancialTimelineData& data);

}  // namespace selvo::ui::analytics
