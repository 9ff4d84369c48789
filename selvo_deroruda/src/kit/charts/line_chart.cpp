#include "selvo_deroruda/src/kit/charts/line_chart.h"

#include "selvo_deroruda/src/kit/charts/chart_model.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace selvo::ui::charts {

double niceInterval(double range)
{
    if (!(range > 0))
        return 1;
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= step * magnitude)
            return step * magnitude;
    return 10 * magnitude;
}

std::pair<double, double> valueBounds(const std::vector<LineSeries>& series)
{
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const auto& line : series)
        for (const auto& p : line.points) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    if (low > high)
        return {0, 1};
    low = std::min(low, 0.0);
    if (high <= low)
        high = low + 1;
    const double step = niceInterval(high - low);
    return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

namespace {

std::pair<double, double> xBounds(const std::vector<LineSeries>& series)
{
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const auto& line : series)
        for (const auto& p : line.points) {
            low = std::min(low, p.x());
            high = std::max(high, p.x());
        }
    if (low > high)
        return {0, 1};
    if (high <= low)
        high = low + 1;
    return {low, high};
}

QPainterPath linePath(const std::vector<QPointF>& points, bool curved)
{
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!curved) {
            path.lineTo(points[i]);
            continue;
        }
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double dx = (b.x() - a.x()) / 3;
        path.cubicTo(a + QPointF(dx, 0), b - QPointF(dx, 0), b);
    }
    return path;
}

}  // namespace

LineChart::LineChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void LineChart::setData(LineChartData data)
{
    m_previous = shownSeries();
    m_data = std::move(data);
    m_touched.reset();
    if (!m_animation) {
        m_animation = new Animation(RootScope::clockOf(this), milliseconds(150), Curve::linear, this);
        connect(m_animation, &Animation::changed, this, qOverload<>(&QWidget::update));
    }
    m_animation->setRaw(0);
    m_animation->forward();
    update();
}

std::vector<LineSeries> LineChart::shownSeries() const
{
    const double t = m_animation ? m_animation->value() : 1.0;
    if (t >= 1 || m_previous.size() != m_data.series.size())
        return m_data.series;
    std::vector<LineSeries> mixed = m_data.series;
    for (std::size_t s = 0; s < mixed.size(); ++s) {
        if (m_previous[s].points.size() != mixed[s].points.size())
            continue;
        for (std::size_t i = 0; i < mixed[s].points.size(); ++i) {
            const double from = m_previous[s].points[i].y();
            mixed[s].points[i].setY(from + (mixed[s].points[i].y() - from) * t);
        }
    }
    return mixed;
}

QRectF LineChart::plotRect() const
{
    QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(m_data.inset));
    box.adjust(m_data.leftReserved, 8, -8, -m_data.bottomReserved);
    return box;
}

std::vector<std::pair<QRectF, QString>> LineChart::placedBottomLabels() const
{
    std::vector<std::pair<QRectF, QString>> labels;
    const QRectF plot = plotRect();
    if (!m_data.bottomLabels || plot.width() <= 0 || plot.height() <= 0)
        return labels;
    const auto [xLow, xHigh] = xBounds(m_data.series);
    const double xStep = m_data.bottomInterval.value_or((xHigh - xLow) / 6);
    QFont font = this->font();
    font.setPixelSize(m_data.bottomLabelPixels);
    font.setBold(false);
    const QFontMetricsF metrics(font);
    const auto bottomLabel = m_data.bottomLabels();
    for (double v = xLow; v <= xHigh + xStep / 1000; v += xStep)
        if (auto text = bottomLabel(v)) {
            const double x = plot.left() + (v - xLow) / (xHigh - xLow) * plot.width();
            const double w = std::min(metrics.horizontalAdvance(*text) + 4, double(width()));
            const double left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
            labels.emplace_back(QRectF(left, plot.bottom() + 8, w, m_data.bottomReserved - 8), std::move(*text));
        }
    // Too narrow for all of them: every n-th, the least n that keeps them apart.
    constexpr double gap = 6;
    const auto apart = [&labels](std::size_t n) {
        for (std::size_t i = 0; i + n < labels.size(); i += n)
            if (labels[i + n].first.left() < labels[i].first.right() + gap)
                return false;
        return true;
    };
    std::size_t n = 1;
    while (n < labels.size() && !apart(n))
        ++n;
    std::vector<std::pair<QRectF, QString>> shown;
    for (std::size_t i = 0; i < labels.size(); i += n)
        shown.push_back(std::move(labels[i]));
    return shown;
}

std::vector<QRectF> LineChart::bottomLabelRects() const
{
    std::vector<QRectF> rects;
    for (const auto& label : placedBottomLabels())
        rects.push_back(label.first);
    return rects;
}

void LineChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto [yLow, yHigh] = valueBounds(m_data.series);
    const auto [xLow, xHigh] = xBounds(m_data.series);
    const auto toView = [&plot, xLow = xLow, xHigh = xHigh, yLow = yLow, yHigh = yHigh](QPointF p) {
        return QPointF(plot.left() + (p.x() - xLow) / (xHigh - xLow) * plot.width(),
                       plot.bottom() - (p.y() - yLow) / (yHigh - yLow) * plot.height());
    };

    QPen grid(m_data.gridColor, 1);
    if (m_data.dashedGrid)
        grid.setDashPattern({4, 4});
    QFont font = this->font();
    font.setPixelSize(m_data.leftLabelPixels);
    font.setBold(m_data.leftLabelBold);
    const double yStep = niceInterval(yHigh - yLow);
    for (double v = yLow; v <= yHigh + yStep / 1000; v += yStep) {
        const double y = toView({xLow, v}).y();
        if (m_data.horizontalGrid) {
            painter.setPen(grid);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        if (m_data.leftLabel)
            if (const auto label = m_data.leftLabel(v)) {
                painter.setFont(font);
                painter.setPen(m_data.labelColor);
                painter.drawText(QRectF(plot.left() - m_data.leftReserved, y - 8, m_data.leftReserved - 4, 16),
                                 Qt::AlignRight | Qt::AlignVCenter, *label);
            }
    }
    const double xStep = m_data.bottomInterval.value_or((xHigh - xLow) / 6);
    font.setPixelSize(m_data.bottomLabelPixels);
    font.setBold(false);
    for (double v = xLow; v <= xHigh + xStep / 1000; v += xStep) {
        const double x = toView({v, yLow}).x();
        if (m_data.verticalGrid) {
            painter.setPen(grid);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    painter.setFont(font);
    painter.setPen(m_data.labelColor);
    for (const auto& [box, text] : placedBottomLabels())
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);

    for (const auto& line : shownSeries()) {
        std::vector<QPointF> points;
        for (const auto& p : line.points)
            points.push_back(toView(p));
        if (points.empty())
            continue;
        const QPainterPath path = linePath(points, line.curved);
        const auto fillArea = [&](const std::pair<QColor, QColor>& colours, double edge) {
            QPainterPath area = path;
            area.lineTo(points.back().x(), edge);
            area.lineTo(points.front().x(), edge);
            area.closeSubpath();
            QLinearGradient gradient(0, plot.top(), 0, plot.bottom());
            gradient.setColorAt(0, colours.first);
            gradient.setColorAt(1, colours.second);
            painter.fillPath(area, gradient);
        };
        if (line.below)
            fillArea(*line.below, plot.bottom());
        if (line.above)
            fillArea(*line.above, plot.top());
        painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    if (!m_touched)
        return;
    const auto lines = tooltipLines();
    QFont tipFont = this->font();
    tipFont.setPixelSize(12);
    tipFont.setBold(true);
    const QFontMetricsF metrics(tipFont);
    double width = 0;
    double height = 8;
    for (const auto& l : lines) {
        for (const QString& part : l.text.split(QLatin1Char('\n'))) {
            width = std::max(width, metrics.horizontalAdvance(part));
            height += metrics.height();
        }
    }
    if (lines.empty())
        return;
    QPointF anchor;
    for (const auto& line : m_data.series)
        if (*m_touched < int(line.points.size())) {
            anchor = toView(line.points[std::size_t(*m_touched)]);
            painter.setPen(QPen(line.color, 1));
            painter.drawLine(QPointF(anchor.x(), plot.top()), QPointF(anchor.x(), plot.bottom()));
            painter.setBrush(line.color);
            painter.drawEllipse(anchor, 4, 4);
            break;
        }
    const QRectF box = placeTooltip(anchor, QSizeF(width + 16, height), QRectF(rect()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_data.tooltipBackground);
    painter.drawRoundedRect(box, 6, 6);
    painter.setFont(tipFont);
    double y = box.top() + 4;
    for (const auto& l : lines)
        for (const QString& part : l.text.split(QLatin1Char('\n'))) {
            painter.setPen(l.color);
            painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()), Qt::AlignCenter, part);
            y += metrics.height();
        }
}

void LineChart::touchAt(QPointF position)
{
    const QRectF plot = plotRect();
    std::size_t count = 0;
    for (const auto& line : m_data.series)
        count = std::max(count, line.points.size());
    if (count == 0 || !plot.contains(position)) {
        m_touched.reset();
        update();
        return;
    }
    const auto [xLow, xHigh] = xBounds(m_data.series);
    const double value = xLow + (position.x() - plot.left()) / plot.width() * (xHigh - xLow);
    int best = 0;
    double distance = std::numeric_limits<double>::max();
    for (const auto& line : m_data.series)
        for (std::size_t i = 0; i < line.points.size(); ++i)
            if (std::abs(line.points[i].x() - value) < distance) {
                distance = std::abs(line.points[i].x() - value);
                best = int(i);
            }
    m_touched = best;
    update();
}

std::vector<LineTooltipLine> LineChart::tooltipLines() const
{
    std::vector<LineTooltipLine> lines;
    if (!m_touched || !m_data.tooltip)
        return lines;
    for (std::size_t s = 0; s < m_data.series.size(); ++s)
        if (*m_touched < int(m_data.series[s].points.size()))
            lines.push_back(m_data.tooltip(int(s), *m_touched));
    return lines;
}

void LineChart::mouseMoveEvent(QMouseEvent* event)
{
    touchAt(event->position());
}

void LineChart::leaveEvent(QEvent*)
{
    m_touched.reset();
    update();
}

}  // namespace selvo::ui::charts
