#include "selvo_deroruda/src/analytics/analytics/statistics_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/src/kit/algeria_map/render_algeria_map.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_parts.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_screens.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

namespace selvo::ui::analytics {

namespace {

constexpr std::array<const char*, 5> kRangeKeys{"today", "week", "month", "lastMonth", "custom"};

// A map box that keeps 16 : 9.
class AspectBox final : public QWidget {
public:
    explicit AspectBox(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
    {
        child->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return width * 9 / 16; }
    [[nodiscard]] QSize sizeHint() const override { return {640, 360}; }

protected:
    void resizeEvent(QResizeEvent*) override { m_child->setGeometry(rect()); }

private:
    QWidget* m_child;
};

QWidget* cardHeading(const char* glyph, const QColor& color, const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GlyphView(icons::rounded(glyph), color, 22, row));
    layout->addWidget(makeLabel(title, 16, 700, {}, row), 1);
    return row;
}

}  // namespace

StatisticsView::StatisticsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statisticsView"));
    // Made before the first show, so it sees that show and follows the window.
    m_watch = new WindowResizeWatch(this, [this] {
        if (m_split)
            layoutFor(window()->width());
    });
}

void StatisticsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    build();
}

void StatisticsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_built)
        render();
}

void StatisticsView::build()
{
    if (m_built || !RootScope::of(this))
        return;
    m_built = true;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* chips = new QWidget(content);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    for (std::size_t i = 0; i < kRangeKeys.size(); ++i) {
        auto* chip = new QPushButton(chips);
        chip->setObjectName(QStringLiteral("range_") + QLatin1String(kRangeKeys[i]));
        connect(chip, &QPushButton::clicked, this, [this, key = QString::fromLatin1(kRangeKeys[i])] { selectRange(key); });
        m_chips[i] = chip;
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    auto* chipScroll = new QScrollArea(content);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFixedHeight(48);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->viewport()->setAutoFillBackground(false);
    chips->setAutoFillBackground(false);
    chipScroll->setWidget(chips);
    column->addWidget(chipScroll);

    auto* split = new QWidget(content);
    m_split = new QBoxLayout(QBoxLayout::TopToBottom, split);
    m_split->setContentsMargins(0, 0, 0, 0);
    m_split->setSpacing(16);
    auto* mapCard = new SelvoCard(split);
    mapCard->setObjectName(QStringLiteral("statisticsMapCard"));
    mapCard->contentLayout()->setContentsMargins(16, 14, 16, 16);
    mapCard->contentLayout()->setSpacing(12);
    auto* heading = cardHeading("map", RootScope::themeOf(this).colors.primary, QString(), mapCard);
    m_mapTitle = heading->findChild<QLabel*>();
    mapCard->contentLayout()->addWidget(heading);
    m_map = new RenderAlgeriaMap(
        RenderAlgeriaMap::Options{
            .onStateSelected = [this](const AlgeriaStateModel& state) {
                selectState(state.properties.name ? QString::fromStdString(*state.properties.name) : QString());
            },
            .stateStyleBuilder = [](QWidget* context, const AlgeriaStateModel&, bool hovered, bool selected) {
                const Theme& theme = RootScope::themeOf(context);
                QColor fill = theme.colors.surfaceContainerHighest.isValid() ? theme.colors.surfaceContainerHighest
                                                                              : theme.colors.surface;
                if (selected) {
                    fill = theme.colors.primary;
                } else if (hovered) {
                    fill = theme.colors.primary;
                    fill.setAlphaF(0.3f);
                }
                StateStyle style{.fillColor = fill, .borderColor = theme.colors.outline, .borderWidth = hovered ? 2.0 : 1.0};
                if (selected)
                    style.shadow = StateShadow{.color = QColor(0, 0, 0, 77), .offset = QPointF(0, 0), .blurRadius = 8};
                return style;
            },
            .showLabels = false},
        nullptr);
    m_map->setObjectName(QStringLiteral("statisticsMap"));
    mapCard->contentLayout()->addWidget(new AspectBox(m_map, mapCard));
    m_split->addWidget(mapCard, 2, Qt::AlignTop);
    auto* metrics = new QWidget(split);
    metrics->setObjectName(QStringLiteral("metricsColumn"));
    m_metrics = new QVBoxLayout(metrics);
    m_metrics->setContentsMargins(0, 0, 0, 0);
    m_metrics->setSpacing(16);
    m_split->addWidget(metrics, 1, Qt::AlignTop);
    column->addWidget(split);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);
    layoutFor(window()->width());
    render();
}

