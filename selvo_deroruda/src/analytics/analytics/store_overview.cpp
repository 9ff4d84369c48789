#include "selvo_deroruda/src/analytics/analytics/store_overview.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_summary.h"
#include "selvo_deroruda/src/integrations/widgets/pixel_integration_cards.h"

#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_date_filter.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_screens.h"
#include "selvo_deroruda/src/analytics/analytics/orders_map.h"
#include "selvo_deroruda/src/analytics/analytics/overview_chart.h"
#include "selvo_deroruda/src/analytics/analytics/status_pie.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::analytics {

namespace {

struct Tutorial {
    const char* label;
    const char* url;
};
// Watch pages of the set-up tutorials.
constexpr std::array<Tutorial, 3> kTutorials{{
    {"TikTok Pixel Setup", "https://www.youtube.com/watch?v=selvo-tiktok-pixel"},
    {"Pixel & CAPI Setup", "https://www.youtube.com/watch?v=selvo-pixel-capi"},
    {"Create Free Store", "https://www.youtube.com/watch?v=selvo-free-store"},
}};

StatusCounts countsOf(const StoreOrdersSummary& o)
{
    return {o.draft, o.pending, o.review, o.accepted, o.processing, o.completed, o.cancelled};
}

// A card owned by a feature that is not here yet: its name and a plain line.
QWidget* placeholderCard(const char* glyph, Wording title, Wording text, const char* name)
{
    auto* card = new HeaderCard(glyph, std::move(title));
    card->setObjectName(QString::fromLatin1(name));
    auto* line = makeLabel(QString(), 13, 400, Qt::gray, card);
    showWording(line, std::move(text));
    line->setObjectName(QStringLiteral("placeholderText"));
    line->setWordWrap(true);  // a narrow window's column holds it on two lines
    card->body()->addWidget(line);
    return card;
}

QWidget* sectionHeader(const char* glyph, Wording text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 0);
    layout->addWidget(new GlyphView(icons::rounded(glyph), Qt::gray, 20, row));
    QLabel* label = makeLabel(QString(), 15, 600, {}, row);
    showWording(label, std::move(text));
    layout->addWidget(label, 1);
    return row;
}

// One of the overview's quick links texts, read again on a language change.
Wording quickLinksText(const QString& (i18n::TranslationsAppDashboardSectionsOverviewQuickLinksAr::*text)() const)
{
    return sectionText([](const i18n::Translations& t) -> const auto& {
        return t.app().dashboard().sections().overview().quickLinks();
    }, text);
}

}  // namespace

StoreOverview::StoreOverview(QString storeId, AnalyticsCallsRef calls, WallClock now, QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls)), m_now(std::move(now))
{
    setObjectName(QStringLiteral("storeOverview"));
}

void StoreOverview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    build();
}

void StoreOverview::build()
{
    RootScope* scope = RootScope::of(this);
    if (m_built || !scope)
        return;
    m_built = true;
    m_stores = scope->holder<ReraviriStoresBloc>();
    m_auth = scope->holder<AuthBloc>();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    auto* waiting = new QWidget(m_stack);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addWidget(new CircularProgress(waiting), 0, Qt::AlignCenter);
    m_stack->addWidget(waiting);

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("overviewScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 100);
    column->setSpacing(16);
    column->addWidget(new AppDownloadBanner(content));

    auto* header = new QWidget(content);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    m_back = new QPushButton(header);
    m_back->setObjectName(QStringLiteral("overviewBack"));
    m_back->setProperty("variant", QStringLiteral("text"));
    m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(this).colors.onSurface, 22,
                              isRightToLeft()));
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (Navigation* navigation = Navigation::of(this); navigation && navigation->canPop())
            navigation->pop();
    });
    headerRow->addWidget(m_back);
    m_greeting = new QLabel(header);
    m_greeting->setObjectName(QStringLiteral("overviewGreeting"));
    m_greeting->setTextFormat(Qt::RichText);
    m_greeting->setWordWrap(true);
    headerRow->addWidget(m_greeting, 1);
    m_period = new QPushButton(header);
    m_period->setObjectName(QStringLiteral("periodButton"));
    m_period->setProperty("variant", QStringLiteral("tonal"));
    m_period->setIcon(glyphIcon(icons::rounded("calendar_month"), RootScope::themeOf(this).colors.onSecondaryContainer, 18));
    auto* periodMenu = new QMenu(this);
    periodMenu->setObjectName(QStringLiteral("periodMenu"));
    opensMenuUnder(m_period, periodMenu, [this, menu = periodMenu] {
        menu->clear();
        const auto& d = storesTexts(this).app().dateFilter();
        const std::array<std::pair<QString, OverviewPeriod>, 5> entries{{{d.today(), OverviewPeriod::today},
                                                                         {d.yesterday(), OverviewPeriod::yesterday},
                                                                         {d.thisWeek(), OverviewPeriod::lastWeek},
                                                                         {d.thisMonth(), OverviewPeriod::lastMonth},
                                                                         {d.custom(), OverviewPeriod::custom}}};
        for (const auto& [label, period] : entries)
            menu->addAction(label, this, [this, period = period] {
                if (period == OverviewPeriod::custom)
                    pickCustom();
                else
                    choosePeriod(period);
            });
    });
    headerRow->addWidget(m_period);
    column->addWidget(header);

    m_cardsHost = new QVBoxLayout;
    m_cardsHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_cardsHost);
    column->addStretch();
    m_scroll->setWidget(content);
    m_stack->addWidget(m_scroll);
    new ScrollGradientOverlay(m_scroll, 0.8);

    if (m_stores)
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
    if (m_auth)
        connect(m_auth, &AuthBloc::currentUserChanged, this, [this] { renderTexts(); });
    m_wide = width() >= 500;
    buildCards();
    renderTexts();
    render();
    RootScope::clockOf(this)->singleShot(milliseconds(0), this, [this] { load(); });
    m_changes.follow(ChangeFilter{.resource = QStringLiteral("orders"), .storeId = m_storeId},
                     [this](const std::vector<ChangeNotice>&) { load(); });
}

