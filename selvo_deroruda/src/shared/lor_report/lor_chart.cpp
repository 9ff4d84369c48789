#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"

#include "selvo_deroruda/src/kit/charts/sparkline_painter.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/shared/lor_report/lor_panel.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/shared/lor_report/lor_panel_parts.h"

#include <QMouseEvent>
#include <QPainter>

namespace selvo::ui {

void paintLorChart(QPainter& painter, const QRectF& box, const LiteOrdersReport* report, const QColor& line,
                   bool unavailable)
{
    const auto values = lorDayValues(report);
    charts::paintSparkline(painter, box, values, line,
                           unavailable ? charts::SparklineLook::unavailable : charts::SparklineLook::values);
}

void openLorPanel(QWidget* context, const LorTarget& target, const LiteOrdersReport* initial, LorFetcher fetcher)
{
    LorFetcher fetch = fetcher ? std::move(fetcher) : sdkLorFetcher();
    std::optional<LiteOrdersReport> first;
    if (initial)
        first = *initial;
    showLorAnalyticsPanel(context, target.title, std::move(first),
                          [fetch, target]() -> QCoro::Task<LiteOrdersReport> { return fetch(target); });
}

LorChart::LorChart(LorTarget target, std::optional<LiteOrdersReport> lor, QWidget* parent, LorFetcher fetcher)
    : QWidget(parent), m_target(std::move(target)), m_lor(std::move(lor)), m_cache(new LorReportCache(this, std::move(fetcher)))
{
    setObjectName(QStringLiteral("lorChart"));
    setCursor(Qt::PointingHandCursor);
    tapOnKeys(this, [this] { emit tapped(); });
    connect(m_cache, &LorReportCache::changed, this, qOverload<>(&QWidget::update));
    connect(this, &LorChart::tapped, this, [this] { openLorPanel(this, m_target, shown().report, m_cache->fetcher()); });
}

LorShown LorChart::shown() const
{
    return m_cache->shown(m_target, m_lor ? &*m_lor : nullptr);
}

void LorChart::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered)
        painter.fillRect(rect(), withOpacity(theme.colors.onSurface, 0.06));
    const LorShown now = shown();
    paintLorChart(painter, QRectF(rect()), now.report, theme.colors.onSurface, now.unavailable);
}

void LorChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void LorChart::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void LorChart::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void LorChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) {
        if (RootScope::of(this))
            setAccessibleName(lorTranslations(this).productsView().lorPanel().open8DayOrderActivityChart());
    }
    QWidget::changeEvent(event);
}

LorChart* makeStoreLorChart(const QString& storeId, std::optional<LiteOrdersReport> lor, const QString& title,
                            QWidget* parent)
{
    return new LorChart({.kind = LorRecordKind::store, .storeId = storeId, .recordId = storeId, .title = title},
                        std::move(lor), parent);
}

LorChart* makeProductLorChart(const QString& storeId, const QString& productId, std::optional<LiteOrdersReport> lor,
                              const QString& title, QWidget* parent)
{
    return new LorChart({.kind = LorRecordKind::product, .storeId = storeId, .recordId = productId, .title = title},
                        std::move(lor), parent);
}

LorChart* makeLandingPageLorChart(const QString& storeId, const QString& landingPageId,
                                  std::optional<LiteOrdersReport> lor, const QString& title, QWidget* parent)
{
    return new LorChart(
        {.kind = LorRecordKind::landingPage, .storeId = storeId, .recordId = landingPageId, .title = title},
        std::move(lor), parent);
}

}  // namespace selvo::ui
