#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_risk_banner.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include <nlohmann/json.hpp>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace selvo::ui {

namespace {

QString riskValueText(const Json& value)
{
    if (value.isString())
        return QString::fromStdString(value->get<std::string>());
    if (value.isNull())
        return {};
    return QString::fromStdString(value->dump());
}

Glyph riskGlyph(ReturnRiskLevel level)
{
    switch (level) {
    case ReturnRiskLevel::veryHigh:
    case ReturnRiskLevel::high:
        return icons::rounded("report");
    case ReturnRiskLevel::medium:
        return icons::rounded("warning");
    case ReturnRiskLevel::low:
        break;
    }
    return icons::rounded("verified_user");
}

}  // namespace

std::optional<EcotrackReturnRisk> ecotrackReturnRisk(const Json& scoreValue, const Json& totalValue)
{
    bool scoreOk = false;
    double score = riskValueText(scoreValue).toDouble(&scoreOk);
    if (!scoreOk)
        score = 0;
    bool totalOk = false;
    const qint64 total = riskValueText(totalValue).trimmed().toLongLong(&totalOk);
    if (!totalOk || total <= 0 || !std::isfinite(score))
        return std::nullopt;
    const double returned = std::round(double(total) - double(total) * score);
    ReturnRiskLevel level = ReturnRiskLevel::low;
    if (score <= 0.1)
        level = ReturnRiskLevel::veryHigh;
    else if (score <= 0.3)
        level = ReturnRiskLevel::high;
    else if (score <= 0.7)
        level = ReturnRiskLevel::medium;
    return EcotrackReturnRisk{level, qint64(returned), total};
}

std::optional<EcotrackReturnRisk> ecotrackReturnRiskOf(const Json& metadata)
{
    if (!metadata.isObject())
        return std::nullopt;
    const Json score = metadata["riskOfReturnScoreInEcotrack"];
    const Json total = metadata["totalPreviousOrdersInEcotrack"];
    if (score.isNull() || total.isNull())
        return std::nullopt;
    return ecotrackReturnRisk(score, total);
}

QString returnRiskText(const i18n::Translations& texts, const EcotrackReturnRisk& risk)
{
    const auto& t = texts.ordersView().returnRisk();
    switch (risk.level) {
    case ReturnRiskLevel::veryHigh:
        return t.veryHighReturnRiskOfOrders(risk.returned, risk.total);
    case ReturnRiskLevel::high:
        return t.highReturnRiskOfOrdersReturned(risk.returned, risk.total);
    case ReturnRiskLevel::medium:
        return t.mediumReturnRiskOfOrdersReturned(risk.returned, risk.total);
    case ReturnRiskLevel::low:
        break;
    }
    return t.lowReturnRiskOfOrdersReturned(risk.returned, risk.total);
}

QColor returnRiskColor(ReturnRiskLevel level)
{
    switch (level) {
    case ReturnRiskLevel::veryHigh:
    case ReturnRiskLevel::high:
        return QColor(0xD3, 0x2F, 0x2F);
    case ReturnRiskLevel::medium:
        return QColor(0xEF, 0x6C, 0x00);
    case ReturnRiskLevel::low:
        break;
    }
    return QColor(0x2E, 0x7D, 0x32);
}

void paintEcotrackRiskBanner(QPainter& p, const QRectF& rect, const EcotrackReturnRisk& risk, const QString& text,
                             Qt::LayoutDirection direction)
{
    const QColor color = returnRiskColor(risk.level);
    p.save();
    p.fillRect(rect, withOpacity(color, 0.1));
    QFont font = p.font();
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const double textWidth = std::min(metrics.horizontalAdvance(text), rect.width() - 40);
    const double width = 14 + 10 + textWidth;
    const double left = rect.left() + (rect.width() - width) / 2;
    QRectF icon(left, rect.center().y() - 7, 14, 14);
    QRectF label(left + 24, rect.top(), textWidth, rect.height());
    const QRectF row(left, rect.top(), width, rect.height());
    icon = mirrored(icon, row, direction);
    label = mirrored(label, row, direction);
    paintGlyph(p, icon, riskGlyph(risk.level), color, 14);
    p.setFont(font);
    p.setPen(color);
    p.drawText(label, Qt::AlignVCenter | Qt::AlignHCenter, elidedInOwnDirection(QFontMetricsF(metrics), text, textWidth));
    p.restore();
}

EcotrackRiskBanner::EcotrackRiskBanner(Json score, Json total, QWidget* parent)
    : QWidget(parent), m_risk(ecotrackReturnRisk(score, total))
{
    setObjectName(QStringLiteral("ecotrackRiskBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!m_risk)
        setFixedHeight(0);
}

QString EcotrackRiskBanner::text() const
{
    return m_risk ? returnRiskText(storesTexts(this), *m_risk) : QString();
}

QSize EcotrackRiskBanner::sizeHint() const { return m_risk ? QSize(200, kEcotrackRiskBannerHeight) : QSize(0, 0); }

void EcotrackRiskBanner::paintEvent(QPaintEvent*)
{
    if (!m_risk)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintEcotrackRiskBanner(p, rect(), *m_risk, text(), layoutDirection());
}

}  // namespace selvo::ui