void StoreOverview::buildCards()
{
    if (m_cards) {
        m_cardsHost->removeWidget(m_cards);
        discard(m_cards);
    }
    using Links = i18n::TranslationsAppDashboardSectionsOverviewQuickLinksAr;
    m_cards = new QWidget;
    m_cards->setObjectName(m_wide ? QStringLiteral("overviewWide") : QStringLiteral("overviewNarrow"));

    // The summary card: the loading picture until a summary is held.
    auto* summaryCard = new SelvoCard;
    summaryCard->setObjectName(QStringLiteral("summaryCard"));
    summaryCard->contentLayout()->setContentsMargins(12, 12, 12, 12);
    m_summary = new QStackedWidget(summaryCard);
    auto* logo = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{}, nullptr);
    logo->setFixedSize(50, 50);
    auto* loader = new AnimatedArrowWidget(logo, m_summary);
    loader->setObjectName(QStringLiteral("summaryLoading"));
    loader->setFixedHeight(250);
    m_pie = new StatusPieView([this](int status) { goTo(QStringLiteral("/orders"), QLatin1String(kStatusNames[std::size_t(status)])); },
                              m_summary);
    m_summary->addWidget(loader);
    m_summary->addWidget(m_pie);
    summaryCard->setChild(m_summary);

    const std::optional<Store>& store = m_stores ? m_stores->state().store : std::nullopt;
    const QString storeId = store ? QString::fromStdString(store->id) : m_storeId;
    m_cardsStore = store ? std::optional(store->id) : std::nullopt;
    const auto chart = [&] { return new StoreOrdersCountLineChart(storeId, m_calls); };
    const auto ecotrack = [&]() -> QWidget* { return new integrations::EcotrackSummaryCard(m_calls->carriers); };
    const auto importTools = [&] {
        auto* card = static_cast<SelvoCard*>(placeholderCard(
            "download", [](const i18n::Translations& t) { return t.app().general().import().importProducts(); },
            [](const i18n::Translations& t) { return t.app().general().import().selectPlatformDescription(); },
            "importToolsCard"));
        SelvoCard::Options options = card->options();
        options.onTap = [this] { goTo(QStringLiteral("/tools/import")); };
        card->setOptions(options);
        card->setCursor(Qt::PointingHandCursor);
        return static_cast<QWidget*>(card);
    };
    const auto tutorials = [&] {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sectionHeader("smart_display", quickLinksText(&Links::quickLinks)));
        auto* card = new SelvoCard(box);
        card->setObjectName(QStringLiteral("tutorialsCard"));
        auto* chips = new QWidget(card);
        auto* flow = new FlowLayout(chips, 8, 8);
        for (const auto& tutorial : kTutorials) {
            auto* chip = new QPushButton(glyphIcon(icons::rounded("play_circle"), RootScope::themeOf(this).colors.primary, 16),
                                         QString::fromUtf8(tutorial.label), chips);
            chip->setProperty("variant", QStringLiteral("outlined"));
            chip->setStyleSheet(QStringLiteral("QPushButton { border-radius: 16px; font-size: 12px; padding: 4px 12px; }"));
            connect(chip, &QPushButton::clicked, this, [this, url = QString::fromLatin1(tutorial.url)] {
                if (RootScope* scope = RootScope::of(this))
                    openOutside(scope->holder<UrlLauncher>(), QUrl(url));
            });
            flow->addWidget(chip);
        }
        card->contentLayout()->setContentsMargins(12, 12, 12, 12);
        card->setChild(chips);
        layout->addWidget(card);
        return box;
    };
    const auto quickLinks = [&] {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sectionHeader("link", quickLinksText(&Links::quickLinks)));
        auto* card = new SelvoCard(box);
        card->setObjectName(QStringLiteral("quickLinksCard"));
        auto* list = new QWidget(card);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(4, 4, 4, 4);
        const std::array<std::tuple<const char*, Wording, QString, QString, const char*>, 4> entries{{
            {"add_box", quickLinksText(&Links::addProduct), QStringLiteral("/products/create"), QString(), "linkAddProduct"},
            {"remove_shopping_cart", quickLinksText(&Links::abandonedCarts), QStringLiteral("/orders"), QStringLiteral("draft"),
             "linkAbandonedCarts"},
            {"palette", quickLinksText(&Links::changeTheme), QStringLiteral("/settings"), QString(), "linkChangeTheme"},
            {"settings", quickLinksText(&Links::storeSettings), QStringLiteral("/settings"), QString(), "linkStoreSettings"},
        }};
        for (const auto& [glyph, label, suffix, status, name] : entries) {
            auto* row = new QPushButton(glyphIcon(icons::rounded(glyph), RootScope::themeOf(this).colors.primary, 20), QString(), list);
            showWording(row, label, this);
            row->setObjectName(QString::fromLatin1(name));
            row->setProperty("variant", QStringLiteral("text"));
            setStartAlignedSheet(row, QStringLiteral("padding: 10px;"));
            connect(row, &QPushButton::clicked, this, [this, suffix = suffix, status = status] { goTo(suffix, status); });
            rows->addWidget(row);
        }
        card->setChild(list);
        layout->addWidget(card);
        return box;
    };

    if (!m_wide) {
        auto* columnLayout = new QVBoxLayout(m_cards);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(16);
        columnLayout->addWidget(summaryCard);
        auto* mapCard = new SelvoCard;
        m_map = new OrdersDistributionMap({.storeId = storeId}, m_calls, m_now, mapCard);
        mapCard->contentLayout()->setContentsMargins(12, 12, 12, 12);
        mapCard->setChild(m_map);
        columnLayout->addWidget(mapCard);
        for (QWidget* card : {static_cast<QWidget*>(chart()), ecotrack(), importTools(), tutorials(), quickLinks()})
            columnLayout->addWidget(card);
    } else {
        auto* row = new QHBoxLayout(m_cards);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        auto* start = new QVBoxLayout;
        start->setSpacing(16);
        start->addWidget(summaryCard, 0, Qt::AlignTop);
        start->addWidget(ecotrack(), 0, Qt::AlignTop);
        start->addStretch();
        auto* end = new QVBoxLayout;
        end->setSpacing(16);
        m_map = nullptr;
        const bool algeria = store && store->configs && store->configs->selectedCountry == std::optional<std::string>("DZ");
        if (algeria) {
            auto* mapCard = new SelvoCard;
            m_map = new OrdersDistributionMap({.storeId = storeId, .periodStart = m_start, .periodEnd = m_end}, m_calls, m_now, mapCard);
            mapCard->contentLayout()->setContentsMargins(12, 12, 12, 12);
            mapCard->setChild(m_map);
            end->addWidget(mapCard);
        }
        end->addWidget(chart());
        if (store)
            end->addWidget(integrations::createTiktokPixelIntegrationCard(*store, m_calls->integrations, nullptr));
        for (QWidget* card : {importTools(), tutorials(), quickLinks()})
            end->addWidget(card);
        end->addStretch();
        row->addLayout(start, 1);
        row->addLayout(end, 1);
    }
    m_cardsHost->addWidget(m_cards);
}

