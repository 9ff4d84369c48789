#include "selvo_deroruda/src/analytics/analytics/product_report_view.h"

#include "selvo/products/product_report.h"
#include "selvo/products/product_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/src/kit/algeria_map/render_algeria_map.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_rules.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_screens.h"
#include "selvo_deroruda/src/analytics/analytics/orders_map.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::analytics {

namespace {

// The texts of the report; the view makes its content again on a language switch.
using ReportTexts = i18n::TranslationsAppProductsProductReportAr;
const ReportTexts& reportTexts(const QWidget* view)
{
    return RootScope::translationsOf(view).app().products().productReport();
}

using ReportText = const QString& (ReportTexts::*)() const;
constexpr std::array<ReportText, 5> kTimelineLabels{&ReportTexts::rangeToday, &ReportTexts::rangeYesterday,
                                                    &ReportTexts::rangeWeek, &ReportTexts::rangeMonth, &ReportTexts::allTime};
constexpr std::array<ReportText, 5> kBadgeLabels{&ReportTexts::rangeToday, &ReportTexts::rangeYesterday, &ReportTexts::thisWeek,
                                                 &ReportTexts::thisMonth, &ReportTexts::allTime};

QString badgeLabel(const QString& range, const QWidget* view)
{
    return (reportTexts(view).*kBadgeLabels[std::size_t(reportRangeIndex(range))])();
}

QWidget* rangeBadge(const QString& range, QWidget* parent)
{
    const QColor primary = RootScope::themeOf(parent).colors.primary;
    auto* badge = new SelvoCard(SelvoCard::Options{.color = primary, .radius = 10, .side = QColor(Qt::transparent)}, parent);
    badge->contentLayout()->setContentsMargins(10, 3, 10, 3);
    auto* text = makeLabel(badgeLabel(range, parent), 12, 600, Qt::white, badge);
    text->setObjectName(QStringLiteral("rangeBadge"));
    badge->setChild(text);
    return badge;
}

QWidget* blockHeader(const char* glyph, const QString& title, QWidget* end, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GlyphView(icons::rounded(glyph), RootScope::themeOf(parent).colors.primary, 22, row));
    layout->addWidget(makeLabel(title, 16, 700, {}, row), 1);
    if (end) {
        end->setParent(row);
        layout->addWidget(end);
    }
    return row;
}

std::optional<std::int64_t> figureOf(const TimeFrameTotals& totals, const QString& range)
{
    switch (reportRangeIndex(range)) {
    case 0:
        return totals.today;
    case 1:
        return totals.yesterday;
    case 2:
        return totals.week;
    case 3:
        return totals.month;
    default:
        return std::nullopt;
    }
}

const WholeNumberMap* statesOf(const StateFrameTotals& states, const QString& range)
{
    switch (reportRangeIndex(range)) {
    case 0:
        return &states.today;
    case 1:
        return &states.yesterday;
    case 2:
        return &states.week;
    case 3:
        return &states.month;
    default:
        return nullptr;
    }
}

// A key figure: glyph and title over the value (no comparison: the report
// has no figures of an earlier period).
QWidget* statCard(const char* glyph, const QString& title, std::int64_t value, const QColor& color, bool money, QWidget* parent)
{
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 12}, parent);
    card->setObjectName(QStringLiteral("statCard"));
    auto* head = new QWidget(card);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new GlyphView(icons::rounded(glyph), color, 20, head));
    row->addWidget(makeLabel(title, 14, 600, {}, head), 1);
    card->contentLayout()->setContentsMargins(12, 12, 12, 12);
    card->contentLayout()->setSpacing(8);
    card->contentLayout()->addWidget(head);
    auto* figure = makeLabel(money ? formatDinars(double(value), RootScope::translationsOf(parent)) : formatCompact(double(value)),
                             18, 700, color, card);
    figure->setObjectName(QStringLiteral("statValue"));
    card->contentLayout()->addWidget(figure);
    return card;
}

