#pragma once

#include "selvo_deroruda/src/shell/stores/flappy_bird_world.h"

#include <QObject>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace selvo::ui {

class Clock;
class ClockTimer;

// A process-wide observable number: the background game's shown speed in
// km/h, 0.0 until a game has run. Notifies only when the value changes.
class SpeedNotifier final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);

signals:
    void changed(double value);

private:
    double m_value = 0.0;
};

// The background blur of a photograph for the game's speed: none below 30
// km/h, then (speed − 30) / 10, at most 15.
[[nodiscard]] double backgroundBlurForSpeed(double speed);

// The small side-scrolling game over the stores home's photograph. Nothing
// shows until a tap or the space bar starts it; from then on it runs on the
// scope's clock and publishes its speed through speedNotifier().
class FlappyBirdGame final : public QWidget {
    Q_OBJECT
public:
    explicit FlappyBirdGame(QWidget* parent = nullptr, FlappyBirdSimulation::Random random = {});
    ~FlappyBirdGame() override;

    [[nodiscard]] static SpeedNotifier& speedNotifier();

    [[nodiscard]] const FlappyBirdSimulation& simulation() const { return m_simulation; }
    [[nodiscard]] FlappyBirdSimulation& simulation() { return m_simulation; }
    [[nodiscard]] bool isRunning() const { return m_frames != nullptr; }

    // One frame of the running game, as the clock calls it.
    void frame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void jump();
    [[nodiscard]] Clock* clock() const;

    FlappyBirdSimulation m_simulation;
    std::unique_ptr<ClockTimer> m_frames;
    std::optional<std::chrono::milliseconds> m_lastTick;
};

}  // namespace selvo::ui
