#include "selvo_deroruda/src/kit/charts/stacked_bar_chart.h"

#include "selvo_deroruda/src/kit/charts/chart_model.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace selvo::ui::charts {

namespace {

constexpr double kStartAxis = 22;
constexpr double kBottomAxis = 22;
constexpr double kTouchSlop = 4;
constexpr double kTooltipWrap = 120;

double lerpValue(double from, double to, double t)
{
    return from + (to - from) * t;
}

// A bar with its top corners rounded and its bottom square.
QPainterPath topRoundedBar(const QRectF& rect, double radius)
{
    const double r = std::min({radius, rect.width() / 2, rect.height()});
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
    path.lineTo(rect.right() - r, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

QString axisValueText(double value)
{
    return std::abs(value - std::round(value)) < 1e-9 ? QString::number(std::llround(value)) : QString();
}

}  // namespace

StackedBarChart::StackedBarChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stackedBarChart"));
    setMouseTracking(true);
    setMinimumHeight(120);
}

StackedBarChart::~StackedBarChart() = default;

void StackedBarChart::setData(StackedBarChartData data)
{
    m_previous = m_data;
    m_data = std::move(data);
    if (m_tooltipBar && *m_tooltipBar >= m_data.bars.size())
        m_tooltipBar.reset();
    if (!m_animation) {
        m_animation = new Animation(RootScope::clockOf(this), milliseconds(150), Curve::linear, this);
        connect(m_animation, &Animation::changed, this, qOverload<>(&QWidget::update));
    }
    m_animation->setRaw(0);
    m_animation->forward();
    update();
}

QRectF StackedBarChart::plotRect() const
{
    return QRectF(kStartAxis, 8, std::max(0.0, width() - kStartAxis - 4), std::max(0.0, height() - 8 - kBottomAxis));
}

double StackedBarChart::yOf(double value) const
{
    const QRectF plot = plotRect();
    const double top = m_data.maxY > 0 ? m_data.maxY : 1;
    return plot.bottom() - std::clamp(value / top, 0.0, 1.0) * plot.height();
}

double StackedBarChart::slotCentre(std::size_t index) const
{
    const QRectF plot = plotRect();
    const double slot = m_data.bars.empty() ? plot.width() : plot.width() / double(m_data.bars.size());
    return plot.left() + (double(index) + 0.5) * slot;
}

QRectF StackedBarChart::barRect(std::size_t index) const
{
    if (index >= m_data.bars.size())
        return {};
    const QRectF plot = plotRect();
    const double slot = plot.width() / double(m_data.bars.size());
    const double width = std::min(m_data.barWidth, slot * 0.8);
    const double top = yOf(m_data.bars[index].total);
    return QRectF(slotCentre(index) - width / 2, top, width, plot.bottom() - top);
}

std::optional<std::size_t> StackedBarChart::barAt(QPointF point) const
{
    for (std::size_t i = 0; i < m_data.bars.size(); ++i) {
        if (m_data.bars[i].total <= 0)
            continue;
        if (barRect(i).adjusted(-kTouchSlop, -kTouchSlop, kTouchSlop, kTouchSlop).contains(point))
            return i;
    }
    return std::nullopt;
}

void StackedBarChart::showTooltipFor(std::optional<std::size_t> index)
{
    if (index && (*index >= m_data.bars.size() || !m_data.bars[*index].tooltip))
        index.reset();
    if (index == m_tooltipBar)
        return;
    m_tooltipBar = index;
    update();
}

void StackedBarChart::mouseMoveEvent(QMouseEvent* event)
{
    showTooltipFor(barAt(event->position()));
}

void StackedBarChart::mousePressEvent(QMouseEvent* event)
{
    showTooltipFor(barAt(event->position()));
}

void StackedBarChart::leaveEvent(QEvent* event)
{
    showTooltipFor(std::nullopt);
    QWidget::leaveEvent(event);
}

void StackedBarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const double t = m_animation ? m_animation->value() : 1.0;

