#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace selvo::ui {
class ClockTimer;
}

namespace selvo::ui::voice {

// The five level values of the moving bars at `t`: each runs 0.3 → 1 → 0.3
// over 2 × (800 + 200 k) ms through an ease-in-out curve.
[[nodiscard]] std::array<double, 5> soundWaveLevels(std::chrono::milliseconds t);
// The bars of a w × h canvas: five moving ones, then the still zig-zag.
[[nodiscard]] std::vector<QRectF> soundWaveBars(double width, double height, const std::array<double, 5>& levels);
// Primary container at 5 % (dark) or 3 % (light).
[[nodiscard]] QColor soundWaveColor(const QColor& primaryContainer, bool dark);

// The studio's faint sound-wave background; it moves on the scope clock while shown.
class SoundWaveBackground final : public QWidget {
    Q_OBJECT
public:
    explicit SoundWaveBackground(QWidget* parent = nullptr);
    ~SoundWaveBackground() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<ClockTimer> m_frames;
};

}  // namespace selvo::ui::voice
