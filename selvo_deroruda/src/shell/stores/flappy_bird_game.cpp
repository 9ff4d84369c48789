#include "selvo_deroruda/src/shell/stores/flappy_bird_game.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace selvo::ui {

void SpeedNotifier::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed(value);
}

double backgroundBlurForSpeed(double speed)
{
    if (speed < 30)
        return 0;
    return std::clamp((speed - 30) / 10, 0.0, 15.0);
}

FlappyBirdGame::FlappyBirdGame(QWidget* parent, FlappyBirdSimulation::Random random)
    : QWidget(parent)
    , m_simulation(std::move(random))
{
    setObjectName(QStringLiteral("flappyBirdGame"));
    // A click starts it and gives it the space bar; it is no Tab stop, and never
    // takes the focus by itself (a keyboard user's first Tab would mark the photo).
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_simulation.onSpeedChanged = [](double speed) { speedNotifier().setValue(speed); };
}

FlappyBirdGame::~FlappyBirdGame() = default;

SpeedNotifier& FlappyBirdGame::speedNotifier()
{
    static auto* notifier = new SpeedNotifier();  // lives as long as the process
    return *notifier;
}

Clock* FlappyBirdGame::clock() const
{
    return RootScope::clockOf(this);
}

void FlappyBirdGame::jump()
{
    const bool starting = !m_simulation.world().started;
    m_simulation.jump();
    if (starting) {
        m_lastTick = clock()->now();
        m_frames = clock()->start(std::chrono::milliseconds(16), true, this, [this] { frame(); });
    }
    update();
}

void FlappyBirdGame::frame()
{
    if (!m_simulation.world().started)
        return;
    const auto now = clock()->now();
    const double dt = m_lastTick ? std::chrono::duration<double>(now - *m_lastTick).count() : FlappyBirdSimulation::kTick;
    m_lastTick = now;
    if (m_simulation.advance(dt) > 0)
        update();
    speedNotifier().setValue(m_simulation.world().displaySpeed());
}

void FlappyBirdGame::paintEvent(QPaintEvent*)
{
    if (!m_simulation.world().started)
        return;
    QPainter painter(this);
    paintFlappyBirdGame(painter, m_simulation.world());
}

void FlappyBirdGame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_simulation.resize(width(), height());
}

void FlappyBirdGame::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    jump();
    event->accept();
}

void FlappyBirdGame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat())
            jump();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FlappyBirdGame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_simulation.resize(width(), height());
}

}  // namespace selvo::ui
