#include "selvo_deroruda/src/analytics/analytics/overview_chart.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"
#include "selvo_deroruda/src/kit/charts/line_chart.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/lor_report/lor_panel_parts.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDateTime>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace selvo::ui::analytics {

charts::LineChartData overviewLineData(const QWidget* context, const CountSeries& series)
{
    const Theme& theme = RootScope::themeOf(context);
    const QColor primary = theme.colors.primary;
    const auto faded = [](QColor c, double a) {
        c.setAlphaF(float(a));
        return c;
    };
    charts::LineSeries line{.color = primary, .width = 1, .curved = false};
    for (const auto& [moment, count] : series)
        line.points.emplace_back(double(moment.millisecondsSinceEpoch()), double(count));
    line.below = std::pair{faded(primary, 0.8), faded(primary, 0.0)};
    line.above = std::pair{faded(theme.colors.onPrimary, 0.0), faded(theme.colors.onPrimary, 0.2)};
    charts::LineChartData data;
    data.series = {line};
    data.leftLabel = [](double v) { return countAxisLabel(v); };
    data.bottomLabels = [] {
        auto memory = std::make_shared<DayLabelMemory>();
        return [memory](double v) { return memory->label(v); };
    };
    data.leftReserved = 22;
    data.bottomReserved = 22;
    data.verticalGrid = true;
    data.dashedGrid = true;
    data.leftLabelPixels = 15;
    data.leftLabelBold = true;
    data.bottomLabelPixels = 12;
    data.labelColor = theme.colors.onSurface;
    data.tooltipBackground = primary;
    data.inset = QMargins(12, 24, 18, 12);
    const QColor surface = theme.colors.surface;
    // The texts are read when the tooltip shows: a language switch since the chart was built rewords it.
    data.tooltip = [series, surface, context = QPointer<const QWidget>(context)](int, int point) {
        const auto& [moment, count] = series[std::size_t(point)];
        const QString when = lorUpdateTimeText(QString::fromStdString(moment.toIso8601()), QDateTime::currentDateTime(),
                                               RootScope::translationsOf(context.data()));
        return charts::LineTooltipLine{when + QStringLiteral(" : ") + QString::number(count), surface};
    };
    return data;
}

StoreOrdersCountLineChart::StoreOrdersCountLineChart(QString storeId, AnalyticsCallsRef calls, QWidget* parent)
    : SelvoCard(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("storeOrdersCountLineChart"));
    setMaximumHeight(250);
    setMinimumHeight(220);
    m_stack = new QStackedWidget(this);
    m_message = makeMessage("show_chart", QColor(0xF44336), sectionText(analyticsOf, &AnalyticsTexts::notEnoughData), {}, m_stack);
    m_message->setObjectName(QStringLiteral("notEnoughData"));
    m_chart = new charts::LineChart(m_stack);
    m_chart->setObjectName(QStringLiteral("ordersLine"));
    m_stack->addWidget(m_message);
    m_stack->addWidget(m_chart);
    setChild(m_stack);
    RootScope::clockOf(this)->singleShot(milliseconds(0), this, [this] { load(); });
}

bool StoreOrdersCountLineChart::showsNotEnoughData() const
{
    return m_stack->currentWidget() == m_message;
}

QCoro::Task<> StoreOrdersCountLineChart::load()
{
    if (m_storeId.isEmpty())
        co_return;
    const QString storeId = m_storeId;
    QPointer<StoreOrdersCountLineChart> guard(this);
    try {
        auto answer = co_await m_calls->storeChart(storeId);
        if (!guard)
            co_return;
        m_series = std::move(answer);
        render();
        m_answered = true;
    } catch (...) {
        if (guard) {
            m_answered = true;
            showErrorSnackBar(this, [](const i18n::Translations& t) { return t.app().general().error(); });
        }
    }
}

void StoreOrdersCountLineChart::render()
{
    if (m_series.size() < 2) {
        m_stack->setCurrentWidget(m_message);
        return;
    }
    m_chart->setData(overviewLineData(this, m_series));
    m_stack->setCurrentWidget(m_chart);
}

}  // namespace selvo::ui::analytics