// The summary block: four cards, one column below 500 px, two rows up to
// 960, one row above.
class SummaryStats final : public QWidget {
public:
    SummaryStats(const ProductReport& report, const QString& range, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("summaryStats"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        const ReportTexts& texts = reportTexts(parent);
        column->addWidget(blockHeader("insights", texts.keyFigures(), rangeBadge(range, this), this));
        const auto& t = report.totals;
        // The report carries no all-time figures: the range says so instead of adding up windows that overlap.
        if (!figureOf(t.views, range)) {
            auto* none = makeLabel(texts.noAllTime(), 14, 500, Qt::gray, this);
            none->setObjectName(QStringLiteral("noAllTime"));
            none->setAlignment(Qt::AlignCenter);
            column->addWidget(none);
            return;
        }
        m_cards = {statCard("visibility", texts.views(), *figureOf(t.views, range), QColor(0x21, 0x96, 0xF3), false, this),
                   statCard("shopping_cart", texts.orders(), *figureOf(t.sales, range), QColor(0x4C, 0xAF, 0x50), false, this),
                   statCard("payments", texts.revenue(), *figureOf(t.revenue, range), QColor(0xFF, 0xA0, 0x00), true, this),
                   statCard("savings", texts.profits(), *figureOf(t.profit, range), QColor(0x9C, 0x27, 0xB0), true, this)};
        m_grid = new QGridLayout;
        m_grid->setSpacing(8);
        column->addLayout(m_grid);
        arrange();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }

private:
    void arrange()
    {
        if (!m_grid)
            return;
        const int columns = width() < 500 ? 1 : width() < 960 ? 2 : 4;
        if (columns == m_columns)
            return;
        m_columns = columns;
        for (QWidget* card : m_cards)
            m_grid->removeWidget(card);
        for (int i = 0; i < 4; ++i)
            m_grid->addWidget(m_cards[std::size_t(i)], i / columns, i % columns);
    }

    std::array<QWidget*, 4> m_cards{};
    QGridLayout* m_grid = nullptr;
    int m_columns = 0;
};

QColor blend(const QColor& a, const QColor& b, double t)
{
    const auto mix = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}

// The wilaya block: the map tinted by count beside (from 500 px) or above the list.
class StateDistribution final : public QWidget {
public:
    StateDistribution(const ProductReport& report, const QString& range, QString tapped, QWidget* parent)
        : QWidget(parent), m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("stateDistribution"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        const ReportTexts& texts = reportTexts(parent);
        const WholeNumberMap* states = statesOf(report.totals.states, range);
        if (!states) {
            addEmpty(column, texts.noAllTime());
            return;
        }
        std::vector<WilayaCount> entries;
        for (const auto& [key, count] : *states)
            entries.push_back({QString::fromStdString(key), count});
        // The map looks a wilaya up by its two-digit ref: "9" and "09" count there.
        entries = rankedCounts(mergedByWilaya(entries, WilayaKeyForm::twoDigits));
        for (const auto& entry : entries)
            m_counts[entry.key] = entry.count;
        if (m_counts.empty()) {
            addEmpty(column, texts.noStateData(badgeLabel(range, parent)));
            return;
        }
        m_low = double(entries.back().count);
        m_high = double(entries.front().count);
        QWidget* badge = nullptr;
        if (!m_tapped.isEmpty()) {
            badge = rangeBadge(range, this);
            badge->findChild<QLabel*>()->setText(m_tapped);
        }
        column->addWidget(blockHeader("map", texts.salesByState(), badge, this));
        auto* card = new SelvoCard(SelvoCard::Options{.radius = 12}, this);
        auto* inner = new QWidget(card);
        m_layout = new QBoxLayout(QBoxLayout::TopToBottom, inner);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(16);
        m_map = new RenderAlgeriaMap(
            RenderAlgeriaMap::Options{
                .onStateSelected = [this](const AlgeriaStateModel& state) {
                    m_tapped = state.properties.nameAr ? QString::fromStdString(*state.properties.nameAr) : QString();
                    if (onTapped)
                        onTapped(m_tapped);
                },
                .stateStyleBuilder = [this](QWidget* context, const AlgeriaStateModel& state, bool hovered, bool selected) {
                    return style(context, state, hovered, selected);
                },
                .showLabels = false},
            inner);
        m_map->setFixedHeight(300);
        m_layout->addWidget(m_map, 2);
        m_entries = std::move(entries);
        card->contentLayout()->setContentsMargins(12, 12, 12, 12);
        card->setChild(inner);
        column->addWidget(card);
        arrange();
    }
    std::function<void(const QString&)> onTapped;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }

private:
    void addEmpty(QVBoxLayout* column, const QString& text)
    {
        auto* box = makeMessage("map", QColor(0xE0, 0xE0, 0xE0), text, Qt::gray, this);
        box->setObjectName(QStringLiteral("noStateData"));
        column->addWidget(box);
    }
    void arrange()
    {
        if (!m_layout)
            return;
        const bool wide = width() >= 500;
        if (m_list && wide == m_wide)
            return;
        m_wide = wide;
        m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        delete m_list;
        const std::size_t shown = std::min<std::size_t>(m_entries.size(), wide ? 10 : 5);
        m_list = new StateStatsSection(std::vector<WilayaCount>(m_entries.begin(), m_entries.begin() + std::ptrdiff_t(shown)),
                                       m_low, m_high, StateStatsSection::Form::report, {}, this);
        m_layout->addWidget(m_list, 1);
    }
    StateStyle style(QWidget* context, const AlgeriaStateModel& state, bool hovered, bool selected) const
    {
        const Theme& theme = RootScope::themeOf(context);
        const auto lookup = [&](const std::optional<std::string>& key) -> std::optional<std::int64_t> {
            const auto it = m_counts.find(key ? QString::fromStdString(*key) : QString());
            return it != m_counts.end() ? std::optional(it->second) : std::nullopt;
        };
        const auto& p = state.properties;
        const std::int64_t count = lookup(p.ref).value_or(lookup(p.nameEn).value_or(lookup(p.name).value_or(0)));
        const double t = m_high == m_low ? 0.5 : (double(count) - m_low) / (m_high - m_low);
        QColor pale = theme.colors.primary;
        pale.setAlphaF(0.1f);
        QColor fill = blend(pale, theme.colors.primary, t);
        if (selected) {
            fill = theme.colors.secondary;
        } else if (hovered) {
            fill.setAlphaF(0.8f);
        }
        QColor outline = theme.colors.outline;
        outline.setAlphaF(0.5f);
        StateStyle result{.fillColor = fill, .borderColor = outline, .borderWidth = selected ? 2.0 : hovered ? 1.5 : 1.0};
        if (selected)
            result.shadow = StateShadow{.color = QColor(0, 0, 0, 128), .offset = QPointF(2, 2), .blurRadius = 8};
        return result;
    }

