#pragma once

#include "selvo_deroruda/src/kit/core/animation.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

namespace selvo::ui {

// One stroke of the mark drawn from `start` to `end` (fractions of its length).
struct SelvoLogoLeg {
    QColor color;
    double baseStrokeWidth = 0;
    double cornerRadius = 0;
    bool reverse = false;
    double start = 0;
    double end = 1;
    double widthMultiplier = 1;
    bool operator==(const SelvoLogoLeg&) const = default;
};
void paintSelvoLogoLeg(QPainter& painter, const QSizeF& size, const SelvoLogoLeg& leg);

// The mark at any completion: two legs in a 17 × 30 box, the short one 40 %
// high painted first.
struct SelvoLogo {
    double strokeWidthFactor = 0.4;
    double cornerRadiusFactor = 0.7;
    bool reverseTall = false;
    double start = 0;
    double end = 1;
    double widthMultiplier = 1;
    QColor color;
    std::optional<QColor> tallColor;
};
// Paints the mark centred in `box` at aspect ratio 17/30.
void paintSelvoLogo(QPainter& painter, const QRectF& box, const SelvoLogo& logo);
[[nodiscard]] QRectF selvoLogoRect(const QRectF& box);

// The branded loading indicator: the mark drawn and erased in a loop, or drawn
// up to `progress` when one is set. Out of sight it ends its round and waits.
class SelvoAnimatedLogo final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QColor> color;
        milliseconds duration{500};
        milliseconds pauseDuration{500};
        QColor backgroundColor = QColor::fromRgba(0x496D6D6D);
        std::optional<double> progress;
        double strokeWidthFactor = 0.4;
        double cornerRadiusFactor = 0.7;
    };

    explicit SelvoAnimatedLogo(QWidget* parent = nullptr);
    SelvoAnimatedLogo(Options options, QWidget* parent = nullptr);

    void setProgress(std::optional<double> progress);
    [[nodiscard]] QSize sizeHint() const override { return {30, 30}; }

    // What the next frame draws (for tests).
    [[nodiscard]] SelvoLogo frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startCycle();
    void ensureControllers();

    Options m_options;
    Animation* m_draw = nullptr;
    Animation* m_erase = nullptr;
    Animation* m_progress = nullptr;
    Animation* m_fade = nullptr;
    std::unique_ptr<SeenFrames> m_gap;  // before the next round: counts only while seen
    double m_progressFrom = 0;
    double m_progressTo = 0;
    bool m_waiting = false;
    bool m_erasing = false;
    bool m_started = false;
};

}  // namespace selvo::ui
