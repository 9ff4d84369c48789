#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace selvo::ui {
class Animation;
}

namespace selvo::ui::charts {

// One line of a line chart; the areas below and above it fill with vertical
// gradients (top colour, bottom colour) when given.
struct LineSeries final {
    std::vector<QPointF> points;
    QColor color;
    double width = 2;
    bool curved = false;
    std::optional<std::pair<QColor, QColor>> below;
    std::optional<std::pair<QColor, QColor>> above;
};

struct LineTooltipLine final {
    QString text;
    QColor color;
};

struct LineChartData final {
    std::vector<LineSeries> series;
    // Axis labels; a label function is asked for every position the chart
    // chooses. The bottom one is made afresh at the start of every painting.
    std::function<std::optional<QString>(double)> leftLabel;
    std::function<std::function<std::optional<QString>(double)>()> bottomLabels;
    double leftReserved = 22;
    double bottomReserved = 22;
    std::optional<double> bottomInterval;  // absent: chosen from the range
    bool horizontalGrid = true;
    bool verticalGrid = false;
    bool dashedGrid = false;
    QColor gridColor = QColor(128, 128, 128, 51);
    QColor labelColor = Qt::gray;
    int leftLabelPixels = 10;
    bool leftLabelBold = false;
    int bottomLabelPixels = 10;
    // The tooltip text of one touched point (series index, point index).
    std::function<LineTooltipLine(int series, int point)> tooltip;
    QColor tooltipBackground = QColor(40, 40, 40, 230);
    QMargins inset;
};

// The value axis: a round interval giving about five lines over [min, max].
[[nodiscard]] double niceInterval(double range);
[[nodiscard]] std::pair<double, double> valueBounds(const std::vector<LineSeries>& series);

// A painted line chart of several series with gradients, axis labels and a
// tooltip for the position under the pointer. As the stacked bars, it keeps
// x growing to the right and the value labels on the left in both directions.
class LineChart final : public QWidget {
    Q_OBJECT
public:
    explicit LineChart(QWidget* parent = nullptr);
    void setData(LineChartData data);
    [[nodiscard]] const LineChartData& data() const { return m_data; }
    // The point index nearest to the pointer, when it is over the plot.
    [[nodiscard]] std::optional<int> touchedPoint() const { return m_touched; }
    // Touches the point nearest to a plot position (as the pointer does).
    void touchAt(QPointF position);
    // The tooltip lines the chart shows for the touched point.
    [[nodiscard]] std::vector<LineTooltipLine> tooltipLines() const;
    // The bottom labels' boxes as painted now, left to right; too many to fit apart, every n-th shows.
    [[nodiscard]] std::vector<QRectF> bottomLabelRects() const;
    [[nodiscard]] QSize sizeHint() const override { return {400, 250}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QRectF plotRect() const;
    [[nodiscard]] std::vector<std::pair<QRectF, QString>> placedBottomLabels() const;

    // The series as drawn: a change of values runs from the previous ones over 150 ms.
    [[nodiscard]] std::vector<LineSeries> shownSeries() const;

    LineChartData m_data;
    std::vector<LineSeries> m_previous;
    Animation* m_animation = nullptr;
    std::optional<int> m_touched;
};

}  // namespace selvo::ui::charts
