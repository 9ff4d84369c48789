#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace selvo::ui {

class Animation;
class Clock;

// The badge's numbers for a controller value (0..1, eased in and out).
struct CompetitionPulse final {
    double scale = 1.0;   // 1.0 .. 1.15
    double glow = 0.3;    // 0.3 .. 0.8
    double arrowShift = 0;  // scale × 2 − 2: 0 .. 0.3
    [[nodiscard]] static CompetitionPulse at(double controller);
};

// The picture's top-left corner in a space of `size`.
[[nodiscard]] QPointF competitionPictureOrigin(QSizeF size);
// The badge's picture on the platform's public file storage.
[[nodiscard]] QString competitionBadgePictureUrl();

// Paints the badge into `rect`: the turned picture, the pulsing emblem, the
// title and subtitle and the arrow; mirrored right to left.
void paintCompetitionBadge(QPainter& painter, const QRectF& rect, double controller, const QString& title,
                           const QString& subtitle, const QImage* picture, Qt::LayoutDirection direction);

// A controller running 1500 ms forward and back again while someone holds it,
// on the scope's clock.
class CompetitionPulseDriver final : public QObject {
    Q_OBJECT
public:
    CompetitionPulseDriver(Clock* clock, QObject* parent = nullptr);
    ~CompetitionPulseDriver() override;
    void setRunning(bool running);
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] double value() const;

signals:
    void changed();

private:
    std::unique_ptr<Animation> m_animation;
    bool m_running = false;
};

// The badge on its own, pulsing from when it is shown.
class CompetitionBadge final : public QWidget {
    Q_OBJECT
public:
    explicit CompetitionBadge(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {320, 120}; }
    [[nodiscard]] double controller() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CompetitionPulseDriver* driver();
    QPointer<CompetitionPulseDriver> m_driver;
};

}  // namespace selvo::ui