    // Grid lines and value labels.
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    if (m_data.gridInterval > 0 && m_data.maxY > 0) {
        p.setPen(QPen(m_data.gridColor, 1));
        for (double v = 0; v <= m_data.maxY + 1e-9; v += m_data.gridInterval)
            p.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
    }
    if (m_data.labelInterval > 0 && m_data.maxY > 0) {
        p.setPen(m_data.axisLabelColor);
        for (double v = 0; v <= m_data.maxY + 1e-9; v += m_data.labelInterval)
            p.drawText(QRectF(0, yOf(v) - 7, kStartAxis - 4, 14), Qt::AlignRight | Qt::AlignVCenter, axisValueText(v));
    }

    QFont segmentFont = font();
    segmentFont.setPixelSize(9);
    segmentFont.setWeight(QFont::Bold);
    const bool animatePrevious = m_previous.bars.size() == m_data.bars.size();
    for (std::size_t i = 0; i < m_data.bars.size(); ++i) {
        const StackedBar& bar = m_data.bars[i];
        p.setFont(small);
        p.setPen(m_data.axisLabelColor);
        p.drawText(QRectF(slotCentre(i) - 30, plot.bottom() + 7, 60, kBottomAxis - 7),
                   Qt::AlignHCenter | Qt::AlignTop, bar.axisLabel);
        const StackedBar* before = animatePrevious ? &m_previous.bars[i] : nullptr;
        const double total = lerpValue(before ? before->total : 0, bar.total, t);
        if (bar.total <= 0 && total <= 0)
            continue;
        const QRectF full = barRect(i);
        const QRectF shown(full.left(), yOf(total), full.width(), plot.bottom() - yOf(total));
        const QPainterPath outline = topRoundedBar(shown, m_data.topRadius);
        p.fillPath(outline, bar.fill);
        p.save();
        p.setClipPath(outline);
        for (std::size_t s = 0; s < bar.segments.size(); ++s) {
            const StackedBarSegment& segment = bar.segments[s];
            const StackedBarSegment* old = before && s < before->segments.size() ? &before->segments[s] : nullptr;
            const double from = lerpValue(old ? old->from : 0, segment.from, t);
            const double to = lerpValue(old ? old->to : 0, segment.to, t);
            const QRectF box(shown.left(), yOf(to), shown.width(), yOf(from) - yOf(to));
            p.fillRect(box, segment.color);
            if (segment.label.isEmpty() || box.height() < 10)
                continue;
            p.setFont(segmentFont);
            p.setPen(QColor(0, 0, 0, 115));
            p.drawText(box.translated(0, 0.5), Qt::AlignCenter, segment.label);
            p.setPen(Qt::white);
            p.drawText(box, Qt::AlignCenter, segment.label);
        }
        p.restore();
    }
    if (m_tooltipBar)
        paintTooltip(p, *m_tooltipBar);
}

void StackedBarChart::paintTooltip(QPainter& p, std::size_t index)
{
    const StackedBar& bar = m_data.bars[index];
    if (!bar.tooltip)
        return;
    QFont tipFont = font();
    tipFont.setPixelSize(11);
    const QFontMetricsF metrics(tipFont);
    // Always laid out left to right, centred, wrapped at 120.
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
    const QRectF measured = metrics.boundingRect(QRectF(0, 0, kTooltipWrap, 1000), flags, *bar.tooltip);
    const double lines = std::max(1.0, std::round(measured.height() / metrics.lineSpacing()));
    const QSizeF size(measured.width() + 16, lines * metrics.height() * 1.35 + 8);
    const QRectF box = placeTooltip(QPointF(slotCentre(index), barRect(index).top()), size, QRectF(rect()));
    p.setPen(Qt::NoPen);
    p.setBrush(m_data.tooltipBackground);
    p.drawRoundedRect(box, 6, 6);
    p.save();
    p.setPen(m_data.tooltipText);
    p.setFont(tipFont);
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(QRectF(box.center().x() - kTooltipWrap / 2, box.top(), kTooltipWrap, box.height()), flags, *bar.tooltip);
    p.restore();
}

}  // namespace selvo::ui::charts
