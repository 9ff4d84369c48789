#include "selvo_deroruda/src/analytics/analytics/orders_map.h"

#include "selvo/analytics/analytics.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_orders_distribution_map.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/algeria_map/render_algeria_map.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace selvo::ui::analytics {

namespace {

constexpr std::int64_t kThirtyDays = 2'592'000;

// One painted list tile: a tinted circle with a location glyph, the title
// over a bar, the count at the end.
class WilayaTile final : public QWidget {
public:
    WilayaTile(QString title, QString trailing, double bar, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_title(std::move(title)), m_trailing(std::move(trailing)), m_bar(bar), m_onTap(std::move(onTap))
    {
        setFixedHeight(44);
        setMinimumWidth(120);
        if (m_onTap) {
            setCursor(Qt::PointingHandCursor);
            tapOnKeys(this, m_onTap);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = isRightToLeft();
        const auto place = [&](QRectF r) { return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r; };
        QColor tint = theme.colors.primary;
        tint.setAlphaF(0.1f);
        const QRectF circle = place(QRectF(4, 9.5, 25, 25));
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(circle);
        paintGlyph(p, circle, icons::rounded("location_on"), theme.colors.primary, 16, rtl);
        QFont font = this->font();
        font.setPixelSize(12);
        const double trailingWidth = QFontMetricsF(font).horizontalAdvance(m_trailing) + 8;
        p.setFont(font);
        p.setPen(theme.colors.onSurface);
        p.drawText(place(QRectF(width() - trailingWidth, 0, trailingWidth, height())),
                   Qt::AlignVCenter | endSide(layoutDirection()), m_trailing);
        font.setBold(true);
        p.setFont(font);
        const QRectF titleBox = place(QRectF(38, 6, width() - 38 - trailingWidth - 4, 16));
        p.drawText(titleBox, Qt::AlignVCenter | startSide(layoutDirection()),
                   elidedInOwnDirection(QFontMetricsF(font), m_title, titleBox.width()));
        const QRectF track = place(QRectF(38, 27, width() - 38 - trailingWidth - 4, 4));
        QColor grey = Qt::gray;
        grey.setAlpha(51);
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawRoundedRect(track, 2, 2);
        p.setBrush(theme.colors.primary);
        const double filled = track.width() * std::clamp(m_bar, 0.0, 1.0);
        p.drawRoundedRect(rtl ? QRectF(track.right() - filled, track.top(), filled, 4) : QRectF(track.left(), track.top(), filled, 4), 2, 2);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QString m_title;
    QString m_trailing;
    double m_bar;
    std::function<void()> m_onTap;
};

std::pair<double, double> countBounds(const std::vector<WilayaCount>& entries)
{
    if (entries.empty())
        return {0, 1};
    double low = double(entries.front().count);
    double high = low;
    for (const auto& e : entries) {
        low = std::min(low, double(e.count));
        high = std::max(high, double(e.count));
    }
    return {low, high};
}

}  // namespace

StateStatsSection::StateStatsSection(std::vector<WilayaCount> entries, double minimum, double maximum, Form form,
                                     std::function<void(const QString&)> onTap, QWidget* parent)
    : QWidget(parent), m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("stateStatsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AnalyticsTexts& texts = analyticsTexts(parent);
    for (const auto& entry : m_entries) {
        QString title = wilayaTitle(entry.key);
        QString trailing = QString::number(entry.count);
        if (form == Form::report) {
            title = texts.stateName(title);
            trailing = texts.stateOrders(formatCompact(double(entry.count)));
        }
        std::function<void()> tap;
        if (form == Form::map && onTap)
            tap = [onTap, key = entry.key] { onTap(key); };
        column->addWidget(new WilayaTile(title, trailing, listBar(entry.count, minimum, maximum), tap, this));
    }
    column->addStretch();
}

OrdersDistributionMap::OrdersDistributionMap(Input input, AnalyticsCallsRef calls, WallClock now, QWidget* parent)
    : QWidget(parent), m_input(std::move(input)), m_calls(std::move(calls)), m_now(std::move(now))
{
    setObjectName(QStringLiteral("ordersDistributionMap"));
    auto* content = new QWidget;
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_map = new RenderAlgeriaMap(
        RenderAlgeriaMap::Options{
            .onStateSelected = [this](const AlgeriaStateModel&) { update(); },
            .stateStyleBuilder =
                [this](QWidget* context, const AlgeriaStateModel& state, bool hovered, bool selected) {
                    const Theme& theme = RootScope::themeOf(context);
                    const auto& props = state.properties;
                    const auto text = [](const std::optional<std::string>& v) {
                        return v ? QString::fromStdString(*v) : QString();
                    };
                    const auto [low, high] = countBounds(m_ordered);
                    QColor fill = theme.colors.primary;
                    fill.setAlphaF(float(mapShade(countForWilaya(m_counts, text(props.ref), text(props.nameEn), text(props.name)),
                                                  low, high)));
                    QColor outline = theme.colors.outline;
                    outline.setAlphaF(0.5f);
                    const bool marked = hovered || selected;
                    return StateStyle{.fillColor = fill,
                                      .borderColor = marked ? theme.colors.primary : outline,
                                      .borderWidth = marked ? 2.0 : 1.0};
                },
            .showLabels = true,
            .labelMinScale = 2,
            .initialScale = 1,
            .minScale = 0.5,
            .maxScale = 10},
        content);
    m_map->setObjectName(QStringLiteral("ordersMap"));
    m_map->setFixedHeight(300);
    m_layout->addWidget(m_map, 2);
    m_box = new LoadingBox(content, false, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_box);
    render();
    fetch();
}

void OrdersDistributionMap::setInput(Input input)
{
    if (input == m_input)
        return;
    m_input = std::move(input);
    fetch();
}

QCoro::Task<> OrdersDistributionMap::fetch()
{
    m_loading = true;
    m_box->setLoading(true);
    const ScopedRequest request = m_fetching.start();
    const DateRange range = requestRange(m_input.filter, m_input.periodStart, m_input.periodEnd, m_now(), kThirtyDays);
    const AnalyticsFilters filters = m_input.filter ? filtersOf(*m_input.filter) : AnalyticsFilters{};
    const QString storeId = m_input.storeId;
    auto pending = fetchCurrent(request, m_calls->ordersCountByField(storeId, range.start, range.end, filters));
    auto fetched = co_await std::move(pending);
    if (!fetched)
        co_return;
    if (fetched->error) {
        showErrorSnackBar(this, [why = *fetched->error](const i18n::Translations& t) {
            return t.ordersDistributionMap().error().failedToLoadStatesData(why.in(t));
        });
    } else {
        std::vector<WilayaCount> answered;
        for (const auto& [key, count] : fetched->answer->counts)
            answered.push_back({QString::fromStdString(key), count});
        // "9" and "09" are one wilaya: one line in the list, one shade on the map.
        m_ordered = rankedCounts(mergedByWilaya(answered, WilayaKeyForm::bare));
        m_counts.clear();
        for (const auto& entry : m_ordered)
            m_counts[entry.key] = entry.count;
        m_hasAnswer = true;
    }
    m_loading = false;
    m_box->setLoading(false);
    render();
}

void OrdersDistributionMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if ((width() >= 500) != m_wide)
        render();
}

void OrdersDistributionMap::render()
{
    m_wide = width() >= 500;
    m_layout->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_side) {
        m_layout->removeWidget(m_side);
        discard(m_side);
        m_side = nullptr;
        m_list = nullptr;
    }
    const auto [low, high] = countBounds(m_ordered);
    const std::size_t shown = std::min<std::size_t>(m_ordered.size(), m_wide ? 10 : 5);
    std::vector<WilayaCount> entries(m_ordered.begin(), m_ordered.begin() + std::ptrdiff_t(shown));
    const auto tap = [this](const QString& key) { animateToState(key); };
    if (!entries.empty()) {
        m_list = new StateStatsSection(std::move(entries), low, high, StateStatsSection::Form::map, tap);
        m_side = m_wide ? static_cast<QWidget*>(new ScrollableArea(Qt::Vertical, m_list)) : m_list;
    } else if (m_wide) {
        m_side = makeMessage("map", Qt::gray, storesTexts(this).ordersDistributionMap().noData().noDataAvailable(),
                             QColor(0x61, 0x61, 0x61));
        m_side->setObjectName(QStringLiteral("mapNoData"));
    }
    if (m_side) {
        if (m_wide)
            m_side->setFixedHeight(300);
        m_layout->addWidget(m_side, 1);
    }
    m_map->update();
}

void OrdersDistributionMap::animateToState(const QString& code)
{
    if (const auto state = m_map->findStateByCode(code)) {
        m_map->animateToState(*state);
        update();
    }
}

}  // namespace selvo::ui::analytics
