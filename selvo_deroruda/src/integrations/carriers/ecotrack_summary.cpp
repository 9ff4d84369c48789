#include "selvo_deroruda/src/integrations/carriers/ecotrack_summary.h"

#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/whole_text.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_card.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcRatesCopy)

namespace selvo::ui::integrations {

QString summaryMetricText(double value)
{
    return wholeText(std::trunc(value));
}

QString summaryPercentText(double ratio)
{
    return QString::number(std::isfinite(ratio) ? ratio * 100.0 : 0.0, 'f', 1) + QLatin1Char('%');
}

double summaryShare(double a, double b)
{
    const double sum = a + b;
    return sum == 0 ? 0.0 : a / sum;
}

std::pair<int, int> summaryWeights(double a, double b)
{
    // Scaled down first: two huge amounts would sum to infinity.
    const double scale = std::max(std::abs(a), std::abs(b));
    if (scale == 0 || !std::isfinite(scale))
        return {0, 0};
    const double sum = a / scale + b / scale;
    if (sum == 0)
        return {0, 0};
    const auto weight = [&](double x) { return int(std::round(std::clamp(1000 * (x / scale) / sum, 0.0, 1000.0))); };
    return {weight(a), weight(b)};
}

int summaryBarValue(double ratio)
{
    return int(std::round(std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) * 1000 : 0.0));
}

namespace {

const QColor kGreen(0x43A047), kOrange(0xFB8C00), kBlue(0x1E88E5), kTeal(0x00897B), kPurple(0x8E24AA),
    kRed(0xE53935), kIndigo(0x3949AB);

QWidget* tileFrame(QVBoxLayout*& column)
{
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("summaryTile"));
    tile->setStyleSheet(QStringLiteral(".QFrame { border: 1px solid rgba(0,0,0,0.08); border-radius: 12px; }"));
    column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    return tile;
}

QLabel* styled(const QString& text, int size, int weight, const QColor& color)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

QWidget* metricTile(const char* icon, const QString& label, double value, const QColor& color, const char* tileName)
{
    const QString name = QString::fromLatin1(tileName);
    QVBoxLayout* column = nullptr;
    QWidget* tile = tileFrame(column);
    tile->setObjectName(name);
    auto* head = new QHBoxLayout;
    head->addWidget(new GlyphView(icons::rounded(icon), color, 16));
    QLabel* caption = styled(label, 12, 500, QColor(0x757575));
    caption->setMinimumWidth(0);
    head->addWidget(caption, 1);
    column->addLayout(head);
    QLabel* figure = styled(summaryMetricText(value), 20, 700, color);
    figure->setObjectName(name + QStringLiteral("Value"));
    column->addWidget(figure);
    return tile;
}

QWidget* progressTile(const QString& label, double ratio, const QColor& color, const char* tileName)
{
    const QString name = QString::fromLatin1(tileName);
    QVBoxLayout* column = nullptr;
    QWidget* tile = tileFrame(column);
    tile->setObjectName(name);
    auto* head = new QHBoxLayout;
    head->addWidget(new GlyphView(icons::rounded("trending_up", true), color, 16));  // rising towards the reading end
    head->addWidget(styled(label, 12, 500, QColor(0x757575)), 1);
    column->addLayout(head);
    auto* row = new QHBoxLayout;
    auto* bar = new QProgressBar;
    bar->setRange(0, 1000);
    bar->setValue(summaryBarValue(ratio));
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(%1,%2,%3,26); border: none; border-radius: 4px; }"
                                      "QProgressBar::chunk { background: %4; border-radius: 4px; }")
                           .arg(color.red())
                           .arg(color.green())
                           .arg(color.blue())
                           .arg(color.name()));
    row->addWidget(bar, 1);
    QLabel* percent = styled(summaryPercentText(ratio), 18, 700, color);
    percent->setObjectName(name + QStringLiteral("Value"));
    row->addWidget(percent);
    column->addLayout(row);
    return tile;
}