    QString m_tapped;
    std::map<QString, std::int64_t> m_counts;
    std::vector<WilayaCount> m_entries;
    double m_low = 0;
    double m_high = 1;
    bool m_wide = false;
    QBoxLayout* m_layout = nullptr;
    RenderAlgeriaMap* m_map = nullptr;
    StateStatsSection* m_list = nullptr;
};

}  // namespace

struct ProductReportView::Held {
    std::optional<ProductReport> report;
    QString tapped;
};

ProductReportView::ProductReportView(QString storeId, QString productId, AnalyticsCallsRef calls, QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_productId(std::move(productId)), m_calls(std::move(calls)), m_held(std::make_unique<Held>())
{
    setObjectName(QStringLiteral("productReportView"));
}

ProductReportView::~ProductReportView() = default;

bool ProductReportView::hasReport() const
{
    return m_held->report.has_value();
}

void ProductReportView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    build();
}

void ProductReportView::build()
{
    if (m_built || !RootScope::of(this))
        return;
    m_built = true;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 8, 8);
    m_title = makeLabel(QString(), 20, 700, {}, bar);
    m_title->setObjectName(QStringLiteral("reportTitle"));
    barRow->addWidget(m_title, 1);
    auto* refresh = new QToolButton(bar);
    refresh->setObjectName(QStringLiteral("reportRefresh"));
    refresh->setAutoRaise(true);
    refresh->setIcon(glyphIcon(icons::rounded("refresh"), RootScope::themeOf(this).colors.onSurface, 22));
    refresh->setIconSize(QSize(22, 22));
    connect(refresh, &QToolButton::clicked, this, [this] { fetchReport(); });
    m_refresh = refresh;
    barRow->addWidget(refresh);
    outer->addWidget(bar);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(16, 8, 16, 16);
    m_body->setSpacing(16);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    fetchReport();
}

QCoro::Task<> ProductReportView::fetchReport()
{
    const ScopedRequest request = m_fetching.start();
    m_loading = true;
    m_error.reset();
    render();
    const QString productId = m_productId;
    const QString storeId = m_storeId;
    auto pending = fetchCurrent(request, m_calls->productReport(productId, storeId));
    auto fetched = co_await std::move(pending);
    if (!fetched)
        co_return;
    if (fetched->error) {
        m_failure = *fetched->error;
        m_error = RootScope::translationsOf(this).app().products().productReport().failedToLoad(m_failure.in(RootScope::translationsOf(this)));
    } else {
        m_held->report = std::move(*fetched->answer);
        m_held->tapped.clear();
    }
    m_loading = false;
    render();
}

void ProductReportView::selectRange(const QString& range)
{
    if (range == m_range)
        return;
    m_range = range;
    render();
}

void ProductReportView::startPlayback()
{
    if (m_timer)
        return;
    m_timer = RootScope::clockOf(this)->start(milliseconds(2000), true, this, [this] {
        const PlaybackStep step = nextPlaybackStep(m_range);
        selectRange(step.range);
        if (step.stop)
            stopPlayback();
    });
    render();
}

void ProductReportView::stopPlayback()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer.reset();
    render();
}

void ProductReportView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

