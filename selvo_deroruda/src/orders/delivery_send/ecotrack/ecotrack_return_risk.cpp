// The Ecotrack return-risk panel: one scoring request for the customers' phones,
// then a painted card per number.
#include "selvo/core/http_types.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_return_risk.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace selvo::ui {

namespace {

constexpr int kRiskCardHeight = 120;
constexpr int kRiskCardGap = 8;

const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kOrange(0xF5, 0x7C, 0x00);
const QColor kRed(0xC6, 0x28, 0x28);

QColor levelColor(RiskLevel level) { return level == RiskLevel::high ? kRed : level == RiskLevel::medium ? kOrange : kGreen; }

QString levelText(const QWidget* context, RiskLevel level)
{
    const auto& r = RootScope::translationsOf(context).ordersView().returnRisk();
    return level == RiskLevel::high ? r.highRisk() : level == RiskLevel::medium ? r.mediumRisk() : r.lowRisk();
}

// The cards, painted: a list of numbers can be long.
class RiskCards final : public QWidget {
public:
    RiskCards(std::vector<std::string> phones, std::map<std::string, EcotrackScore> scores, QWidget* parent)
        : QWidget(parent), m_phones(std::move(phones)), m_scores(std::move(scores))
    {
        setObjectName(QStringLiteral("returnRiskCards"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumHeight(height(m_phones.size()));
    }
    [[nodiscard]] static int height(std::size_t cards)
    {
        return cards == 0 ? 0 : static_cast<int>(cards) * (kRiskCardHeight + kRiskCardGap) - kRiskCardGap;
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, height(m_phones.size())}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCard(QPainter& p, const QRectF& card, const std::string& phone) const;

    std::vector<std::string> m_phones;
    std::map<std::string, EcotrackScore> m_scores;
};

void RiskCards::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect dirty = event->rect();
    for (std::size_t i = 0; i < m_phones.size(); ++i) {
        const QRectF card(0, static_cast<double>(i) * (kRiskCardHeight + kRiskCardGap), width(), kRiskCardHeight);
        if (card.bottom() < dirty.top() || card.top() > dirty.bottom())
            continue;
        paintCard(p, card, m_phones[i]);
    }
}

void RiskCards::paintCard(QPainter& p, const QRectF& card, const std::string& phone) const
{
    const Theme& theme = RootScope::themeOf(this);
    const ColorScheme& cs = theme.colors;
    const Qt::LayoutDirection dir = layoutDirection();
    const bool rtl = dir == Qt::RightToLeft;
    const auto found = m_scores.find(phone);
    const RiskFigures f = riskFigures(found != m_scores.end() ? std::optional(found->second) : std::nullopt);
    // A number the answer lacks (or beyond those sent) has no level of its own.
    const QColor level = f.hasData ? levelColor(f.level) : cs.onSurfaceVariant;

    p.setPen(QPen(cs.outlineVariant, 1));
    p.setBrush(cs.surfaceContainerLow);
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    const QRectF inner = card.adjusted(12, 10, -12, -10);
    const auto place = [&](const QRectF& r) { return mirrored(r, inner, dir); };
    // First line: phone icon, number, level badge at the far end.
    const QRectF line(inner.left(), inner.top(), inner.width(), 28);
    paintGlyph(p, place(QRectF(line.left(), line.top(), 24, 28)), icons::rounded("call"), cs.onSurfaceVariant, 18, rtl);
    const QString badgeText =
        f.hasData ? levelText(this, f.level) : RootScope::translationsOf(this).ordersView().returnRisk().noDataAvailable();
    QFont badgeFont = theme.text.labelMedium.withWeight(600).font();
    const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badgeText) + 20;
    const QRectF badge = place(QRectF(line.right() - badgeWidth, line.top() + 2, badgeWidth, 24));
    p.setPen(QPen(level, 1));
    p.setBrush(withOpacity(level, 0.12));
    p.drawRoundedRect(badge, 12, 12);
    p.setFont(badgeFont);
    p.setPen(level);
    p.drawText(badge, Qt::AlignCenter, badgeText);
    p.setFont(theme.text.titleSmall.withWeight(700).font());
    p.setPen(cs.onSurface);
    const QRectF number = place(QRectF(line.left() + 30, line.top(), line.width() - 36 - badgeWidth, 28));
    // Phone numbers read left to right in every language.
    p.drawText(number, Qt::AlignVCenter | startSide(dir),
               elidedInOwnDirection(QFontMetricsF(p.font()), QString::fromStdString(phone), number.width()));