void StoreOverview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_built || (width() >= 500) == m_wide)
        return;
    m_wide = width() >= 500;
    buildCards();
    render();
}

void StoreOverview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_built) {
        renderTexts();
        render();
    }
}

void StoreOverview::renderTexts()
{
    const auto& t = storesTexts(this);
    const std::optional<User>& user = m_auth ? m_auth->currentUser() : std::nullopt;
    const QString name = user && user->name ? QString::fromStdString(*user->name) : QString();
    m_greeting->setText(QStringLiteral("<span style='font-size:22px; font-weight:200'>%1</span>"
                                       "<span style='font-size:22px; font-weight:900'> %2 👋</span><br>"
                                       "<span style='font-size:12px; font-weight:300'>%3</span>")
                            .arg(t.app().dashboard().welcome().toHtmlEscaped(), name.toHtmlEscaped(),
                                 t.app().dashboard().sections().overview().overview().toHtmlEscaped()));
    m_period->setText(t.app().dateFilter().custom());
}

void StoreOverview::render()
{
    if (!m_stack)
        return;
    const ReraviriStoresState* state = m_stores ? &m_stores->state() : nullptr;
    m_stack->setCurrentIndex(state && state->store ? 1 : 0);
    // The cards depend on the current store (its id, its country): made again when it changes.
    const std::optional<std::string> current = state && state->store ? std::optional(state->store->id) : std::nullopt;
    if (current != m_cardsStore) {
        buildCards();
        m_stack->setCurrentIndex(current ? 1 : 0);
    }
    // The TikTok card follows the store's record (connected, active, pixels).
    if (state && state->store)
        if (auto* tiktok = findChild<integrations::ServiceIntegrationCard*>(QStringLiteral("tiktokPixelCard")))
            tiktok->setStore(*state->store);
    m_back->setVisible(width() < 500);
    if (m_waiting && m_stores && current && QString::fromStdString(*current) == m_storeId && !state->summary) {
        m_stores->add(reraviri_stores_event::SetSummary{*std::exchange(m_waiting, std::nullopt)});
    }
    if (!state || !state->summary) {
        m_summary->setCurrentIndex(0);
        return;
    }
    m_pie->setCounts(countsOf(state->summary->orders), state->summary->orders.total,
                     {.all = [](const i18n::Translations& t) { return t.app().general().all(); },
                      .noData = sectionText(analyticsOf, &AnalyticsTexts::noData)});
    m_summary->setCurrentIndex(1);
}

