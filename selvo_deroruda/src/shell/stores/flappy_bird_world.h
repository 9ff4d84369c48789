#pragma once

#include <QRgb>
#include <QSizeF>

#include <functional>
#include <vector>

class QPainter;

namespace selvo::ui {

// Positions of the bird, coins, bombs, air defences and rockets are fractions
// of the game area (x of its width, y of its height, 0 at the top-left);
// particles and trail heights are in pixels. Velocities are per tick (1/60 s).
struct Coin {
    double x = 0, y = 0;
    double vx = 0, vy = 0;  // push from blasts, decays
    bool collected = false;
    int collectedTicks = 0;
};

struct Bomb {
    double x = 0, y = 0;
    double rotation = 0, spin = 0;  // radians, radians per tick
    double pulse = 0;                // phase of the size pulse
    bool exploded = false;
    int explodedTicks = 0;
};

struct AirDefense {
    double x = 0, y = 0;
    double drift = 0;  // added to x each tick
    int cooldown = 0;  // ticks until it may fire
    double aimAngle = 0;
};

struct Rocket {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    double rotation = 0;  // nose direction
    bool exploded = false;
    int explodedTicks = 0;
};

struct Particle {
    double x = 0, y = 0;  // pixels
    double vx = 0, vy = 0;
    double size = 0;  // radius
    int life = 0, maxLife = 1;
    QRgb color = 0xFFFFFFFF;
};

struct TrailPoint {
    double distance = 0;  // world distance when made
    double x = 0;         // bird x then (fraction)
    double y = 0;         // bird centre then (pixels)
    double life = 1;      // 1 down to 0
    int age = 0;
};

// Everything the painter draws: the state of one game.
struct FlappyBirdWorld {
    double width = 400, height = 300;
    double birdX = 0.2, birdY = 0.5;
    double birdVx = 0, birdVy = 0;
    double gravityPhase = 90;  // 0..90: the vertical pull
    int phaseDirection = -1;
    int hudCounter = 0;
    int coinCount = 0;
    bool started = false;
    std::vector<Coin> coins;
    std::vector<Bomb> bombs;
    std::vector<AirDefense> airDefenses;
    std::vector<Rocket> rockets;
    std::vector<Particle> particles;
    std::vector<TrailPoint> trail;
    double shake = 0;  // 0..1
    int shakeTicks = 0;
    double speed = 0.005;  // world scroll per tick, fraction of the width
    double distance = 0;   // sum of speed over ticks

    [[nodiscard]] double birdRadius() const { return 0.05 * height; }
    // The speed shown, in km/h: speed × 60 × 10 × 3.6.
    [[nodiscard]] double displaySpeed() const { return speed * 2160; }
};

// The background game's rules: fixed 1/60 s steps driven by the frames, at
// most 10 steps and 0.25 s of time per frame; every random draw comes from the
// given source (uniform in [0, 1)).
class FlappyBirdSimulation final {
public:
    using Random = std::function<double()>;

    static constexpr double kTick = 1.0 / 60.0;

    // A seeded source from the system when none is given.
    explicit FlappyBirdSimulation(Random random = {});

    [[nodiscard]] const FlappyBirdWorld& world() const { return m_world; }
    [[nodiscard]] FlappyBirdWorld& world() { return m_world; }

    void resize(double width, double height);
    // The first input starts the game without lifting the bird; later ones
    // lift it, or turn the pull around while it is at its top.
    void jump();
    // A frame `dt` seconds after the previous one; the number of ticks run.
    int advance(double dt);
    // One step.
    void tick();

    // Called with the shown speed when a coin makes the world faster.
    std::function<void(double)> onSpeedChanged;

private:
    void updateEarthPhysics();
    void updateTrail();
    void moveAndPrune();
    void spawn();
    void checkCollisions();
    void fireRocket(AirDefense& turret);
    void hit(double penalty);
    void coinBurst(double x, double y);
    void explosion(double x, double y, double distance);
    void shockwave(double x, double y);
    [[nodiscard]] double random() { return m_random(); }

    FlappyBirdWorld m_world;
    Random m_random;
    double m_accumulator = 0;
};

// Paints the game in an area of `size`: nothing before it has started.
void paintFlappyBirdGame(QPainter& painter, const FlappyBirdWorld& world);

}  // namespace selvo::ui
