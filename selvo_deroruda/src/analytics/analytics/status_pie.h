#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QStackedWidget;

namespace selvo::ui {
namespace charts {
class PieChart;
}
}  // namespace selvo::ui

namespace selvo::ui::analytics {

using StatusCounts = std::array<std::int64_t, 7>;  // in status order

// The seven status tiles (count, share chip, bar; a tap opens that status;
// one Tab stop whose Left and Right walk the tiles, Enter and Space open one)
// above the gapped pie around a disc with the total, or a no-data message
// when the total is 0. The highlighted section starts at draft and survives
// new counts.
class StatusPieView final : public QWidget {
    Q_OBJECT
public:
    // Read as they are shown, so they follow a language switch.
    struct Texts {
        Wording all;
        Wording noData;
    };
    StatusPieView(std::function<void(int status)> onTileTap, QWidget* parent = nullptr);

    void setCounts(const StatusCounts& counts, std::int64_t total, Texts texts);
    [[nodiscard]] int highlighted() const { return m_highlighted; }
    [[nodiscard]] charts::PieChart* pie() const { return m_pie; }
    [[nodiscard]] QWidget* tile(int status) const;
    [[nodiscard]] bool showsNoData() const;
    [[nodiscard]] std::int64_t total() const { return m_total; }
    // The word the disc paints over the total.
    [[nodiscard]] QString centreText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshSections();
    void setStripStop(QWidget* stop);

    std::function<void(int)> m_onTileTap;
    StatusCounts m_counts{};
    std::int64_t m_total = 0;
    int m_highlighted = 0;
    std::array<QWidget*, 7> m_tiles{};
    QStackedWidget* m_area;
    QWidget* m_pieArea;
    charts::PieChart* m_pie;
    QWidget* m_noData;
};

// The loading picture of the overview's pie: the animated logo, wobbling,
// with an arrow circling it on a wavy orbit and a fading trail.
class AnimatedArrowWidget final : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedArrowWidget(QWidget* child, QWidget* parent = nullptr);
    ~AnimatedArrowWidget() override;
    [[nodiscard]] std::size_t trailSize() const { return m_trail.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tick();

    QWidget* m_child;
    QWidget* m_overlay;
    SeenFrames m_frames;  // while seen
    std::int64_t m_startMs = -1;
    std::vector<QPointF> m_trail;
    QPointF m_arrow;

    friend class ArrowOverlay;
};

}  // namespace selvo::ui::analytics
