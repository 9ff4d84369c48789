#include "selvo_deroruda/src/shared/lor_report/lor_panel_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_leaderboard.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/charts/stacked_bar_chart.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

const i18n::TranslationsProductsViewLorPanelAr& lorPanelTexts(const QObject* object)
{
    return lorTranslations(object).productsView().lorPanel();
}

// A rounded card in the surface-container colour.
class LorCard final : public QWidget {
public:
    explicit LorCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16), theme.colors.surfaceContainer);
        p.setPen(QPen(withOpacity(theme.colors.outlineVariant, 0.6), 1));
        p.drawPath(roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16));
    }
};

// A painted strip, circle or bar in fixed colours.
class LorPaintBox final : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRectF&, const Theme&)>;
    LorPaintBox(QSize size, Painter paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint))
    {
        if (size.width() > 0)
            setFixedWidth(size.width());
        setFixedHeight(size.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, QRectF(rect()), RootScope::themeOf(this));
    }

private:
    Painter m_paint;
};

QLabel* lorLabel(const QString& text, int pixelSize, bool bold, QWidget* parent, const QColor& color = {})
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    if (bold)
        font.setWeight(QFont::Bold);
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

QWidget* lorStrip(const QColor& color, int width, QWidget* parent)
{
    return new LorPaintBox(QSize(width, 4), [color](QPainter& p, const QRectF& r, const Theme&) {
        p.fillPath(roundedRect(r, 2), color);
    }, parent);
}

QWidget* heroTile(const QString& label, const QString& value, const QColor& accent, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* tile = new QWidget(parent);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);
    column->addWidget(lorStrip(accent, 18, tile));
    column->addWidget(lorLabel(label, 11, false, tile, theme.colors.onSurfaceVariant));
    auto* figure = lorLabel(value, 22, true, tile, theme.colors.onSurface);
    figure->setObjectName(QStringLiteral("lorHeroValue"));
    column->addWidget(figure);
    return tile;
}

QWidget* breakdownTile(const QString& label, std::int64_t value, const QColor& color, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* tile = new QWidget(parent);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    QColor strip = color;
    strip.setAlpha(255);
    column->addWidget(lorStrip(strip, 0, tile));
    auto* figure = lorLabel(QString::number(value), 18, true, tile, theme.colors.onSurface);
    figure->setAlignment(Qt::AlignCenter);
    column->addWidget(figure);
    auto* caption = lorLabel(label, 11, false, tile, theme.colors.onSurfaceVariant);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return tile;
}

QWidget* verticalDivider(QWidget* parent)
{
    return new LorPaintBox(QSize(1, 48), [](QPainter& p, const QRectF& r, const Theme& theme) {
        p.fillRect(r, theme.colors.outlineVariant);
    }, parent);
}

}  // namespace

const i18n::Translations& lorTranslations(const QObject* object)
{
    return RootScope::translationsOf(object);
}

QWidget* makeLorPanelHeader(const QString& title, std::function<void()> onRefresh, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("lorPanelHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new LorPaintBox(QSize(44, 44), [](QPainter& p, const QRectF& r, const Theme& t) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(t.colors.primary, 0.14));
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        paintGlyph(p, r, icons::rounded("stacked_bar_chart"), t.colors.primary, 22);
    }, header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = lorLabel(title, 16, true, header, theme.colors.onSurface);
    heading->setObjectName(QStringLiteral("lorPanelTitle"));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    auto* sub = lorLabel(QString(), 12, false, header, theme.colors.onSurfaceVariant);
    sub->setObjectName(QStringLiteral("lorPanelSubtitle"));
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto* refresh = new QToolButton(header);
    refresh->setObjectName(QStringLiteral("lorPanelRefresh"));
    refresh->setAutoRaise(true);
    refresh->setIconSize(QSize(20, 20));
    refresh->setFixedSize(36, 36);
    auto* spinner = new SelvoAnimatedLogo(refresh);
    spinner->setObjectName(QStringLiteral("lorPanelSpinner"));
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner->setGeometry(6, 6, 24, 24);
    spinner->hide();
    QObject::connect(refresh, &QToolButton::clicked, header, [onRefresh = std::move(onRefresh)] { onRefresh(); });
    row->addWidget(refresh);
    return header;
}

void showLorPanelHeader(QWidget* header, const QString& subtitle, bool loading)
{
    if (auto* sub = header->findChild<QLabel*>(QStringLiteral("lorPanelSubtitle")))
        sub->setText(subtitle);
    auto* refresh = header->findChild<QToolButton*>(QStringLiteral("lorPanelRefresh"));
    if (!refresh)
        return;
    refresh->setToolTip(lorTranslations(header).leaderboard().refresh());
    refresh->setIcon(loading ? QIcon()
                             : glyphIcon(icons::rounded("refresh"), RootScope::themeOf(header).colors.onSurfaceVariant, 20));
    if (auto* spinner = refresh->findChild<QWidget*>(QStringLiteral("lorPanelSpinner")))
        spinner->setVisible(loading);
}

