#include "selvo_deroruda/src/analytics/analytics/analytics_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"

#include "selvo/analytics/analytics.h"
#include "selvo/orders/custom_order_tag.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_cards.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_dialogs.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_screens.h"
#include "selvo_deroruda/src/analytics/analytics/orders_map.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::analytics {

namespace {

using OrderStatusTexts = i18n::TranslationsAppOrdersStatusAr;
struct StatusChoice {
    const char* status;
    const QString& (OrderStatusTexts::*label)() const;
    QRgb color;
};
constexpr std::array<StatusChoice, 7> kStatusChoices{{
    {"draft", &OrderStatusTexts::draft, 0xFFFF9800},
    {"pending", &OrderStatusTexts::pending, 0xFF2196F3},
    {"review", &OrderStatusTexts::review, 0xFF9C27B0},
    {"accepted", &OrderStatusTexts::accepted, 0xFF4CAF50},
    {"processing", &OrderStatusTexts::processing, 0xFFFFC107},
    {"completed", &OrderStatusTexts::completed, 0xFF009688},
    {"cancelled", &OrderStatusTexts::cancelled, 0xFFF44336},
}};

QString statusLabel(const StatusChoice& choice, const i18n::Translations& texts)
{
    return (texts.app().orders().status().*choice.label)();
}

// What a chip shows: a period or a status in the texts' language, else what it was given (a name, dates).
QString chipLabel(const AppliedFilter& chip, const i18n::Translations& texts)
{
    if (const auto* preset = std::get_if<AnalyticsDateFilter>(&chip.value); preset && *preset != AnalyticsDateFilter::custom)
        return analyticsDateFilterLabel(*preset, texts);
    if (chip.type == FilterType::status)
        for (const auto& choice : kStatusChoices)
            if (const auto* status = std::get_if<QString>(&chip.value); status && *status == QLatin1String(choice.status))
                return statusLabel(choice, texts);
    return chip.label;
}

// The name of a filter kind's entry in the add menu.
const char* addFilterEntryName(FilterType type)
{
    switch (type) {
    case FilterType::dateRange:
        return "period";
    case FilterType::status:
        return "status";
    case FilterType::product:
        return "product";
    case FilterType::tag:
        return "label";
    case FilterType::confirmer:
        return "confirmer";
    }
    return "";
}

const char* kindGlyph(FilterType type)
{
    switch (type) {
    case FilterType::dateRange:
        return "date_range";
    case FilterType::status:
        return "flag";
    case FilterType::product:
        return "inventory_2";
    case FilterType::tag:
        return "label";
    case FilterType::confirmer:
        return "person";
    }
    return "filter_alt";
}

// A chip: kind glyph, label, an optional delete mark; border and tint in its colour.
class FilterChipView final : public QWidget {
public:
    FilterChipView(const AppliedFilter& chip, bool deletable, std::function<void()> onDelete, QWidget* parent)
        : QWidget(parent), m_color(chip.color)
    {
        setObjectName(QStringLiteral("chip_") + chip.key);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, deletable ? 4 : 10, 4);
        row->setSpacing(6);
        row->addWidget(new GlyphView(icons::rounded(kindGlyph(chip.type)), chip.color, 16, this));
        auto* label = makeLabel(chipLabel(chip, RootScope::translationsOf(parent)), 12, 500, {}, this);
        label->setObjectName(QStringLiteral("chipLabel"));
        row->addWidget(label);
        if (deletable) {
            auto* remove = new QToolButton(this);
            remove->setObjectName(QStringLiteral("chipDelete"));
            remove->setAutoRaise(true);
            remove->setIcon(glyphIcon(icons::rounded("close"), chip.color, 14));
            remove->setFixedSize(20, 20);
            connect(remove, &QToolButton::clicked, this, std::move(onDelete));
            row->addWidget(remove);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_color;
        tint.setAlphaF(0.1f);
        p.setPen(QPen(m_color, 1));
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QColor m_color;
};

// One outlined tile of the orders summary: glyph and label above the value.
QWidget* summaryTile(const char* glyph, Wording label, const QString& value, const QColor& color, const char* name)
{
    auto* tile = new SelvoCard;
    tile->setObjectName(QString::fromLatin1(name));
    tile->contentLayout()->setContentsMargins(12, 10, 12, 12);
    auto* head = new QWidget(tile);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new GlyphView(icons::rounded(glyph), color, 18, head));
    auto* caption = makeLabel(QString(), 12, 700, {}, head);
    showWording(caption, std::move(label), head);
    row->addWidget(caption, 1);
    tile->contentLayout()->addWidget(head);
    auto* figure = makeLabel(value, 22, 700, color, tile);
    figure->setObjectName(QStringLiteral("summaryValue"));
    tile->contentLayout()->addWidget(figure);
    return tile;
}

// The holder's current store while it is the screen's (`storeId`, none for
// whichever is current); none while another is still current.
std::optional<Store> screenStore(const ReraviriStoresBloc* stores, const QString& storeId)
{
    const std::optional<Store> store = stores ? stores->state().store : std::nullopt;
    if (store && !storeId.isEmpty() && store->id != storeId.toStdString())
        return std::nullopt;
    return store;
}

}  // namespace