    // Second line: four equal columns, figure over caption.
    const auto& r = RootScope::translationsOf(this).ordersView().returnRisk();
    const struct {
        QString figure;
        QColor color;
        QString caption;
    } columns[] = {
        {QString::number(f.delivered), kGreen, r.delivered()},
        {QString::number(f.failed), kRed, r.failedDelivery()},
        {QString::number(f.total), cs.onSurface, r.totalOrders()},
        {QString::number(f.percentage) + u'%', level, r.riskPercentage()},
    };
    const double columnWidth = inner.width() / 4;
    const QFont figureFont = theme.text.titleMedium.withWeight(700).font();
    const QFont captionFont = theme.text.labelSmall.font();
    for (int c = 0; c < 4; ++c) {
        const QRectF cell = place(QRectF(inner.left() + c * columnWidth, line.bottom() + 6, columnWidth, inner.bottom() - line.bottom() - 6));
        p.setFont(figureFont);
        p.setPen(columns[c].color);
        p.drawText(QRectF(cell.left(), cell.top(), cell.width(), 26), Qt::AlignCenter, columns[c].figure);
        p.setFont(captionFont);
        p.setPen(cs.onSurfaceVariant);
        const QRectF caption(cell.left() + 2, cell.top() + 26, cell.width() - 4, cell.height() - 26);
        drawWrappedText(p, caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, columns[c].caption);
    }
}

// A centred tinted box: the no-data and error views.
QWidget* messageBox(const QString& objectName, const QColor& tint, const char* glyph, const QString& title,
                    const QString& detail, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                           .arg(objectName, withOpacity(tint, 0.10).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(8);
    auto* icon = new QLabel(box);
    icon->setPixmap(glyphIcon(icons::rounded(glyph), tint, 48).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* heading = new QLabel(title, box);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(heading);
    auto* sub = new QLabel(detail, box);
    sub->setAlignment(Qt::AlignCenter);
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("color: grey;"));
    column->addWidget(sub);
    return box;
}

// Under the error's title: the courier's own message, else why no answer came
// (already in the interface's language), else a plea to try later.
QString failureDetail(const std::exception_ptr& failure, const QWidget* context)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpException& e) {
        if (const Json message = e.body()["message"]; message.isString() && !message->get<std::string>().empty())
            return QString::fromStdString(message->get<std::string>());
        if (e.kind() != HttpException::Kind::BadResponse)
            return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return RootScope::translationsOf(context).ordersView().returnRisk().pleaseTryAgainLater();
}

class ReturnRiskView final : public QWidget {
public:
    explicit ReturnRiskView(std::vector<std::string> phones, QWidget* parent = nullptr)
        : QWidget(parent), m_phones(std::move(phones))
    {
        setObjectName(QStringLiteral("returnRiskPanel"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 8);
        column->setSpacing(12);
        auto* header = new QHBoxLayout;
        auto* headerIcon = new QLabel(this);
        headerIcon->setPixmap(glyphIcon(icons::rounded("warning"), kOrange, 22).pixmap(22, 22));
        header->addWidget(headerIcon);
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("returnRiskTitle"));
        m_title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
        header->addWidget(m_title, 1);
        column->addLayout(header);
        m_area = new QVBoxLayout;
        column->addLayout(m_area, 1);
    }

    // Until the answer is in, a progress ring.
    void showScores(std::vector<std::pair<std::string, EcotrackScore>> scores)
    {
        m_scores = std::move(scores);
        m_failure = nullptr;
        m_answered = true;
        render();
    }
    void showFailure(std::exception_ptr failure)
    {
        m_failure = std::move(failure);
        m_answered = true;
        render();
    }
    // Texts are read once the view sits in the window.
    void render()
    {
        const auto& r = RootScope::translationsOf(this).ordersView().returnRisk();
        const QString count = QString::number(m_phones.size());
        m_title->setText(i18n::fillTokens(r.returnRiskNumber(), {{u"count", count}}));
        retireLayoutItems(m_area);
        if (!m_answered) {
            auto* progress = new CircularProgress(this);
            progress->setObjectName(QStringLiteral("returnRiskLoading"));
            m_area->addStretch(1);
            m_area->addWidget(progress, 0, Qt::AlignCenter);
            m_area->addStretch(1);
            return;
        }
        if (m_failure) {
            m_area->addWidget(messageBox(QStringLiteral("returnRiskError"), kRed, "error",
                                         r.errorOccurredWhileCheckingReturnRisk(), failureDetail(m_failure, this), this));
            m_area->addStretch(1);
            return;
        }
        if (m_scores.empty()) {
            m_area->addWidget(messageBox(QStringLiteral("returnRiskNoData"), kOrange, "info", r.noDataAvailable(),
                                         r.noReturnRiskInformationFoundFor(), this));
            m_area->addStretch(1);
            return;
        }
        auto* summary = new QWidget(this);
        summary->setObjectName(QStringLiteral("returnRiskSummary"));
        summary->setAttribute(Qt::WA_StyledBackground);
        summary->setStyleSheet(QStringLiteral("#returnRiskSummary { background: %1; border-radius: 10px; }")
                                   .arg(withOpacity(kGreen, 0.10).name(QColor::HexArgb)));
        auto* line = new QHBoxLayout(summary);
        line->setContentsMargins(12, 10, 12, 10);
        auto* check = new QLabel(summary);
        check->setPixmap(glyphIcon(icons::rounded("check_circle"), kGreen, 22).pixmap(22, 22));
        line->addWidget(check, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* checked = new QLabel(i18n::fillTokens(r.checkedPhoneNumber(), {{u"count", count}}), summary);
        checked->setObjectName(QStringLiteral("returnRiskChecked"));
        checked->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kGreen.name()));
        texts->addWidget(checked);
        auto* found = new QLabel(i18n::fillTokens(r.foundDataForNumber(), {{u"count", QString::number(m_scores.size())}}),
                                 summary);
        found->setObjectName(QStringLiteral("returnRiskFound"));
        found->setStyleSheet(QStringLiteral("color: grey;"));
        texts->addWidget(found);
        line->addLayout(texts, 1);
        m_area->addWidget(summary);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(new RiskCards(m_phones, {m_scores.begin(), m_scores.end()}, scroll));
        m_area->addWidget(scroll, 1);
    }

