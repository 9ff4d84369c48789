#include "selvo_deroruda/src/analytics/analytics/analytics_cards.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_general.h"

#include "selvo/analytics/analytics.h"
#include "selvo_deroruda/src/analytics/analytics/orders_map.h"
#include "selvo_deroruda/src/analytics/analytics/status_pie.h"
#include "selvo_deroruda/src/kit/charts/line_chart.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

namespace selvo::ui::analytics {

namespace {

constexpr std::int64_t kMonthSeconds = 2'592'000;
constexpr std::int64_t kWeekSeconds = 604'800;
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kOrange(0xFF, 0x98, 0x00);
// The text a card's failure is told in, around the failure's own text.
using FailureText = QString (AnalyticsTexts::*)(const QString& error) const;
constexpr FailureText kOrdersFailure = &AnalyticsTexts::ordersLoadFailed;
constexpr FailureText kFinancialFailure = &AnalyticsTexts::financialLoadFailed;

// Ends a card's fetch: the spinner stops; a failure is kept and told in
// `failureText`, else the answer replaces the last one.
template <typename T>
void settleFetch(QWidget* card, LoadingBox* box, Fetched<T>& fetched, std::optional<T>& answer,
                 std::optional<Wording>& error, FailureText failureText)
{
    box->setLoading(false);
    error = fetched.error;
    if (error)
        showErrorSnackBar(card, [failureText, why = *error](const i18n::Translations& texts) {
            return (analyticsTexts(texts).*failureText)(why.in(texts));
        });
    else
        answer = std::move(fetched.answer);
}

// The start of a card's fetch, its own or its screen's: a fetch of its own still
// running is dropped; the spinner and `render`.
ScopedRequest beginFetch(RequestScope& scope, LoadingBox* box, std::optional<Wording>& error,
                         const std::function<void()>& render)
{
    ScopedRequest request = scope.start();
    error.reset();
    box->setLoading(true);
    render();
    return request;
}

// One fetch of a card: the latest request wins; the spinner and `render` first,
// then the answer (or the failure after `failurePrefix`) and `render` again.
// Nothing is touched once a newer fetch or the card's end overtook it.
template <typename T>
// outlives the call: the card and its members, until its end cancels the request
QCoro::Task<> fetchCardAnswer(QWidget* card, RequestScope& scope, LoadingBox* box, std::optional<T>& answer,
                              std::optional<Wording>& error, std::function<QCoro::Task<T>()> call,
                              FailureText failureText, std::function<void()> render)
{
    const ScopedRequest request = beginFetch(scope, box, error, render);
    auto pending = fetchCurrent(request, call());
    auto fetched = co_await std::move(pending);
    if (!fetched)
        co_return;
    settleFetch(card, box, *fetched, answer, error, failureText);
    render();
}

// One of the analytics reads over a card's store, range and filters.
template <typename T>
std::function<QCoro::Task<T>()> readOver(const AnalyticsRead<T>& read, const CardInput& input, const DateRange& range)
{
    return [read, storeId = input.storeId, range, filters = filtersOf(input.filter)] {
        return read(storeId, range.start, range.end, filters);
    };
}

// The page of a card's stack while it has no answer to draw: the error view
// after a failure, the placeholder before the first answer.
template <typename T>
std::optional<int> pageWithoutAnswer(const std::optional<Wording>& error, const std::optional<T>& answer)
{
    if (error)
        return 2;
    if (!answer)
        return 0;
    return std::nullopt;
}

// The error view of a card: icon, the load error and a retry button.
QWidget* cardError(std::function<void()> retry, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("cardError"));
    auto* column = new QVBoxLayout(box);
    column->addWidget(new GlyphView(icons::rounded("error"), QColor(0xEF, 0x9A, 0x9A), 48, box), 0, Qt::AlignHCenter);
    auto* text = makeLabel(QString(), 14, 500, QColor(0xC6, 0x28, 0x28), box);
    showWording(text, sectionText(analyticsOf, &AnalyticsTexts::dataLoadError), parent);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* button = new QPushButton(box);
    showWording(button, [](const i18n::Translations& t) { return t.app().general().retry(); }, parent);
    button->setObjectName(QStringLiteral("cardRetry"));
    button->setProperty("variant", QStringLiteral("text"));
    QObject::connect(button, &QPushButton::clicked, box, std::move(retry));
    column->addWidget(button, 0, Qt::AlignHCenter);
    return box;
}

// A totals tile: a tinted card with a glyph and label over the value.
QWidget* totalTile(const char* glyph, Wording label, const QColor& color, QWidget* parent)
{
    auto* tile = new SelvoCard(SelvoCard::Options{.color = QColor(color.red(), color.green(), color.blue(), 26),
                                                  .radius = 12,
                                                  .side = QColor(Qt::transparent)},
                               parent);
    tile->contentLayout()->setContentsMargins(12, 10, 12, 10);
    auto* head = new QWidget(tile);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new GlyphView(icons::rounded(glyph), color, 16, head));
    auto* caption = makeLabel(QString(), 12, 600, color, head);
    showWording(caption, std::move(label), parent);
    row->addWidget(caption, 1);
    tile->contentLayout()->addWidget(head);
    auto* value = makeLabel(QString(), 18, 700, color, tile);
    value->setObjectName(QStringLiteral("totalValue"));
    tile->contentLayout()->addWidget(value);
    return tile;
}

}  // namespace