void ProductReportView::render()
{
    if (!m_built)
        return;
    retireLayoutItems(m_body);
    QWidget* content = m_body->parentWidget();
    const bool showReport = !m_loading && !m_error && m_held->report;
    const auto& t = RootScope::translationsOf(this).app();
    if (m_error)
        m_error = t.products().productReport().failedToLoad(m_failure.in(RootScope::translationsOf(this)));
    m_title->setText(showReport ? t.products().productReport().reportOf(m_productId) : t.products().productReport().title());
    m_refresh->setVisible(showReport);
    if (m_loading) {
        auto* logo = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{}, content);
        logo->setObjectName(QStringLiteral("reportLoading"));
        logo->setFixedSize(48, 48);
        m_body->addStretch();
        m_body->addWidget(logo, 0, Qt::AlignCenter);
        m_body->addStretch();
        return;
    }
    if (m_error) {
        m_body->addStretch();
        m_body->addWidget(new GlyphView(icons::rounded("error"), QColor(0xF4, 0x43, 0x36), 48, content), 0, Qt::AlignHCenter);
        auto* message = makeLabel(*m_error, 14, 500, {}, content);
        message->setObjectName(QStringLiteral("reportError"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        m_body->addWidget(message);
        auto* retry = new QPushButton(glyphIcon(icons::rounded("refresh"), Qt::white, 18), t.general().retry(), content);
        retry->setObjectName(QStringLiteral("reportRetry"));
        retry->setProperty("variant", QStringLiteral("filled"));
        connect(retry, &QPushButton::clicked, this, [this] { fetchReport(); });
        m_body->addWidget(retry, 0, Qt::AlignHCenter);
        m_body->addStretch();
        return;
    }
    // The timeline bar.
    const Theme& theme = RootScope::themeOf(this);
    const int position = reportRangeIndex(m_range);
    auto* timeline = new SelvoCard(SelvoCard::Options{.radius = 14}, content);
    timeline->setObjectName(QStringLiteral("timelineController"));
    timeline->contentLayout()->setContentsMargins(16, 12, 16, 12);
    timeline->contentLayout()->setSpacing(10);
    timeline->contentLayout()->addWidget(
        blockHeader("timeline", t.products().productReport().ordersTimeline(), rangeBadge(m_range, timeline), timeline));
    auto* controls = new QWidget(timeline);
    auto* controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    auto* play = new QToolButton(controls);
    play->setObjectName(QStringLiteral("playButton"));
    play->setFixedSize(40, 40);
    play->setIcon(glyphIcon(icons::rounded(isPlaying() ? "pause" : "play_arrow"), Qt::white, 24));
    play->setIconSize(QSize(24, 24));
    play->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 20px; }").arg(theme.colors.primary.name()));
    connect(play, &QToolButton::clicked, this, [this] {
        if (isPlaying())
            stopPlayback();
        else
            startPlayback();
    });
    controlRow->addWidget(play);
    auto* sliderBox = new QVBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal, controls);
    slider->setObjectName(QStringLiteral("rangeSlider"));
    slider->setRange(0, 4);
    slider->setPageStep(1);
    slider->setValue(position);
    // A range chosen rebuilds the timeline with its slider: while dragged, the
    // range follows only once the handle is let go, or the drag would end on
    // the first step.
    slider->setTracking(false);
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        selectRange(QString::fromLatin1(kReportRanges[std::size_t(std::clamp(value, 0, 4))]));
    });
    sliderBox->addWidget(slider);
    auto* labels = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* label = makeLabel((t.products().productReport().*kTimelineLabels[std::size_t(i)])(), 12, i == position ? 700 : 400,
                                i == position ? theme.colors.primary : QColor(Qt::gray), controls);
        label->setAlignment(Qt::AlignCenter);
        labels->addWidget(label, 1);
    }
    sliderBox->addLayout(labels);
    controlRow->addLayout(sliderBox, 1);
    timeline->contentLayout()->addWidget(controls);
    auto* progress = new QProgressBar(timeline);
    progress->setObjectName(QStringLiteral("rangeProgress"));
    progress->setRange(0, 400);
    progress->setValue(position * 100);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    timeline->contentLayout()->addWidget(progress);
    m_body->addWidget(timeline);

    auto* summary = new SelvoCard(SelvoCard::Options{.radius = 14}, content);
    summary->contentLayout()->setContentsMargins(16, 12, 16, 16);
    summary->setChild(new SummaryStats(*m_held->report, m_range, summary));
    m_body->addWidget(summary);
    auto* states = new StateDistribution(*m_held->report, m_range, m_held->tapped, content);
    states->onTapped = [this](const QString& name) {
        m_held->tapped = name;
        render();
    };
    m_body->addWidget(states);
    m_body->addStretch();
}

QWidget* createProductReportView(const QString& storeId, const QString& productId, AnalyticsCallsRef calls, QWidget* parent)
{
    return new ProductReportView(storeId, productId, std::move(calls), parent);
}

}  // namespace selvo::ui::analytics