    [[nodiscard]] QSize sizeHint() const override { return {400, 520}; }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            render();
    }

private:
    std::vector<std::string> m_phones;
    std::vector<std::pair<std::string, EcotrackScore>> m_scores;
    std::exception_ptr m_failure;
    bool m_answered = false;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_area = nullptr;
};

QCoro::Task<> loadScores(QPointer<ReturnRiskView> view, Store store, std::vector<std::string> phones,
                         DeliveryCallsRef calls)
{
    std::vector<std::pair<std::string, EcotrackScore>> scores;
    std::exception_ptr failure;
    try {
        EcotrackDeliveryService service(*store.integrations.ecotrack, calls->client, store.id);
        scores = co_await service.getScoring(phones, QString::fromStdString(store.id));
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // An answer after the panel closed is dropped.
    if (!view)
        co_return;
    if (failure)
        view->showFailure(std::move(failure));
    else
        view->showScores(std::move(scores));
}

}  // namespace

RiskFigures riskFigures(const std::optional<EcotrackScore>& score)
{
    RiskFigures f;
    if (score) {
        f.hasData = true;
        f.delivered = score->delivered;
        f.failed = score->failed;
    }
    // A courier's counts may be any integers: the total stops at the 64-bit ends, the share is taken apart.
    if (__builtin_add_overflow(f.delivered, f.failed, &f.total))
        f.total = f.failed > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    if (f.total >= 1) {
        const double share = static_cast<double>(f.failed) / (static_cast<double>(f.delivered) + static_cast<double>(f.failed));
        f.percentage = static_cast<int>(std::round(std::clamp(share, 0.0, 1.0) * 100.0));
    }
    f.level = f.percentage >= 50 ? RiskLevel::high : f.percentage < 25 ? RiskLevel::low : RiskLevel::medium;
    return f;
}

std::vector<std::string> riskPhones(const OrderRefs& selected, const Order& row)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    const auto add = [&](const std::optional<std::string>& phone) {
        if (phone && !phone->empty() && seen.insert(*phone).second)
            out.push_back(*phone);
    };
    if (selected.empty())
        add(row.customerPhone);
    for (const OrderRef& o : selected)
        add(o->customerPhone);
    return out;
}

void showEcotrackReturnRisk(QWidget* context, const OrderRefs& selected, const Order& order, const std::optional<Store>& store,
                            DeliveryCallsRef calls)
{
    std::vector<std::string> phones = riskPhones(selected, order);
    if (phones.empty()) {
        showSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().returnRisk().noPhoneNumbersAvailableToCheck();
        });
        return;
    }
    if (!store || !store->integrations.ecotrack || !store->integrations.ecotrack->active) {
        showSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().deliveryServices().ecotrackServiceIsNotAvailable();
        });
        return;
    }
    auto* view = new ReturnRiskView(phones);
    auto* close = new QPushButton;
    showWording(close, [](const i18n::Translations& texts) { return texts.ordersView().close(); }, context);
    close->setObjectName(QStringLiteral("returnRiskClose"));
    close->setProperty("variant", QStringLiteral("text"));
    StandardPanelContent::Options o;
    o.actions = {close};
    auto* content = new StandardPanelContent(view, o);
    const QPointer<Route> route(openPanel(context, content));
    view->render();
    QObject::connect(close, &QPushButton::clicked, content, [route] {
        if (route)
            route->dismiss();
    });
    loadScores(QPointer<ReturnRiskView>(view), *store, std::move(phones), std::move(calls));
}

}  // namespace selvo::ui