// --- orders by status ------------------------------------------------------------

AnalyticsSummaryPie::AnalyticsSummaryPie(CardInput input, AnalyticsCallsRef calls, WallClock now, QWidget* parent,
                                         CardSource source)
    : HeaderCard("donut_large", sectionText(analyticsOf, &AnalyticsTexts::ordersByStatus), parent),
      m_input(std::move(input)),
      m_calls(std::move(calls)),
      m_now(std::move(now)),
      m_source(source)
{
    setObjectName(QStringLiteral("analyticsSummaryPie"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(content);
    m_stack->addWidget(new QWidget(m_stack));  // before the first answer: the header alone
    m_pie = new StatusPieView(
        [this](int status) {
            Navigation* navigation = Navigation::of(this);
            if (!navigation)
                return;
            QString path = navigation->location().section(QLatin1Char('?'), 0, 0);
            path.replace(QStringLiteral("/analytics"), QStringLiteral("/orders"));
            navigation->go(path + QStringLiteral("?status=") + QLatin1String(kStatusNames[std::size_t(status)]));
        },
        m_stack);
    m_stack->addWidget(m_pie);
    m_stack->addWidget(cardError([this] { fetch(); }, m_stack));
    column->addWidget(m_stack);
    m_box = new LoadingBox(content, false, this);
    body()->addWidget(m_box);
    render();
    onLanguageChange(this, [this] { render(); });
    if (m_source == CardSource::own)
        fetch();
}

void AnalyticsSummaryPie::setInput(CardInput input)
{
    if (input == m_input)
        return;
    m_input = std::move(input);
    if (m_source == CardSource::own)
        fetch();
}

void AnalyticsSummaryPie::showFetching()
{
    (void)beginFetch(m_fetching, m_box, m_error, [this] { render(); });
}

void AnalyticsSummaryPie::showFetched(Fetched<OrdersTimelineData> fetched)
{
    settleFetch(this, m_box, fetched, m_answer, m_error, kOrdersFailure);
    render();
}

QCoro::Task<> AnalyticsSummaryPie::fetch()
{
    const DateRange range = requestRange(m_input.filter, {}, {}, m_now(), kMonthSeconds);
    auto fetching = fetchCardAnswer(this, m_fetching, m_box, m_answer, m_error,
                                    readOver(m_calls->ordersTimeline, m_input, range), kOrdersFailure,
                                    [this] { render(); });
    co_await std::move(fetching);
}

void AnalyticsSummaryPie::render()
{
    if (const auto page = pageWithoutAnswer(m_error, m_answer)) {
        m_stack->setCurrentIndex(*page);
        return;
    }
    StatusCounts counts{};
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (const auto* count = m_answer->statusCounts.find(kStatusNames[i]))
            counts[i] = *count;
    m_pie->setCounts(counts, m_answer->totalOrders,
                     {.all = [](const i18n::Translations& t) { return t.app().general().all(); },
                      .noData = sectionText(analyticsOf, &AnalyticsTexts::noData)});
    m_stack->setCurrentIndex(1);
}

// --- financial ----------------------------------------------------------------------

FinancialSeries financialSeries(const FinancialTimelineData& data)
{
    FinancialSeries series;
    for (const auto& [day, amount] : data.revenues)
        series.days.push_back(QString::fromStdString(day));
    std::sort(series.days.begin(), series.days.end());
    const std::array<const OrderedMap<double>*, 3> maps{&data.revenues, &data.costs, &data.profits};
    for (std::size_t s = 0; s < 3; ++s)
        for (const QString& day : series.days) {
            const double* value = maps[s]->find(day.toStdString());
            series.values[s].push_back(value ? *value : 0.0);
        }
    return series;
}

FinancialAnalyticsCard::FinancialAnalyticsCard(CardInput input, AnalyticsCallsRef calls, WallClock now, QWidget* parent,
                                               CardSource source)
    : HeaderCard("account_balance_wallet", sectionText(analyticsOf, &AnalyticsTexts::financialAnalysis), parent),
      m_input(std::move(input)),
      m_calls(std::move(calls)),
      m_now(std::move(now)),
      m_source(source)
{
    setObjectName(QStringLiteral("financialAnalyticsCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(content);
    m_stack->addWidget(new QWidget(m_stack));
    auto* figures = new QWidget(m_stack);
    auto* figuresColumn = new QVBoxLayout(figures);
    figuresColumn->setContentsMargins(0, 0, 0, 0);
    figuresColumn->setSpacing(24);
    auto* totals = new QWidget(figures);
    // The tiles' row holds up no width: the card narrows with its page and stacks them.
    totals->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_totals = new QBoxLayout(QBoxLayout::TopToBottom, totals);
    m_totals->setContentsMargins(0, 0, 0, 0);
    m_totals->setSpacing(8);
    const std::array<std::tuple<const char*, Wording, QColor>, 4> tiles{{
        {"trending_up", sectionText(analyticsOf, &AnalyticsTexts::revenue), kGreen},
        {"payments", sectionText(analyticsOf, &AnalyticsTexts::costs), kRed},
        {"savings", sectionText(analyticsOf, &AnalyticsTexts::profits), kBlue},
        {"shopping_bag", sectionText(analyticsOf, &AnalyticsTexts::orders), kOrange},
    }};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& [glyph, label, color] = tiles[i];
        m_tiles[i] = totalTile(glyph, label, color, totals);
        m_tiles[i]->setObjectName(QStringLiteral("totalTile%1").arg(i));
        m_totals->addWidget(m_tiles[i], 1);
    }
    figuresColumn->addWidget(totals);
    m_chartArea = new QStackedWidget(figures);
    m_chartArea->setFixedHeight(300);
    m_chart = new charts::LineChart(m_chartArea);
    m_chart->setObjectName(QStringLiteral("financialChart"));
    auto* empty = makeMessage("bar_chart", Qt::gray, sectionText(analyticsOf, &AnalyticsTexts::noDataToShow), {}, m_chartArea);
    empty->setObjectName(QStringLiteral("financialNoData"));
    m_chartArea->addWidget(m_chart);
    m_chartArea->addWidget(empty);
    figuresColumn->addWidget(m_chartArea);
    m_stack->addWidget(figures);
    m_stack->addWidget(cardError([this] { fetch(); }, m_stack));
    column->addWidget(m_stack);
    m_box = new LoadingBox(content, false, this);
    body()->addWidget(m_box);
    render();
    onLanguageChange(this, [this] {
        render();
        placeTotals();
    });
    if (m_source == CardSource::own)
        fetch();
}

void FinancialAnalyticsCard::setInput(CardInput input)
{
    if (input == m_input)
        return;
    m_input = std::move(input);
    if (m_source == CardSource::own)
        fetch();
}

void FinancialAnalyticsCard::showFetching()
{
    (void)beginFetch(m_fetching, m_box, m_error, [this] { render(); });
}

void FinancialAnalyticsCard::showFetched(Fetched<FinancialTimelineData> fetched)
{
    settleFetch(this, m_box, fetched, m_answer, m_error, kFinancialFailure);
    render();
}

bool FinancialAnalyticsCard::totalsInRow() const
{
    return m_totals->direction() != QBoxLayout::TopToBottom;
}

void FinancialAnalyticsCard::resizeEvent(QResizeEvent* event)
{
    HeaderCard::resizeEvent(event);
    placeTotals();
}

// In a row from 500 px on, when the tiles' texts fit side by side there.
void FinancialAnalyticsCard::placeTotals()
{
    int needed = m_totals->spacing() * int(m_tiles.size() - 1);
    for (const QWidget* tile : m_tiles)
        needed += tile->minimumSizeHint().width();
    const QMargins margins = contentLayout()->contentsMargins();
    const bool row = width() >= 500 && contentsRect().width() - margins.left() - margins.right() >= needed;
    if (row != totalsInRow())
        m_totals->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

QCoro::Task<> FinancialAnalyticsCard::fetch()
{
    const DateRange range = requestRange(m_input.filter, {}, {}, m_now(), kWeekSeconds);
    auto fetching = fetchCardAnswer(this, m_fetching, m_box, m_answer, m_error,
                                    readOver(m_calls->financialTimeline, m_input, range), kFinancialFailure,
                                    [this] { render(); });
    co_await std::move(fetching);
}

void FinancialAnalyticsCard::render()
{
    if (const auto page = pageWithoutAnswer(m_error, m_answer)) {
        m_stack->setCurrentIndex(*page);
        return;
    }
    const auto& totals = m_answer->totals;
    const i18n::Translations& texts = RootScope::translationsOf(this);
    const std::array<QString, 4> values{formatDinars(totals.revenues, texts), formatDinars(totals.costs, texts),
                                        formatDinars(totals.profits, texts), formatCompact(double(totals.orders))};
    for (std::size_t i = 0; i < 4; ++i)
        m_tiles[i]->findChild<QLabel*>(QStringLiteral("totalValue"))->setText(values[i]);
    m_stack->setCurrentIndex(1);
    if (m_answer->revenues.size() == 0) {
        m_chartArea->setCurrentIndex(1);
        return;
    }
    const FinancialSeries series = financialSeries(*m_answer);
    static const std::array<std::pair<const QString& (AnalyticsTexts::*)() const, QColor>, 3> looks{
        {{&AnalyticsTexts::revenue, kGreen}, {&AnalyticsTexts::costs, kRed}, {&AnalyticsTexts::profits, kBlue}}};
    charts::LineChartData data;
    for (std::size_t s = 0; s < 3; ++s) {
        charts::LineSeries line{.color = looks[s].second, .width = s == 1 ? 2.0 : 3.0, .curved = true};
        for (std::size_t i = 0; i < series.days.size(); ++i)
            line.points.emplace_back(double(i), series.values[s][i]);
        if (s == 0) {
            QColor tint = kGreen;
            tint.setAlphaF(0.1f);
            line.below = std::pair{tint, tint};
        }
        data.series.push_back(std::move(line));
    }
    const std::vector<QString> days = series.days;
    data.leftLabel = [](double v) -> std::optional<QString> { return formatCompact(v); };
    data.bottomLabels = [days] { return [days](double v) { return financialDayLabel(int(std::lround(v)), days); }; };
    data.bottomInterval = 1;
    data.leftReserved = 60;
    data.bottomReserved = 40;
    // The tooltip reads the texts as it is painted (the chart is the card's).
    data.tooltip = [this, series](int s, int point) {
        const i18n::Translations& shown = RootScope::translationsOf(this);
        return charts::LineTooltipLine{shown.g().labelled((analyticsTexts(shown).*looks[std::size_t(s)].first)(),
                                                          formatDinars(series.values[std::size_t(s)][std::size_t(point)], shown))
                                           + QLatin1Char('\n') + series.days[std::size_t(point)],
                                       looks[std::size_t(s)].second};
    };
    m_chart->setData(std::move(data));
    m_chartArea->setCurrentIndex(0);
}

}  // namespace selvo::ui::analytics