struct AnalyticsView::Held {
    std::optional<FinancialTimelineData> financial;
    std::optional<OrdersTimelineData> orders;
};

AnalyticsView::AnalyticsView(QString storeId, AnalyticsCallsRef calls, WallClock now, QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls)), m_now(std::move(now)), m_held(std::make_unique<Held>())
{
    setObjectName(QStringLiteral("analyticsView"));
}

AnalyticsView::~AnalyticsView() = default;

void AnalyticsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    build();
}

void AnalyticsView::build()
{
    RootScope* scope = RootScope::of(this);
    if (m_built || !scope)
        return;
    m_built = true;
    m_stores = scope->holder<ReraviriStoresBloc>();
    const Theme& theme = RootScope::themeOf(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 8, 8);
    auto* title = makeLabel(QString(), 20, 700, {}, bar);
    showWording(title, sectionText(analyticsOf, &AnalyticsTexts::title), this);
    title->setObjectName(QStringLiteral("analyticsTitle"));
    barRow->addWidget(title, 1);
    auto* refresh = new QToolButton(bar);
    refresh->setObjectName(QStringLiteral("analyticsRefresh"));
    showTip(refresh, sectionText(analyticsOf, &AnalyticsTexts::refreshData), this);
    refresh->setAutoRaise(true);
    refresh->setIcon(glyphIcon(icons::rounded("refresh"), theme.colors.onSurface, 22));
    refresh->setIconSize(QSize(22, 22));
    connect(refresh, &QToolButton::clicked, this, [this] { loadData(); });
    barRow->addWidget(refresh);
    outer->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("analyticsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* filters = new HeaderCard("filter_list", sectionText(analyticsOf, &AnalyticsTexts::filters), content);
    filters->setObjectName(QStringLiteral("filtersCard"));
    auto* headerRow = static_cast<QHBoxLayout*>(filters->header()->layout());
    auto* add = new QPushButton(glyphIcon(icons::rounded("add"), theme.colors.primary, 18), QString(), filters->header());
    showWording(add, sectionText(analyticsOf, &AnalyticsTexts::addFilter), this);
    add->setObjectName(QStringLiteral("addFilter"));
    add->setProperty("variant", QStringLiteral("outlined"));
    auto* addMenu = new QMenu(this);
    addMenu->setObjectName(QStringLiteral("addFilterMenu"));
    opensMenuUnder(add, addMenu, [this, menu = addMenu] {
        menu->clear();
        const auto& t = analyticsTexts(this);
        const std::array<std::pair<QString, FilterType>, 5> entries{{{t.period(), FilterType::dateRange},
                                                                     {t.orderStatus(), FilterType::status},
                                                                     {t.product(), FilterType::product},
                                                                     {t.label(), FilterType::tag},
                                                                     {t.confirmedBy(), FilterType::confirmer}}};
        for (const auto& [label, kind] : entries)
            menu->addAction(glyphIcon(icons::rounded(kindGlyph(kind)), RootScope::themeOf(this).colors.primary, 18),
                            label, this, [this, kind = kind] { addFilter(kind); })
                ->setObjectName(QStringLiteral("addFilter_") + QString::fromLatin1(addFilterEntryName(kind)));
    });
    headerRow->addWidget(add);
    m_busy = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{}, filters->header());
    m_busy->setFixedSize(16, 16);
    headerRow->addWidget(m_busy);
    m_chipsBox = new QWidget(filters);
    m_chipsFlow = new FlowLayout(m_chipsBox, 8, 8);
    filters->body()->addWidget(m_chipsBox);
    column->addWidget(filters);

    m_errorCard = new SelvoCard(SelvoCard::Options{.color = QColor(0xFF, 0xEB, 0xEE), .radius = 12}, content);
    m_errorCard->setObjectName(QStringLiteral("analyticsError"));
    auto* errorRow = new QWidget(m_errorCard);
    auto* errorLayout = new QHBoxLayout(errorRow);
    errorLayout->addWidget(new GlyphView(icons::rounded("error"), QColor(0xC6, 0x28, 0x28), 22, errorRow));
    m_errorText = makeLabel(QString(), 14, 500, QColor(0xC6, 0x28, 0x28), errorRow);
    m_errorText->setObjectName(QStringLiteral("analyticsErrorText"));
    m_errorText->setWordWrap(true);
    errorLayout->addWidget(m_errorText, 1);
    static_cast<SelvoCard*>(m_errorCard)->setChild(errorRow);
    column->addWidget(m_errorCard);

    // The cards are made by the first load, with its filter.
    m_cards = new QWidget(content);
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(16);
    column->addWidget(m_cards);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The default period; then the first load.
    m_chips.push_back({.key = QStringLiteral("default_date"), .type = FilterType::dateRange,
                       .label = analyticsDateFilterLabel(AnalyticsDateFilter::lastMonth, RootScope::translationsOf(this)),
                       .value = AnalyticsDateFilter::lastMonth, .color = theme.colors.primary});
    renderChips();
    render();
    // The chips and the summary read the texts as they are made: made again on a switch.
    onLanguageChange(this, [this] {
        renderChips();
        render();
    });
    // Opened before the dashboard has found its store: the load runs again once it has.
    if (m_stores)
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this](const ReraviriStoresState& state) {
            if (m_waitingForStore && state.store && (m_storeId.isEmpty() || state.store->id == m_storeId.toStdString())) {
                m_waitingForStore = false;
                loadData();
            }
        });
    loadData();
}