// Green then orange segments in the ratio of their weights; painted.
class DistributionBar final : public QWidget {
public:
    DistributionBar(double a, double b) : m_weights(summaryWeights(a, b)) { setFixedHeight(12); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0, 1, 0, -1);
        QPainterPath clip;
        clip.addRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setClipPath(clip);
        p.fillRect(box, QColor(0, 0, 0, 20));
        const int total = m_weights.first + m_weights.second;
        if (total == 0)
            return;
        const double firstWidth = box.width() * m_weights.first / total;
        QRectF first(box.left(), box.top(), firstWidth, box.height());
        QRectF second(box.left() + firstWidth, box.top(), box.width() - firstWidth, box.height());
        if (layoutDirection() == Qt::RightToLeft) {
            first.moveRight(box.right());
            second.moveLeft(box.left());
        }
        QColor green = kGreen, orange = kOrange;
        green.setAlphaF(0.85);
        orange.setAlphaF(0.85);
        p.fillRect(first, green);
        p.fillRect(second, orange);
    }

private:
    std::pair<int, int> m_weights;
};

QWidget* distribution(double a, double b, const QString& firstLabel, const QString& secondLabel, const char* barName)
{
    const QString name = QString::fromLatin1(barName);
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new DistributionBar(a, b), 1);
    QLabel* end = styled(a + b == 0 ? QString::fromUtf8("—") : QStringLiteral("100%"), 12, 600, {});
    end->setObjectName(name + QStringLiteral("End"));
    row->addWidget(end);
    column->addLayout(row);
    auto* legend = new QWidget;
    auto* flow = new FlowLayout(legend, 12, 4);
    const auto dot = [&](const QColor& color, const QString& text, const QString& dotName) {
        auto* entry = new QWidget;
        auto* line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 0, 0, 0);
        auto* square = new QLabel;
        square->setFixedSize(10, 10);
        square->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(color.name()));
        line->addWidget(square);
        QLabel* caption = styled(text, 11, 400, QColor(0x757575));
        caption->setObjectName(dotName);
        line->addWidget(caption);
        flow->addWidget(entry);
    };
    dot(kGreen, firstLabel + QLatin1Char(' ') + summaryPercentText(summaryShare(a, b)), name + QStringLiteral("First"));
    dot(kOrange, secondLabel + QLatin1Char(' ') + summaryPercentText(a + b == 0 ? 0.0 : summaryShare(b, a)),
        name + QStringLiteral("Second"));
    column->addWidget(legend);
    return box;
}

QWidget* grid(const QList<QList<QWidget*>>& rows)
{
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    int r = 0;
    for (const auto& row : rows) {
        if (row.size() == 1)
            layout->addWidget(row.first(), r, 0, 1, 2);
        else
            for (int c = 0; c < row.size(); ++c)
                layout->addWidget(row[c], r, c);
        ++r;
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return box;
}

}  // namespace

struct EcotrackSummaryCard::Answers {
    std::optional<EcotrackFinanceData> finance;
    std::optional<EcotrackStatisticsData> stats;
};

namespace {

// Both requests of one load, started together; the first failure wins.
QCoro::Task<> loadBoth(QPointer<EcotrackSummaryCard> card, Store store, CarrierCallsRef calls,
                       std::function<void(std::optional<EcotrackFinanceData>, std::optional<EcotrackStatisticsData>, bool)> done)
{
    std::optional<EcotrackFinanceData> finance;
    std::optional<EcotrackStatisticsData> stats;
    bool failed = false;
    try {
        auto financeTask = calls->ecotrackFinance(*store.integrations.ecotrack, store.id);
        auto statsTask = calls->ecotrackStatistics(*store.integrations.ecotrack, store.id);
        try {
            finance = co_await std::move(financeTask);
        } catch (...) {
            failed = true;
            qCWarning(lcRatesCopy).noquote() << "Ecotrack summary: finance" << describeSaveFailure(std::current_exception());
        }
        try {
            stats = co_await std::move(statsTask);
        } catch (...) {
            failed = true;
            qCWarning(lcRatesCopy).noquote() << "Ecotrack summary: statistics" << describeSaveFailure(std::current_exception());
        }
    } catch (...) {
        failed = true;
    }
    if (card)
        done(std::move(finance), std::move(stats), failed);
}

}  // namespace