QWidget* makeLorKpiCard(const LiteOrdersReport& report, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    const auto& t = lorPanelTexts(parent);
    auto* card = new LorCard(parent);
    card->setObjectName(QStringLiteral("lorKpiCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    const auto totals = lorDayTotals(&report);
    std::int64_t windowSum = 0;
    for (const std::int64_t total : totals)
        windowSum += total;
    auto* heroes = new QHBoxLayout;
    heroes->setSpacing(4);
    heroes->addWidget(heroTile(t.report(), QString::number(report.totalOrders), theme.colors.primary, card), 1);
    heroes->addWidget(verticalDivider(card));
    heroes->addWidget(heroTile(t.n8d(), QString::number(windowSum), theme.colors.secondary, card), 1);
    heroes->addWidget(verticalDivider(card));
    heroes->addWidget(heroTile(t.peak() + QStringLiteral(" · ") + t.bestDay(), lorPeakText(report),
                               theme.colors.tertiary, card), 1);
    column->addLayout(heroes);

    const auto sums = lorColumnSums(report);
    auto* mix = new LorPaintBox(QSize(0, 8), [sums](QPainter& p, const QRectF& r, const Theme& th) {
        const QPainterPath track = roundedRect(r, 4);
        // As reals and over the shown parts only: two counts near the 64-bit edge
        // or a negative one leave the bar whole.
        double all = 0;
        for (const std::int64_t sum : sums)
            all += double(std::max<std::int64_t>(sum, 0));
        if (all <= 0) {
            p.fillPath(track, withOpacity(th.colors.outlineVariant, 0.45));
            return;
        }
        p.setClipPath(track);
        // From the start side, in the order of the tiles under it.
        const bool rtl = p.layoutDirection() == Qt::RightToLeft;
        double x = rtl ? r.right() : r.left();
        for (int part = 0; part < 3; ++part) {
            if (sums[std::size_t(part)] <= 0)
                continue;
            const double w = r.width() * double(sums[std::size_t(part)]) / all;
            p.fillRect(QRectF(rtl ? x - w : x, r.top(), w, r.height()), lorStatusColor(part));
            x += rtl ? -w : w;
        }
    }, card);
    mix->setObjectName(QStringLiteral("lorMixBar"));
    column->addWidget(mix);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    tiles->addWidget(breakdownTile(t.done(), sums[0], lorStatusColor(0), card), 1);
    tiles->addWidget(breakdownTile(t.canceled(), sums[1], lorStatusColor(1), card), 1);
    tiles->addWidget(breakdownTile(t.other(), sums[2], QColor(0x86, 0x86, 0x86), card), 1);
    column->addLayout(tiles);
    return card;
}

QWidget* makeLorBarsCard(const LiteOrdersReport& report, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    const auto& t = lorPanelTexts(parent);
    auto* card = new LorCard(parent);
    card->setObjectName(QStringLiteral("lorBarsCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* chart = new charts::StackedBarChart(card);
    chart->setObjectName(QStringLiteral("lorStackedBars"));
    chart->setFixedHeight(250);
    const auto labels = lorDayLabels(report, t.today());
    chart->setData(lorStackedBars(report, labels,
                                  {.total = t.total(), .completed = t.completed(), .cancelled = t.cancelled(),
                                   .other = t.other(),
                                   .labelled = [&g = lorTranslations(parent).g()](const QString& label, const QString& value) {
                                       return g.labelled(label, value);
                                   }},
                                  {.barFill = theme.colors.surfaceContainerHighest, .grid = theme.colors.outline,
                                   .axisLabel = theme.colors.onSurfaceVariant,
                                   .tooltipText = theme.colors.onInverseSurface,
                                   .tooltipBackground = theme.colors.inverseSurface}));
    column->addWidget(chart);

    auto* legend = new QHBoxLayout;
    legend->addStretch(1);
    const QString names[] = {t.completed(), t.cancelled(), t.other()};
    for (int part = 0; part < 3; ++part) {
        QColor dot = lorStatusColor(part);
        if (part == 2)
            dot = QColor(0x86, 0x86, 0x86, 140);
        legend->addWidget(new LorPaintBox(QSize(10, 10), [dot](QPainter& p, const QRectF& r, const Theme&) {
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(r);
        }, card));
        legend->addWidget(lorLabel(names[part], 12, false, card, theme.colors.onSurface));
        legend->addSpacing(8);
    }
    legend->addStretch(1);
    column->addLayout(legend);
    auto* caption = lorLabel(t.eachBarOrdersThatDayStacked(), 11, false, card, theme.colors.onSurfaceVariant);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return card;
}

QWidget* makeLorErrorCard(std::function<void()> onRetry, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    const auto& t = lorPanelTexts(parent);
    auto* card = new LorCard(parent);
    card->setObjectName(QStringLiteral("lorErrorCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* message = lorLabel(t.couldNotLoadLatestData(), 13, false, card, theme.colors.error);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    auto* retry = new QPushButton(t.retry(), card);
    retry->setObjectName(QStringLiteral("lorRetryButton"));
    retry->setProperty("variant", QStringLiteral("tonal"));
    QObject::connect(retry, &QPushButton::clicked, card, [onRetry = std::move(onRetry)] { onRetry(); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return card;
}

}  // namespace selvo::ui