void AnalyticsView::makeCards(const CardInput& input)
{
    m_financial = new FinancialAnalyticsCard(input, m_calls, m_now, m_cards, CardSource::screen);
    m_statusPie = new AnalyticsSummaryPie(input, m_calls, m_now, m_cards, CardSource::screen);
    auto* summary = new HeaderCard("summarize", sectionText(analyticsOf, &AnalyticsTexts::ordersSummary), m_cards);
    summary->setObjectName(QStringLiteral("ordersSummaryCard"));
    m_summary = summary;
    m_summaryBody = summary->body();
    auto* distribution = new HeaderCard("public", sectionText(analyticsOf, &AnalyticsTexts::ordersByState), m_cards);
    distribution->setObjectName(QStringLiteral("distributionCard"));
    m_map = new OrdersDistributionMap({.storeId = input.storeId, .filter = input.filter}, m_calls, m_now, distribution);
    distribution->body()->addWidget(m_map);
    for (QWidget* card : {static_cast<QWidget*>(m_financial), static_cast<QWidget*>(m_statusPie), m_summary,
                          static_cast<QWidget*>(distribution)})
        m_cardsLayout->addWidget(card);
}

void AnalyticsView::renderChips()
{
    retireLayoutItems(m_chipsFlow);
    for (const auto& chip : m_chips)
        m_chipsFlow->addWidget(new FilterChipView(chip, chip.key != QLatin1String("default_date"),
                                                  [this, key = chip.key] { removeFilter(key); }, m_chipsBox));
    m_chipsBox->setVisible(!m_chips.empty());
}