void StatisticsView::layoutFor(int windowWidth)
{
    const bool side = windowWidth >= 1200;
    m_sideBySide = side;
    m_split->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void StatisticsView::selectRange(const QString& key)
{
    m_range = key;
    render();
}

void StatisticsView::selectState(const QString& name)
{
    m_state = name;
    render();
}

void StatisticsView::toggleInsights()
{
    m_insights = !m_insights;
    render();
}

void StatisticsView::render()
{
    if (!m_built)
        return;
    const auto& s = storesTexts(this).app().dashboard().sections().statistics();
    const Theme& theme = RootScope::themeOf(this);
    const std::array<QString, 5> labels{s.metrics().today(), s.metrics().thisWeek(), s.metrics().thisMonth(),
                                        s.metrics().lastMonth(), s.metrics().customRange()};
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const bool selected = m_range == QLatin1String(kRangeKeys[i]);
        m_chips[i]->setText(labels[i]);
        m_chips[i]->setProperty("variant", selected ? QStringLiteral("filled") : QStringLiteral("outlined"));
        m_chips[i]->style()->unpolish(m_chips[i]);
        m_chips[i]->style()->polish(m_chips[i]);
    }
    m_mapTitle->setText(s.ordersDistribution());

    retireLayoutItems(m_metrics);
    QWidget* column = m_metrics->parentWidget();
    auto* keyCard = new SelvoCard(column);
    keyCard->setObjectName(QStringLiteral("keyMetricsCard"));
    keyCard->contentLayout()->setContentsMargins(16, 14, 16, 14);
    keyCard->contentLayout()->setSpacing(8);
    keyCard->contentLayout()->addWidget(cardHeading("analytics", theme.colors.primary, s.metrics().keyMetrics(), keyCard));
    if (!m_state.isEmpty()) {
        auto* selected = makeLabel(QString(s.selectedState()).replace(QStringLiteral("{state}"), m_state), 13, 500, {}, keyCard);
        selected->setObjectName(QStringLiteral("selectedState"));
        keyCard->contentLayout()->addWidget(selected);
    }
    m_metrics->addWidget(keyCard);
    if (m_state.isEmpty()) {
        auto* prompt = new SelvoCard(column);
        prompt->setObjectName(QStringLiteral("selectStatePrompt"));
        prompt->contentLayout()->setContentsMargins(16, 24, 16, 24);
        prompt->setChild(makeMessage("touch_app", theme.colors.primary, s.selectStateToViewStatistics()));
        m_metrics->addWidget(prompt);
        return;
    }
    const QString none = s.noStatisticsYet();
    const std::array<std::tuple<const char*, QString, QColor, const char*>, 3> cards{{
        {"shopping_cart", s.orders().orders(), theme.colors.primary, "ordersStatCard"},
        {"payments", s.revenue().revenue(), QColor(0x4C, 0xAF, 0x50), "revenueStatCard"},
        {"group", s.customers().customers(), theme.colors.primary, "customersStatCard"},
    }};
    for (const auto& [glyph, title, color, name] : cards) {
        auto* card = new SelvoCard(column);
        card->setObjectName(QString::fromLatin1(name));
        card->contentLayout()->setContentsMargins(16, 14, 16, 14);
        card->contentLayout()->setSpacing(8);
        card->contentLayout()->addWidget(cardHeading(glyph, color, title, card));
        auto* text = makeLabel(none, 13, 400, Qt::gray, card);
        text->setObjectName(QStringLiteral("noStatistics"));
        card->contentLayout()->addWidget(text);
        m_metrics->addWidget(card);
    }
    auto* insights = new SelvoCard(column);
    insights->setObjectName(QStringLiteral("insightsCard"));
    insights->contentLayout()->setContentsMargins(16, 10, 8, 12);
    auto* head = cardHeading("lightbulb", theme.colors.primary, s.insights().insights(), insights);
    auto* toggle = new QToolButton(head);
    toggle->setObjectName(QStringLiteral("insightsToggle"));
    toggle->setAutoRaise(true);
    toggle->setIcon(glyphIcon(icons::rounded(m_insights ? "expand_less" : "expand_more"), theme.colors.onSurface, 22));
    connect(toggle, &QToolButton::clicked, this, [this] { toggleInsights(); });
    head->layout()->addWidget(toggle);
    insights->contentLayout()->addWidget(head);
    if (m_insights) {
        auto* text = makeLabel(none, 13, 400, Qt::gray, insights);
        text->setObjectName(QStringLiteral("noStatistics"));
        insights->contentLayout()->addWidget(text);
    }
    m_metrics->addWidget(insights);
}

QWidget* createStatisticsView(QWidget* parent)
{
    return new StatisticsView(parent);
}

}  // namespace selvo::ui::analytics