EcotrackSummaryCard::EcotrackSummaryCard(CarrierCallsRef calls, QWidget* parent)
    : QWidget(parent), m_calls(std::move(calls)), m_answers(std::make_unique<Answers>())
{
    setObjectName(QStringLiteral("ecotrackSummaryCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
}

EcotrackSummaryCard::~EcotrackSummaryCard() = default;

bool EcotrackSummaryCard::event(QEvent* event)
{
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Polish) && !m_holder) {
        m_holder = ReraviriStoresBloc::of(this);
        if (m_holder) {
            connect(m_holder, &ReraviriStoresBloc::stateChanged, this, [this] { follow(); });
            QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::LanguageChange && m_content)
        render();
    return QWidget::event(event);
}

void EcotrackSummaryCard::follow()
{
    const bool connected = m_holder && m_holder->state().store && m_holder->state().store->integrations.ecotrack;
    setVisible(connected);
    if (connected && !m_started) {
        m_started = true;
        refresh();
        return;
    }
    if (connected && !m_content)
        render();
}

void EcotrackSummaryCard::refresh()
{
    if (!m_holder || !m_holder->state().store || !m_holder->state().store->integrations.ecotrack)
        return;
    m_loading = true;
    m_failed = false;
    render();
    QPointer<EcotrackSummaryCard> self(this);
    startDetached(loadBoth(self, *m_holder->state().store, m_calls,
                           [self](std::optional<EcotrackFinanceData> finance, std::optional<EcotrackStatisticsData> stats,
                                  bool failed) {
                               if (!self)
                                   return;
                               self->m_loading = false;
                               self->m_failed = failed;
                               if (!failed) {
                                   self->m_answers->finance = std::move(finance);
                                   self->m_answers->stats = std::move(stats);
                               }
                               self->render();
                           }));
}

void EcotrackSummaryCard::setView(View view)
{
    if (view == m_view)
        return;
    m_view = view;
    render();
}

void EcotrackSummaryCard::render()
{
    const auto& f = RootScope::translationsOf(this).app().integrations().ecotrack().finance();
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    auto* card = new SelvoCard(this);
    card->setObjectName(QStringLiteral("ecotrackSummaryFrame"));
    card->contentLayout()->setContentsMargins(14, 14, 14, 14);
    QWidget* inner = nullptr;
    const auto centred = [&](QList<QWidget*> parts, const char* name) {
        auto* box = new QWidget;
        box->setObjectName(QString::fromLatin1(name));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 16, 0, 16);
        for (QWidget* part : parts)
            column->addWidget(part, 0, Qt::AlignHCenter);
        return box;
    };
    if (m_loading) {
        auto* logo = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{.color = QColor(0x448AFF)}, nullptr);
        logo->setFixedSize(36, 36);
        inner = centred({logo, styled(f.loadingFinancialData(), 13, 400, QColor(0x9E9E9E))}, "ecotrackSummaryLoading");
    } else if (m_failed) {
        auto* retry = new QPushButton(glyphIcon(icons::rounded("sync"), RootScope::themeOf(this).colors.primary, 16),
                                      f.refresh());
        retry->setObjectName(QStringLiteral("ecotrackSummaryRefresh"));
        retry->setProperty("variant", QStringLiteral("text"));
        connect(retry, &QPushButton::clicked, this, [this] { refresh(); });
        inner = centred({new GlyphView(icons::rounded("warning"), QColor(0xFFAB40), 28),
                         styled(f.failedToLoadFinancialData(), 13, 500, QColor(0xFF5252)), retry},
                        "ecotrackSummaryError");
    } else if (!m_answers->finance || !m_answers->stats) {
        inner = centred({styled(f.noFinancialDataAvailable(), 13, 400, QColor(0x9E9E9E))}, "ecotrackSummaryEmpty");
    } else {
        inner = buildData();
    }
    card->setChild(inner);
    m_content = card;
    layout()->addWidget(card);
}