void AnalyticsView::render()
{
    if (!m_built)
        return;
    m_busy->setVisible(m_loading);
    m_errorCard->setVisible(m_error.has_value());
    if (m_error)
        m_errorText->setText(analyticsTexts(this).dataLoadFailed(m_error->in(RootScope::translationsOf(this))));
    m_cards->setVisible(!m_error);
    if (!m_financial)
        return;
    m_financial->setVisible(m_held->financial.has_value());
    m_summary->setVisible(m_held->orders.has_value());
    // The orders summary tiles.
    retireLayoutItems(m_summaryBody);
    if (!m_held->orders)
        return;
    const OrdersTimelineData& orders = *m_held->orders;
    if (orders.totalOrders < 1) {
        auto* none = makeMessage("inbox", Qt::gray, sectionText(analyticsOf, &AnalyticsTexts::noOrdersInPeriod), {}, m_summary);
        none->setObjectName(QStringLiteral("noOrdersInPeriod"));
        m_summaryBody->addWidget(none);
        return;
    }
    const auto count = [&](const char* key) {
        const auto* value = orders.statusCounts.find(key);
        return value ? *value : 0;
    };
    auto* grid = new QWidget;
    auto* rows = new QVBoxLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    const std::array<QWidget*, 4> tiles{
        summaryTile("shopping_cart", sectionText(analyticsOf, &AnalyticsTexts::totalOrders), QString::number(orders.totalOrders),
                    QColor(0x21, 0x96, 0xF3), "tileTotal"),
        summaryTile("trending_up", sectionText(analyticsOf, &AnalyticsTexts::successRate),
                    successRateText(count("completed"), orders.totalOrders), QColor(0x4C, 0xAF, 0x50), "tileRate"),
        summaryTile("task_alt", sectionText(analyticsOf, &AnalyticsTexts::completed), QString::number(count("completed")),
                    QColor(0x00, 0x96, 0x88), "tileCompleted"),
        summaryTile("cancel", sectionText(analyticsOf, &AnalyticsTexts::cancelled), QString::number(count("cancelled")),
                    QColor(0xF4, 0x43, 0x36), "tileCancelled"),
    };
    for (int r = 0; r < 2; ++r) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(tiles[std::size_t(2 * r)], 1);
        row->addWidget(tiles[std::size_t(2 * r + 1)], 1);
        rows->addLayout(row);
    }
    m_summaryBody->addWidget(grid);
}

void AnalyticsView::addChip(AppliedFilter chip)
{
    if (!applyChip(m_chips, std::move(chip)))
        return;
    renderChips();
    loadData();
}

void AnalyticsView::applyDateFilter(AnalyticsDateFilter preset)
{
    addChip({.key = QStringLiteral("date_") + analyticsDateFilterName(preset), .type = FilterType::dateRange,
             .label = analyticsDateFilterLabel(preset, RootScope::translationsOf(this)), .value = preset,
             .color = RootScope::themeOf(this).colors.primary});
}

void AnalyticsView::applyCustomRange(QDate first, QDate last)
{
    const DateRange range = pickedRange(first, last);
    m_customStart = range.start;
    m_customEnd = range.end;
    addChip({.key = QStringLiteral("date_custom"), .type = FilterType::dateRange,
             .label = formatMonthDay(range.start.toQDateTime().date()) + QStringLiteral(" - ")
                      + formatMonthDay(range.end.toQDateTime().date()),
             .value = AnalyticsDateFilter::custom, .color = RootScope::themeOf(this).colors.primary});
}

void AnalyticsView::applyStatusFilter(const QString& status)
{
    for (const auto& choice : kStatusChoices)
        if (status == QLatin1String(choice.status))
            addChip({.key = QStringLiteral("status_") + status, .type = FilterType::status,
                     .label = statusLabel(choice, RootScope::translationsOf(this)), .value = status,
                     .color = QColor::fromRgba(choice.color)});
}

void AnalyticsView::applyProductFilter(const QString& id, const QString& name)
{
    addChip({.key = QStringLiteral("product_") + id, .type = FilterType::product, .label = name,
             .value = ProductChoice{id, name}, .color = QColor(0x21, 0x96, 0xF3)});
}

void AnalyticsView::applyTagFilter(const QString& name, QColor color)
{
    addChip({.key = QStringLiteral("tag_") + name, .type = FilterType::tag, .label = name, .value = TagChoice{name},
             .color = color});
}

void AnalyticsView::applyConfirmerFilter(const QString& userId, const QString& name)
{
    addChip({.key = QStringLiteral("confirmer_") + userId, .type = FilterType::confirmer, .label = name,
             .value = userId, .color = RootScope::themeOf(this).colors.secondary});
}

void AnalyticsView::removeFilter(const QString& key)
{
    std::erase_if(m_chips, [&](const AppliedFilter& chip) { return chip.key == key; });
    renderChips();
    loadData();
}

