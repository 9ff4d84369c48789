#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {
class Animation;
}

namespace selvo::ui::charts {

// One section of a gapped pie: its share, colour, outer radius and an optional
// badge placed three quarters out from the hole.
struct PieSection final {
    double value = 0;
    QColor color;
    double radius = 40;
    std::optional<QString> badge;
    bool operator==(const PieSection&) const = default;
};

struct PieSlice final {
    double startDegrees = 0;  // clockwise from the top
    double spanDegrees = 0;
    double inner = 0;
    double outer = 0;
    QPointF badgeCentre;
};

// The slices of `sections` around `centre` with a hole of `centreSpace` and
// `gap` units between neighbours; sections of value 0 get no angle.
[[nodiscard]] std::vector<PieSlice> pieSlices(const std::vector<PieSection>& sections, QPointF centre,
                                              double centreSpace, double gap);
// The badge boxes of `slices` (an empty size: no badge, an empty box back).
// Each is centred on its badge centre, or moved the least (straight up or
// down first, then sideways and aslant; inside `bounds` where it can) so that
// it meets no box placed before it and stays out of the `hole` of that radius
// around `centre`, where the chart's own label sits; the highlighted and then
// the wider slices keep their place first.
[[nodiscard]] std::vector<QRectF> pieBadgeRects(const std::vector<PieSlice>& slices, const std::vector<QSizeF>& sizes,
                                                const QRectF& bounds, QPointF centre = {}, double hole = 0);
// The section under `point`, -1 over the chart but off every section.
[[nodiscard]] int pieSectionAt(const std::vector<PieSlice>& slices, QPointF centre, QPointF point);

// A painted pie with a hole; reports every pointer event as the touched
// section (-1 off the sections, nothing on leave).
class PieChart final : public QWidget {
    Q_OBJECT
public:
    explicit PieChart(QWidget* parent = nullptr);

    void setSections(std::vector<PieSection> sections);
    void setCentreSpace(double radius);
    void setGap(double gap);
    [[nodiscard]] const std::vector<PieSection>& sections() const { return m_sections; }
    // The badge boxes as painted now (empty for sections without a badge).
    [[nodiscard]] std::vector<QRectF> badgeRects() const;
    // Called with the touched index, or nullopt when the event has no touch result.
    std::function<void(std::optional<int>)> onTouch;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void report(QPointF position);
    [[nodiscard]] QFont badgeFont() const;
    [[nodiscard]] std::vector<QRectF> badgeRects(const std::vector<PieSlice>& slices) const;

    // The sections as drawn: a change runs from the previous ones over 150 ms.
    [[nodiscard]] std::vector<PieSection> shown() const;

    std::vector<PieSection> m_sections;
    std::vector<PieSection> m_previous;
    Animation* m_animation = nullptr;
    double m_centreSpace = 70;
    double m_gap = 3;
};

}  // namespace selvo::ui::charts