void StoreOverview::choosePeriod(OverviewPeriod period)
{
    const DateRange range = overviewPeriodRange(period, m_now());
    m_start = range.start;
    m_end = range.end;
    if (m_map && m_wide)
        m_map->setInput({.storeId = m_storeId, .periodStart = m_start, .periodEnd = m_end});
    load();
}

void StoreOverview::applyPickedDays(QDate first, QDate last)
{
    const DateRange range = pickedRange(first, last);
    m_start = range.start;
    m_end = range.end;
    if (m_map && m_wide)
        m_map->setInput({.storeId = m_storeId, .periodStart = m_start, .periodEnd = m_end});
    load();
}

QCoro::Task<> StoreOverview::pickCustom()
{
    const DateTime now = m_now();
    DateRangePickerContent::Options options;
    options.initialStartDate = now.addMicroseconds(-604'800LL * 1'000'000).toQDateTime();
    options.initialEndDate = now.toQDateTime();
    options.firstDay = QDate(2024, 1, 1);
    options.lastDay = now.toQDateTime().date();
    QPointer<StoreOverview> guard(this);
    const auto picked = co_await showDateRangePickerSheet(this, std::move(options));
    if (!guard || !picked || !picked->range)
        co_return;
    applyPickedDays(picked->range->start.date(), picked->range->end.date());
}

QCoro::Task<> StoreOverview::load()
{
    const ScopedRequest request = m_fetching.start();
    m_waiting.reset();
    const QString storeId = m_storeId;
    const std::optional<DateTime> from = m_start;
    const std::optional<DateTime> to = m_end;
    try {
        if (storeId.isEmpty())
            throw std::runtime_error("storeId is missing");
        auto summary = co_await m_calls->storeSummary(storeId, from, to);
        if (!request || !m_stores)
            co_return;
        // The holder holds the summary of its current store: until this one is
        // current (a switch on its way), the answer waits for render to hand it over.
        const auto& store = m_stores->state().store;
        if (!store || QString::fromStdString(store->id) != storeId) {
            m_waiting = std::move(summary);
            co_return;
        }
        m_stores->add(reraviri_stores_event::SetSummary{std::move(summary)});
    } catch (...) {
        if (request)
            showErrorSnackBar(this, [](const i18n::Translations& t) { return t.app().general().error(); });
    }
}

void StoreOverview::goTo(const QString& suffix, const QString& status)
{
    Navigation* navigation = Navigation::of(this);
    if (!navigation)
        return;
    QString path = navigation->location().section(QLatin1Char('?'), 0, 0);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QString target = path + suffix;
    if (!status.isEmpty())
        target += QStringLiteral("?status=") + status;
    navigation->go(target);
}

QWidget* createStoreOverview(const QString& storeId, AnalyticsCallsRef calls, QWidget* parent, WallClock now)
{
    return new StoreOverview(storeId, std::move(calls), std::move(now), parent);
}

}  // namespace selvo::ui::analytics