QCoro::Task<> AnalyticsView::addFilter(FilterType kind)
{
    QPointer<AnalyticsView> guard(this);
    // The tags and members offered are this screen's store's, never another one still current.
    const std::optional<Store> store = screenStore(m_stores, m_storeId);
    switch (kind) {
    case FilterType::dateRange: {
        std::vector<ChoiceRow> rows;
        for (const auto preset : kAnalyticsDateFilters)
            rows.push_back({.glyph = QStringLiteral("date_range"), .glyphColor = RootScope::themeOf(this).colors.primary,
                            .title = [preset](const i18n::Translations& texts) { return analyticsDateFilterLabel(preset, texts); },
                            .subtitle = sectionText(analyticsOf, &AnalyticsTexts::filterByPeriod)});
        auto dialog = showChoiceDialog(this, sectionText(analyticsOf, &AnalyticsTexts::choosePeriod), 350, std::move(rows));
        const auto chosen = co_await std::move(dialog);
        if (!guard || !chosen)
            co_return;
        const AnalyticsDateFilter preset = kAnalyticsDateFilters[std::size_t(*chosen)];
        if (preset == AnalyticsDateFilter::custom)
            co_await selectCustomDateRange();
        else
            applyDateFilter(preset);
        co_return;
    }
    case FilterType::status: {
        std::vector<ChoiceRow> rows;
        for (std::size_t i = 0; i < kStatusChoices.size(); ++i)
            rows.push_back({.glyph = statusGlyph(int(i)), .glyphColor = QColor::fromRgba(kStatusChoices[i].color),
                            .title = [i](const i18n::Translations& texts) { return statusLabel(kStatusChoices[i], texts); },
                            .subtitle = sectionText(analyticsOf, &AnalyticsTexts::filterByStatus)});
        auto dialog = showChoiceDialog(this, sectionText(analyticsOf, &AnalyticsTexts::chooseStatus), 400, std::move(rows));
        const auto chosen = co_await std::move(dialog);
        if (guard && chosen)
            applyStatusFilter(QString::fromLatin1(kStatusChoices[std::size_t(*chosen)].status));
        co_return;
    }
    case FilterType::product:
        co_await showProductFilter();
        co_return;
    case FilterType::tag: {
        const List<CustomOrderTag> tags = store ? customOrderTags(store->metadata) : List<CustomOrderTag>{};
        if (tags.empty()) {
            showSnackBar(this, sectionText(analyticsOf, &AnalyticsTexts::noCustomLabels));
            co_return;
        }
        std::vector<ChoiceRow> rows;
        for (const auto& tag : tags)
            rows.push_back({.glyphColor = QColor::fromRgba(QRgb(std::uint32_t(tag.color))), .title = QString::fromStdString(tag.name),
                            .subtitle = tag.note ? QString::fromStdString(*tag.note) : QString(), .dot = true});
        auto dialog = showChoiceDialog(this, sectionText(analyticsOf, &AnalyticsTexts::chooseLabel), 300, std::move(rows));
        const auto chosen = co_await std::move(dialog);
        if (guard && chosen) {
            const auto& tag = tags[std::size_t(*chosen)];
            applyTagFilter(QString::fromStdString(tag.name), QColor::fromRgba(QRgb(std::uint32_t(tag.color))));
        }
        co_return;
    }
    case FilterType::confirmer: {
        std::vector<std::pair<QString, QString>> members;
        if (store)
            for (const auto& [id, member] : store->members)
                members.emplace_back(QString::fromStdString(id), QString::fromStdString(member.name));
        if (members.empty()) {
            showSnackBar(this, sectionText(analyticsOf, &AnalyticsTexts::noTeamMembers));
            co_return;
        }
        std::vector<ChoiceRow> rows;
        for (const auto& [id, name] : members)
            rows.push_back({.glyph = QStringLiteral("person"), .glyphColor = RootScope::themeOf(this).colors.secondary,
                            .title = name, .subtitle = sectionText(analyticsOf, &AnalyticsTexts::teamMember)});
        auto dialog = showChoiceDialog(this, sectionText(analyticsOf, &AnalyticsTexts::chooseConfirmer), 300, std::move(rows));
        const auto chosen = co_await std::move(dialog);
        if (guard && chosen)
            applyConfirmerFilter(members[std::size_t(*chosen)].first, members[std::size_t(*chosen)].second);
        co_return;
    }
    }
}