QWidget* EcotrackSummaryCard::buildData()
{
    const auto& e = RootScope::translationsOf(this).app().integrations().ecotrack();
    const auto& f = e.finance();
    const auto& s = e.statistics();
    const Theme& theme = RootScope::themeOf(this);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ecotrackSummaryData"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // Header: the badge and the end button lead to the store's integrations hub.
    auto* header = new QHBoxLayout;
    const QString target = m_holder && m_holder->state().store
                               ? QStringLiteral("/stores/") + QString::fromStdString(m_holder->state().store->id) +
                                     QStringLiteral("/integrations")
                               : QString();
    const auto open = [this, target] {
        if (Navigation* navigation = Navigation::of(this); navigation && !target.isEmpty())
            navigation->go(target);
    };
    auto* badge = new QPushButton(QStringLiteral("ET"));
    badge->setObjectName(QStringLiteral("ecotrackSummaryBadge"));
    badge->setFixedSize(40, 40);
    badge->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: 800; border-radius: 20px; border: none;"
                                        " padding: 0px; min-width: 40px; font-size: 13px;"
                                        " background: qconicalgradient(cx:0.5, cy:0.5, angle:0, stop:0 #2979FF,"
                                        " stop:0.5 #7C4DFF, stop:1 #1DE9B6); }"));
    connect(badge, &QPushButton::clicked, this, open);
    header->addWidget(badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(styled(e.ecotrack(), 15, 700, {}));
    titles->addWidget(styled(f.financialSummary(), 12, 400, QColor(0x757575)));
    header->addLayout(titles, 1);
    auto* go = new QPushButton(
        glyphIcon(icons::rounded("open_in_new", true), theme.colors.primary, 18, layoutDirection() == Qt::RightToLeft), {});
    go->setObjectName(QStringLiteral("ecotrackSummaryOpen"));
    go->setProperty("variant", QStringLiteral("text"));
    connect(go, &QPushButton::clicked, this, open);
    header->addWidget(go);
    column->addLayout(header);

    // The view toggle: two equal segments.
    auto* toggle = new QHBoxLayout;
    const auto segment = [&](View view, const char* icon, const QString& label, const char* name) {
        const bool selected = m_view == view;
        const QColor ink = selected ? theme.colors.primary : QColor(0x9E9E9E);
        auto* button = new QPushButton(glyphIcon(icons::rounded(icon), ink, 16), label);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setChecked(selected);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-radius: 10px; padding: 6px; background: %3; }")
                .arg(ink.name(), selected ? theme.colors.primary.name() : QStringLiteral("rgba(0,0,0,0.1)"),
                     selected ? QStringLiteral("rgba(%1,%2,%3,38)")
                                    .arg(theme.colors.primary.red())
                                    .arg(theme.colors.primary.green())
                                    .arg(theme.colors.primary.blue())
                              : QStringLiteral("transparent")));
        connect(button, &QPushButton::clicked, this, [this, view] { setView(view); });
        toggle->addWidget(button, 1);
    };
    segment(View::finance, "account_balance_wallet", f.financialSummary(), "ecotrackSummaryFinanceView");
    segment(View::stats, "bar_chart", s.statistics(), "ecotrackSummaryStatsView");
    column->addLayout(toggle);

    if (m_view == View::finance) {
        const EcotrackFinanceData& d = *m_answers->finance;
        const double rate = summaryShare(d.amountsEncaissed, d.amountsNotEncaissed);
        column->addWidget(grid(QList<QList<QWidget*>>{{metricTile("check_circle", f.totalCollected(), d.encaissed, kGreen, "summaryCollected"),
                                 metricTile("schedule", f.notCollected(), d.notEncaissed, kOrange, "summaryNotCollected")},
                                {metricTile("payments", f.receivedFunds(), d.paymentReady, kBlue, "summaryReceived"),
                                 progressTile(f.collectionRate(), rate, kTeal, "summaryCollectionRate")},
                                {distribution(d.amountsEncaissed, d.amountsNotEncaissed, f.totalCollected(),
                                              f.notCollected(), "summaryFinanceBar")}}));
    } else {
        const EcotrackStatisticsData& d = *m_answers->stats;
        const double total = double(d.global.total);
        const double delivery = total == 0 ? 0.0 : double(d.global.livred) / total;
        const double returns = total == 0 ? 0.0 : double(d.global.retours) / total;
        const double today = d.todayAct.expedie == 0 ? 0.0 : double(d.todayAct.delivered) / double(d.todayAct.expedie);
        column->addWidget(grid(QList<QList<QWidget*>>{{metricTile("inventory_2", s.total(), total, kBlue, "summaryTotal"),
                                 metricTile("local_shipping", s.delivered(), double(d.global.livred), kGreen, "summaryDelivered")},
                                {metricTile("assignment_return", s.returns(), double(d.global.retours), kOrange, "summaryReturns"),
                                 metricTile("hourglass_top", s.inProcessing(), double(d.global.enTraitement), kPurple,
                                        "summaryInProcessing")},
                                {progressTile(f.deliveryRate(), delivery, kTeal, "summaryDeliveryRate"),
                                 progressTile(f.returnRate(), returns, kRed, "summaryReturnRate")},
                                {progressTile(f.todaySuccess(), today, kIndigo, "summaryTodaySuccess")},
                                {distribution(double(d.global.livred), double(d.global.retours), s.delivered(), s.returns(),
                                              "summaryStatsBar")}}));
    }
    return box;
}

}  // namespace selvo::ui::integrations
