#include "selvo_deroruda/src/analytics/analytics/leaderboard_view.h"

#include "selvo/core/http_client.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_leaderboard.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_screens.h"
#include "selvo_deroruda/src/analytics/analytics/orders_map.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::analytics {

namespace {

struct PlaceLook {
    QColor top;
    QColor bottom;
};
PlaceLook placeLook(std::int64_t place)
{
    switch (place) {
    case 1:
        return {QColor(0xFF, 0xD7, 0x00), QColor(0xFF, 0xA5, 0x00)};
    case 2:
        return {QColor(0xC0, 0xC0, 0xC0), QColor(0x8C, 0x8C, 0x8C)};
    default:
        return {QColor(0xCD, 0x7F, 0x32), QColor(0x8B, 0x45, 0x13)};
    }
}

// A round avatar: the picture once loaded (the initial until then or when it
// cannot load), a person glyph when the avatar is absent or empty.
class Avatar final : public QWidget {
public:
    Avatar(const LeaderboardItem& item, int radius, QWidget* parent)
        : QWidget(parent), m_url(item.avatar.value_or(QString())), m_initial(item.name.left(1).toUpper())
    {
        setFixedSize(2 * radius, 2 * radius);
        setObjectName(m_url.isEmpty() ? QStringLiteral("avatarPerson") : QStringLiteral("avatarPicture"));
        if (!m_url.isEmpty())
            NetworkImageCache::instance().load(m_url, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        p.fillPath(circle, theme.colors.surfaceContainerHighest);
        if (m_url.isEmpty()) {
            paintGlyph(p, rect(), icons::rounded("person"), theme.colors.onSurfaceVariant, height() * 0.6, false);
            return;
        }
        if (const auto picture = NetworkImageCache::instance().image(m_url)) {
            p.setClipPath(circle);
            p.drawImage(QRectF(rect()), *picture);
            return;
        }
        QFont font = this->font();
        font.setPixelSize(height() / 2);
        font.setBold(true);
        p.setFont(font);
        p.setPen(theme.colors.onSurfaceVariant);
        p.drawText(rect(), Qt::AlignCenter, m_initial);
    }

private:
    QString m_url;
    QString m_initial;
};

// A box with a vertical gradient and rounded corners (all, or the top ones).
class GradientBox final : public QWidget {
public:
    GradientBox(PlaceLook look, bool roundAll, QWidget* parent) : QWidget(parent), m_look(look), m_roundAll(roundAll) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, m_look.top);
        g.setColorAt(1, m_look.bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        const QRectF r = rect();
        if (m_roundAll) {
            p.drawEllipse(r);
            return;
        }
        p.drawRoundedRect(r, 10, 10);
        p.drawRect(r.adjusted(0, r.height() / 2, 0, 0));
    }

private:
    PlaceLook m_look;
    bool m_roundAll;
};

QWidget* podiumSpot(const LeaderboardItem& item, int place, QWidget* parent)
{
    auto* spot = new QWidget(parent);
    spot->setObjectName(QStringLiteral("podium%1").arg(place));
    auto* column = new QVBoxLayout(spot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addStretch();
    if (place == 1) {
        auto* crown = makeLabel(QStringLiteral("👑"), 22, 400, {}, spot);
        crown->setAlignment(Qt::AlignCenter);
        column->addWidget(crown);
    }
    column->addWidget(new Avatar(item, place == 1 ? 36 : 28, spot), 0, Qt::AlignHCenter);
    auto* name = makeLabel(item.name, 13, 700, {}, spot);
    name->setObjectName(QStringLiteral("podiumName"));
    name->setAlignment(Qt::AlignCenter);
    name->setMaximumWidth(110);
    // A long name ends in an ellipsis, whole in its tip.
    if (const QFontMetricsF metrics(name->font()); metrics.horizontalAdvance(item.name) > 110) {
        name->setText(elidedInOwnDirection(metrics, item.name, 110));
        name->setToolTip(item.name);
    }
    column->addWidget(name);
    auto* xp = makeLabel(QString::number(item.xp) + QStringLiteral(" XP"), 12, 600, RootScope::themeOf(parent).colors.primary, spot);
    xp->setAlignment(Qt::AlignCenter);
    column->addWidget(xp);
    auto* block = new GradientBox(placeLook(place), false, spot);
    block->setFixedSize(70, place == 1 ? 100 : place == 2 ? 80 : 60);
    auto* number = makeLabel(QString::number(place), 24, 800, Qt::white, block);
    auto* blockLayout = new QVBoxLayout(block);
    number->setAlignment(Qt::AlignCenter);
    blockLayout->addWidget(number);
    column->addWidget(block, 0, Qt::AlignHCenter);
    return spot;
}

QWidget* rankBadge(std::int64_t rank, QWidget* parent)
{
    if (rank >= 1 && rank <= 3) {
        auto* badge = new GradientBox(placeLook(rank), true, parent);
        badge->setFixedSize(48, 48);
        auto* layout = new QVBoxLayout(badge);
        layout->setContentsMargins(0, 0, 0, 0);
        static const std::array<const char*, 3> medals{"🥇", "🥈", "🥉"};
        auto* medal = makeLabel(QString::fromUtf8(medals[std::size_t(rank - 1)]), 22, 400, {}, badge);
        medal->setAlignment(Qt::AlignCenter);
        layout->addWidget(medal);
        return badge;
    }
    auto* badge = new SelvoCard(SelvoCard::Options{.color = RootScope::themeOf(parent).colors.surfaceContainerHighest,
                                                   .radius = 24,
                                                   .side = QColor(Qt::transparent)},
                                parent);
    badge->setFixedSize(48, 48);
    auto* text = makeLabel(QStringLiteral("#") + QString::number(rank), 14, 700, {}, badge);
    text->setObjectName(QStringLiteral("rankText"));
    text->setAlignment(Qt::AlignCenter);
    badge->contentLayout()->setContentsMargins(0, 0, 0, 0);
    badge->setChild(text);
    return badge;
}

QWidget* miniStat(const char* glyph, std::int64_t count, const QColor& color, const QString& tooltip, QWidget* parent)
{
    auto* stat = new SelvoCard(SelvoCard::Options{.color = QColor(color.red(), color.green(), color.blue(), 26),
                                                  .radius = 8,
                                                  .side = QColor(Qt::transparent)},
                               parent);
    stat->setToolTip(tooltip);
    auto* row = new QWidget(stat);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new GlyphView(icons::rounded(glyph), color, 14, row));
    layout->addWidget(makeLabel(QString::number(count), 12, 600, color, row));
    stat->contentLayout()->setContentsMargins(6, 3, 6, 3);
    stat->setChild(row);
    return stat;
}

QWidget* rankingCard(const LeaderboardItem& item, const i18n::Translations& t, QWidget* parent)
{
    const QColor border = rankColor(item.rank);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 14,
                                                  .side = border.isValid() ? std::optional<QColor>(border) : std::nullopt,
                                                  .sideWidth = border.isValid() ? 2.0 : 1.0},
                               parent);
    card->setObjectName(QStringLiteral("rankCard_") + item.id);
    auto* row = new QWidget(card);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(rankBadge(item.rank, row));
    layout->addWidget(new Avatar(item, 24, row));
    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    auto* name = makeLabel(item.name, 14, 700, {}, row);
    middle->addWidget(name);
    auto* stats = new QHBoxLayout;
    stats->setSpacing(6);
    const auto& s = t.leaderboard().stats();
    stats->addWidget(miniStat("check_circle", item.success, QColor(0x4C, 0xAF, 0x50), s.success(), row));
    stats->addWidget(miniStat("cancel", item.failed, QColor(0xF4, 0x43, 0x36), s.failed(), row));
    stats->addWidget(miniStat("rate_review", item.inReview, QColor(0xFF, 0x98, 0x00), s.inReview(), row));
    stats->addWidget(miniStat("local_shipping", item.inDelivery, QColor(0x67, 0x3A, 0xB7), s.inDelivery(), row));
    stats->addStretch();
    middle->addLayout(stats);
    layout->addLayout(middle, 1);
    auto* end = new QVBoxLayout;
    const QColor primary = RootScope::themeOf(parent).colors.primary;
    auto* xp = makeLabel(QString::number(item.xp), 18, 700, primary, row);
    xp->setObjectName(QStringLiteral("xpValue"));
    xp->setAlignment(Qt::AlignCenter);
    end->addWidget(xp);
    auto* unit = makeLabel(QStringLiteral("XP"), 11, 500, primary, row);
    unit->setAlignment(Qt::AlignCenter);
    end->addWidget(unit);
    layout->addLayout(end);
    card->contentLayout()->setContentsMargins(12, 10, 12, 10);
    card->setChild(row);
    return card;
}

}  // namespace