QCoro::Task<> AnalyticsView::showProductFilter()
{
    const std::optional<Store> store = screenStore(m_stores, m_storeId);
    const QString storeId = !m_storeId.isEmpty() ? m_storeId : store ? QString::fromStdString(store->id) : QString();
    if (storeId.isEmpty()) {
        showSnackBar(this, sectionText(analyticsOf, &AnalyticsTexts::storeNotFound));
        co_return;
    }
    const ScopedRequest request = m_productList.start();
    QPointer<AnalyticsView> guard(this);
    std::vector<Product> products;
    try {
        auto page = co_await m_calls->listProducts(storeId);
        products = std::move(page.data);
    } catch (...) {
        if (request)
            showSnackBar(this, [why = failureWording(std::current_exception())](const i18n::Translations& texts) {
                return analyticsTexts(texts).productsLoadFailed(why.in(texts));
            });
        co_return;
    }
    if (!request)
        co_return;
    if (products.empty()) {
        showSnackBar(this, sectionText(analyticsOf, &AnalyticsTexts::noProductsInStore));
        co_return;
    }
    std::vector<ChoiceRow> rows;
    for (const auto& product : products)
        rows.push_back({.glyph = QStringLiteral("inventory_2"), .glyphColor = RootScope::themeOf(this).colors.primary,
                        .title = QString::fromStdString(product.name),
                        .subtitle = [price = product.price.toDouble()](const i18n::Translations& texts) {
                            return dinarsText(dinarsDecimalDigits(price, texts), texts);
                        }});
    auto dialog = showChoiceDialog(this, sectionText(analyticsOf, &AnalyticsTexts::chooseProduct), 400, std::move(rows));
    const auto chosen = co_await std::move(dialog);
    if (guard && chosen)
        applyProductFilter(QString::fromStdString(products[std::size_t(*chosen)].id),
                           QString::fromStdString(products[std::size_t(*chosen)].name));
}

QCoro::Task<> AnalyticsView::selectCustomDateRange()
{
    const DateTime now = m_now();
    DateRangePickerContent::Options options;
    options.initialStartDate = m_customStart.value_or(now.addMicroseconds(-2'592'000LL * 1'000'000)).toQDateTime();
    options.initialEndDate = m_customEnd.value_or(now).toQDateTime();
    options.firstDay = now.addMicroseconds(-31'536'000LL * 1'000'000).toQDateTime().date();
    options.lastDay = now.toQDateTime().date();
    QPointer<AnalyticsView> guard(this);
    const auto picked = co_await showDateRangePickerSheet(this, std::move(options));
    if (!guard || !picked || !picked->range)
        co_return;
    applyCustomRange(picked->range->start.date(), picked->range->end.date());
}

QCoro::Task<> AnalyticsView::loadData()
{
    if (!m_built)
        co_return;
    const ScopedRequest request = m_fetching.start();
    m_loading = true;
    m_error.reset();
    render();
    const DateTime now = m_now();
    // The range and the cards' filter are fixed here, once per load.
    m_filter = OrderAnalyticsFilter::fromAppliedFilters(m_chips, m_customStart, m_customEnd, now);
    const DateRange range = screenDateRange(m_chips, m_customStart, m_customEnd, now);
    const std::optional<Store>& store = m_stores ? m_stores->state().store : std::nullopt;
    const QString storeId = store ? QString::fromStdString(store->id) : QString();
    // Another store still current (the dashboard is finding this one): wait for it.
    if (store && !m_storeId.isEmpty() && store->id != m_storeId.toStdString()) {
        m_waitingForStore = true;
        co_return;
    }
    const CardInput input{.storeId = storeId, .filter = m_filter};
    if (!m_financial) {
        makeCards(input);
    } else {
        m_financial->setInput(input);
        m_statusPie->setInput(input);
        m_map->setInput({.storeId = storeId, .filter = m_filter});
    }
    m_waitingForStore = !store;
    if (!store) {
        m_loading = false;
        m_error = sectionText(analyticsOf, &AnalyticsTexts::storeNotFound);
        render();
        co_return;
    }
    const AnalyticsFilters filters = filtersOf(m_filter);
    // One request of each for the screen and its cards (the map asks for its own).
    m_financial->showFetching();
    m_statusPie->showFetching();
    auto financialTask = fetchCurrent(request, m_calls->financialTimeline(storeId, range.start, range.end, filters));
    auto ordersTask = fetchCurrent(request, m_calls->ordersTimeline(storeId, range.start, range.end, filters));
    const std::optional<Fetched<FinancialTimelineData>> financial = co_await std::move(financialTask);
    const std::optional<Fetched<OrdersTimelineData>> orders = co_await std::move(ordersTask);
    if (!request || !financial || !orders)
        co_return;
    m_loading = false;
    m_error = financial->error ? financial->error : orders->error;
    if (!m_error) {
        m_held->financial = financial->answer;
        m_held->orders = orders->answer;
    }
    m_financial->showFetched(*financial);
    m_statusPie->showFetched(*orders);
    render();
}

QWidget* createAnalyticsView(const QString& storeId, AnalyticsCallsRef calls, QWidget* parent, WallClock now)
{
    return new AnalyticsView(storeId, std::move(calls), std::move(now), parent);
}

}  // namespace selvo::ui::analytics
