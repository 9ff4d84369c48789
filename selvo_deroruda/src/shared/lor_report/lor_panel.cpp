#include "selvo_deroruda/src/shared/lor_report/lor_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shared/lor_report/lor_panel_parts.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

QCoro::Task<> showLorAnalyticsPanel(QWidget* context, QString title, std::optional<LiteOrdersReport> initialReport,
                                    LorPanelFetch fetch)
{
    auto* body = new LorAnalyticsPanelBody(std::move(title), std::move(initialReport), std::move(fetch));
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .width = 520});
    content->setObjectName(QStringLiteral("lorAnalyticsPanel"));
    auto done = showPanel<bool>(context, content, {.mode = PanelMode::automatic});
    co_await done;
}

LorAnalyticsPanelBody::LorAnalyticsPanelBody(QString title, std::optional<LiteOrdersReport> initialReport,
                                             LorPanelFetch fetch, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_report(std::move(initialReport)), m_fetch(std::move(fetch))
{
    setObjectName(QStringLiteral("lorAnalyticsPanelBody"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    inner->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_column = new QVBoxLayout;
    m_column->setSpacing(12);
    column->addLayout(m_column);
    column->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

LorAnalyticsPanelBody::Shown LorAnalyticsPanelBody::shown() const
{
    if (!m_report)
        return m_failed ? Shown::error : Shown::spinner;
    return lorHasAnyOrders(*m_report) ? Shown::report : Shown::noOrders;
}

void LorAnalyticsPanelBody::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    render();
    // The first reload runs once the first frame is up.
    QMetaObject::invokeMethod(this, &LorAnalyticsPanelBody::refresh, Qt::QueuedConnection);
}

void LorAnalyticsPanelBody::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_started)
        render();
    QWidget::changeEvent(event);
}

void LorAnalyticsPanelBody::refresh()
{
    if (m_loading)
        return;
    runRefresh();
}

QCoro::Task<> LorAnalyticsPanelBody::runRefresh()
{
    m_loading = true;
    m_failed = false;
    render();
    QPointer<LorAnalyticsPanelBody> guard(this);
    const LorPanelFetch fetch = m_fetch;
    std::optional<LiteOrdersReport> answer;
    try {
        answer = co_await fetch();
    } catch (...) {
        answer.reset();
    }
    if (!guard)
        co_return;
    m_loading = false;
    if (answer)
        m_report = std::move(*answer);
    m_failed = !answer;
    render();
}

void LorAnalyticsPanelBody::render()
{
    retireLayoutItems(m_column);
    QWidget* host = m_column->parentWidget();
    const auto& t = lorTranslations(this).productsView().lorPanel();
    const QString updated = m_report ? lorUpdateTimeText(QString::fromStdString(m_report->lastSync),
                                                         QDateTime::currentDateTimeUtc(), lorTranslations(this))
                                     : QStringLiteral("—");
    const QString subtitle = t.n8DaysUtc() + QStringLiteral(" · ") + lorTranslations(this).g().labelled(t.updated(), updated);
    if (!m_header) {
        // Made under the scope, in its theme; kept from then on.
        m_header = makeLorPanelHeader(m_title, [this] { refresh(); }, host);
        static_cast<QBoxLayout*>(host->layout())->insertWidget(0, m_header);
    }
    showLorPanelHeader(m_header, subtitle, m_loading);
    const Theme& theme = RootScope::themeOf(this);
    switch (shown()) {
    case Shown::spinner: {
        auto* spinner = new SelvoAnimatedLogo(host);
        spinner->setObjectName(QStringLiteral("lorPanelLoading"));
        m_column->addWidget(spinner, 0, Qt::AlignHCenter);
        break;
    }
    case Shown::error:
        m_column->addWidget(makeLorErrorCard([this] { refresh(); }, host));
        break;
    case Shown::noOrders: {
        auto* none = new QLabel(t.noOrdersInThisPeriod(), host);
        none->setObjectName(QStringLiteral("lorNoOrders"));
        none->setAlignment(Qt::AlignCenter);
        m_column->addWidget(none);
        break;
    }
    case Shown::report:
        m_column->addWidget(makeLorKpiCard(*m_report, host));
        m_column->addWidget(makeLorBarsCard(*m_report, host));
        break;
    }
    if (showsCachedLine()) {
        auto* cached = new QLabel(t.showingCachedDataRefreshFailed(), host);
        cached->setObjectName(QStringLiteral("lorCachedLine"));
        cached->setWordWrap(true);
        QPalette palette = cached->palette();
        palette.setColor(QPalette::WindowText, theme.colors.error);
        cached->setPalette(palette);
        m_column->addWidget(cached);
    }
}

}  // namespace selvo::ui