LeaderboardView::LeaderboardView(QString storeId, AnalyticsCallsRef calls, QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("leaderboardView"));
}

void LeaderboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    build();
}

void LeaderboardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_built)
        render();
}

void LeaderboardView::build()
{
    if (m_built || !RootScope::of(this))
        return;
    m_built = true;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 8, 8);
    barRow->addSpacing(30);
    m_title = makeLabel(QString(), 20, 700, {}, bar);
    m_title->setObjectName(QStringLiteral("leaderboardTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(m_title, 1);
    m_refresh = new QToolButton(bar);
    m_refresh->setObjectName(QStringLiteral("leaderboardRefresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(glyphIcon(icons::rounded("refresh"), RootScope::themeOf(this).colors.onSurface, 22));
    m_refresh->setIconSize(QSize(22, 22));
    connect(m_refresh, &QToolButton::clicked, this, [this] { load(); });
    barRow->addWidget(m_refresh);
    outer->addWidget(bar);

    auto* chips = new QWidget(this);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(16, 0, 16, 8);
    chipRow->setSpacing(8);
    chipRow->addStretch();
    static const std::array<std::pair<const char*, LeaderboardPeriod>, 4> periods{
        {{"today", LeaderboardPeriod::today}, {"date_range", LeaderboardPeriod::week},
         {"calendar_month", LeaderboardPeriod::month}, {"all_inclusive", LeaderboardPeriod::all}}};
    for (std::size_t i = 0; i < periods.size(); ++i) {
        auto* chip = new QPushButton(chips);
        chip->setObjectName(QStringLiteral("period_") + leaderboardPeriodWire(periods[i].second));
        chip->setProperty("glyph", QString::fromLatin1(periods[i].first));
        connect(chip, &QPushButton::clicked, this, [this, p = periods[i].second] { choosePeriod(p); });
        m_chips[i] = chip;
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    auto* chipScroll = new QScrollArea(this);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFixedHeight(56);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->viewport()->setAutoFillBackground(false);
    chips->setAutoFillBackground(false);
    chipScroll->setWidget(chips);
    outer->addWidget(chipScroll);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(page);
    auto* column = new QWidget(page);
    column->setMaximumWidth(500);
    m_content = new QVBoxLayout(column);
    m_content->setContentsMargins(0, 0, 0, 16);
    m_content->setSpacing(10);
    centre->addStretch();
    centre->addWidget(column, 100);
    centre->addStretch();
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);
    render();
    load();
}

void LeaderboardView::choosePeriod(LeaderboardPeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    load();
}

namespace {

QCoro::Task<std::vector<LeaderboardItem>> fetchLeaderboard(QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await std::move(request);
    co_return parseLeaderboard(response.body.toStdString());
}

}  // namespace

QCoro::Task<> LeaderboardView::load()
{
    const ScopedRequest request = m_fetching.start();
    m_loading = true;
    m_error.reset();
    render();
    const QString path = QStringLiteral("/stores/") + pathSegment(m_storeId) + QStringLiteral("/leaderboard");
    const LeaderboardPeriod period = m_period;
    QueryPairs query;
    query.emplace_back(QStringLiteral("period"), leaderboardPeriodWire(period));
    // An answer for a period no longer chosen is dropped.
    auto pending = fetchCurrent(request, fetchLeaderboard(m_calls->get(path, query, request.token())));
    auto fetched = co_await std::move(pending);
    if (!fetched)
        co_return;
    m_loading = false;
    m_error = fetched->error;
    if (!m_error) {
        m_items = std::move(*fetched->answer);
        m_itemsPeriod = period;
    }
    render();
}

void LeaderboardView::render()
{
    if (!m_built)
        return;
    const auto& t = storesTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_title->setText(QStringLiteral("🏆 ") + t.leaderboard().leaderboard());
    m_refresh->setToolTip(t.leaderboard().refresh());
    const std::array<QString, 4> labels{t.leaderboard().period().today(), t.leaderboard().period().thisWeek(),
                                        t.leaderboard().period().thisMonth(), t.leaderboard().period().allTime()};
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const bool selected = int(i) == int(m_period);
        QPushButton* chip = m_chips[i];
        chip->setText(labels[i]);
        chip->setProperty("variant", selected ? QStringLiteral("filled") : QStringLiteral("outlined"));
        chip->setIcon(glyphIcon(icons::rounded(chip->property("glyph").toString().toLatin1().constData()),
                                selected ? Qt::white : theme.colors.primary, 18));
        QFont font = chip->font();
        font.setBold(selected);
        chip->setFont(font);
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
    retireLayoutItems(m_content);
    QWidget* column = m_content->parentWidget();
    if (m_loading) {
        auto* spinner = new CircularProgress(column);
        spinner->setObjectName(QStringLiteral("leaderboardLoading"));
        m_content->addSpacing(60);
        m_content->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (m_error && (m_itemsPeriod != m_period || m_items.empty())) {
        auto* box = new QWidget(column);
        box->setObjectName(QStringLiteral("leaderboardError"));
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(new GlyphView(icons::rounded("error"), QColor(0xF4, 0x43, 0x36), 56, box), 0, Qt::AlignHCenter);
        auto* text = makeLabel(QString(t.leaderboard().error()).replace(QStringLiteral("{error}"), m_error->in(RootScope::translationsOf(this))), 14, 500, {}, box);
        text->setObjectName(QStringLiteral("leaderboardErrorText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        auto* retry = new QPushButton(glyphIcon(icons::rounded("refresh"), Qt::white, 18), t.app().general().retry(), box);
        retry->setObjectName(QStringLiteral("leaderboardRetry"));
        retry->setProperty("variant", QStringLiteral("filled"));
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        layout->addWidget(retry, 0, Qt::AlignHCenter);
        m_content->addSpacing(40);
        m_content->addWidget(box);
    } else if (!m_items.empty()) {
        // A refresh that failed keeps the period's rows under the line that says why.
        if (m_error) {
            auto* failed = new RefreshFailedLine(*m_error, [this] { load(); }, column);
            failed->setObjectName(QStringLiteral("leaderboardRefreshFailed"));
            m_content->addWidget(failed);
        }
        if (const auto order = podiumOrder(m_items.size()); !order.empty()) {
            auto* panel = new SelvoCard(SelvoCard::Options{.color = theme.colors.primaryContainer, .radius = 20}, column);
            panel->setObjectName(QStringLiteral("podium"));
            auto* places = new QWidget(panel);
            auto* row = new QHBoxLayout(places);
            row->setAlignment(Qt::AlignBottom);
            for (const int index : order)
                row->addWidget(podiumSpot(m_items[std::size_t(index)], index + 1, places), 1, Qt::AlignBottom);
            panel->setChild(places);
            panel->setMinimumHeight(places->sizeHint().height() + 24);
            m_content->addWidget(panel);
        }
        auto* heading = makeLabel(t.leaderboard().fullRanking(), 16, 700, {}, column);
        heading->setObjectName(QStringLiteral("fullRanking"));
        m_content->addWidget(heading);
        for (const auto& item : m_items)
            m_content->addWidget(rankingCard(item, t, column));
    } else {
        auto* box = new QWidget(column);
        box->setObjectName(QStringLiteral("leaderboardEmpty"));
        auto* layout = new QVBoxLayout(box);
        for (const auto& [text, px, weight] : {std::tuple{QStringLiteral("🏆"), 56, 400},
                                               std::tuple{t.leaderboard().noDataYet(), 18, 700},
                                               std::tuple{t.leaderboard().startConfirmingOrdersToAppearHere(), 13, 400}}) {
            auto* label = makeLabel(text, px, weight, {}, box);
            label->setAlignment(Qt::AlignCenter);
            layout->addWidget(label);
        }
        m_content->addSpacing(40);
        m_content->addWidget(box);
    }
    m_content->addStretch();
}

QWidget* createLeaderboardView(const QString& storeId, AnalyticsCallsRef calls, QWidget* parent)
{
    return new LeaderboardView(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::analytics
