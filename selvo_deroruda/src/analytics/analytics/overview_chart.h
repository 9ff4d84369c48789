#pragma once

#ifndef Q_MOC_RUN  // moc cannot read the standard concepts header
#include "selvo/core/model/date_time.h"
#endif
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include "selvo_deroruda/src/analytics/analytics/analytics_calls.h"

#include <QCoroTask>

#include <functional>
#include <vector>

class QStackedWidget;

namespace selvo::ui::charts {
class LineChart;
struct LineChartData;
}  // namespace selvo::ui::charts

namespace selvo::ui::analytics {

using CountSeries = std::vector<std::pair<DateTime, std::int64_t>>;

// The chart fed to the overview's line: one straight primary line over the
// points (x in epoch milliseconds), gradients below and above, left labels at
// multiples of 5, bottom day numbers once per day, relative-time tooltips.
[[nodiscard]] charts::LineChartData overviewLineData(const QWidget* context, const CountSeries& series);

// The overview's orders-per-day card: fetches the store's chart once after
// its first frame; fewer than two dates say there is not enough data.
class StoreOrdersCountLineChart final : public SelvoCard {
    Q_OBJECT
public:
    StoreOrdersCountLineChart(QString storeId, AnalyticsCallsRef calls, QWidget* parent = nullptr);
    [[nodiscard]] const CountSeries& series() const { return m_series; }
    [[nodiscard]] charts::LineChart* chart() const { return m_chart; }
    [[nodiscard]] bool showsNotEnoughData() const;
    // The chart's answer (or its failure) has come.
    [[nodiscard]] bool answered() const { return m_answered; }

private:
    QCoro::Task<> load();
    void render();

    QString m_storeId;
    AnalyticsCallsRef m_calls;
    CountSeries m_series;
    QStackedWidget* m_stack;
    QWidget* m_message;
    charts::LineChart* m_chart;
    bool m_answered = false;
};

}  // namespace selvo::ui::analytics
