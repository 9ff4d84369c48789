#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace selvo::ui {
class Animation;
}

namespace selvo::ui::charts {

struct StackedBarSegment final {
    double from = 0;  // axis units
    double to = 0;
    QColor color;
    QString label;  // drawn inside the segment when it fits
};

struct StackedBar final {
    double total = 0;  // 0: an invisible bar
    QColor fill;       // behind the segments, shows through their gaps
    std::vector<StackedBarSegment> segments;
    std::optional<QString> tooltip;  // none: touching the bar shows nothing
    QString axisLabel;
};

struct StackedBarChartData final {
    std::vector<StackedBar> bars;
    double maxY = 3;
    double gridInterval = 1;
    double labelInterval = 1;  // value labels on the start axis
    double barWidth = 37;
    double topRadius = 5;
    QColor gridColor;
    QColor axisLabelColor;
    QColor tooltipText;
    QColor tooltipBackground;
};

// A bar chart with stacked segments over horizontal grid lines, value labels
// on the left, a label under each bar and a tooltip for the bar under the
// pointer. The time axis runs left to right in both directions. Changes of
// the data animate over 150 ms on the scope's clock.
class StackedBarChart final : public QWidget {
    Q_OBJECT
public:
    explicit StackedBarChart(QWidget* parent = nullptr);
    ~StackedBarChart() override;

    void setData(StackedBarChartData data);
    [[nodiscard]] const StackedBarChartData& data() const { return m_data; }

    // Geometry, for hit tests and tests.
    [[nodiscard]] QRectF plotRect() const;
    [[nodiscard]] QRectF barRect(std::size_t index) const;  // at the final heights
    [[nodiscard]] std::optional<std::size_t> barAt(QPointF point) const;
    [[nodiscard]] std::optional<std::size_t> tooltipBar() const { return m_tooltipBar; }
    void showTooltipFor(std::optional<std::size_t> index);

    [[nodiscard]] QSize sizeHint() const override { return {360, 250}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] double yOf(double value) const;
    [[nodiscard]] double slotCentre(std::size_t index) const;
    void paintTooltip(QPainter& painter, std::size_t index);

    StackedBarChartData m_data;
    StackedBarChartData m_previous;
    Animation* m_animation = nullptr;
    std::optional<std::size_t> m_tooltipBar;
};

}  // namespace selvo::ui::charts
