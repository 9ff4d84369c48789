#include "selvo_deroruda/src/shell/stores/flappy_bird_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace selvo::ui {

namespace {

constexpr double kSimPi = std::numbers::pi;
constexpr QRgb kCoinGold = 0xFFFFD700;
constexpr QRgb kFireRed = 0xFFFF0000;
constexpr QRgb kFireOrange = 0xFFFF9800;
constexpr QRgb kFireYellow = 0xFFFFEB3B;
constexpr QRgb kPuffRed = 0xCCFF0000;  // red at alpha 204

FlappyBirdSimulation::Random systemRandomSource()
{
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// The blast strength at `distance` pixels (within 250): at least 20 %.
double blastStrength(double distance)
{
    const double d = std::clamp(distance, 1.0, 250.0);
    return std::max(std::clamp(1.0 - std::pow(d / 250.0, 1.2), 0.0, 1.0), 0.2);
}

// Updates every object on a copy held in registers and keeps it with one
// store when it stays: updating in place and then moving the object made each
// move wait for the stores just made to the same place.
template <typename T, typename Update>
void updateAndPrune(std::vector<T>& items, Update update)
{
    std::size_t kept = 0;
    const std::size_t count = items.size();
    T* data = items.data();
    for (std::size_t i = 0; i < count; ++i) {
        T item = data[i];
        if (!update(item))
            data[kept++] = item;
    }
    items.resize(kept);
}

}  // namespace

FlappyBirdSimulation::FlappyBirdSimulation(Random random) : m_random(random ? std::move(random) : systemRandomSource()) {}

void FlappyBirdSimulation::resize(double width, double height)
{
    m_world.width = width;
    m_world.height = height;
}

void FlappyBirdSimulation::jump()
{
    auto& w = m_world;
    if (!w.started) {
        w.started = true;
        m_accumulator = 0;
        return;
    }
    if (w.gravityPhase >= 89.5) {
        w.phaseDirection = -w.phaseDirection;
        w.gravityPhase = 90;
        return;
    }
    w.birdVy = -0.018;
}

int FlappyBirdSimulation::advance(double dt)
{
    if (!m_world.started)
        return 0;
    m_accumulator += std::clamp(dt, 0.0, 0.25);
    int ticks = 0;
    while (m_accumulator >= kTick && ticks < 10) {
        tick();
        m_accumulator -= kTick;
        ++ticks;
    }
    return ticks;
}

void FlappyBirdSimulation::tick()
{
    updateEarthPhysics();
    updateTrail();
    moveAndPrune();
    auto& w = m_world;
    if (w.shakeTicks < 1) {
        w.shake = 0;
    } else {
        --w.shakeTicks;
        w.shake = w.shakeTicks / 30.0;
    }
    spawn();
    checkCollisions();
}

void FlappyBirdSimulation::updateEarthPhysics()
{
    auto& w = m_world;
    w.gravityPhase += w.phaseDirection * 0.5;
    if (w.gravityPhase >= 90) {
        w.gravityPhase = 90;
    } else if (w.gravityPhase <= 0) {
        w.gravityPhase = 0;
        w.phaseDirection = -1;
    }
    w.birdVy += ((90 - w.gravityPhase) / 90 - w.gravityPhase / 90) * 0.0008;
    w.birdY += w.birdVy;
    if (w.birdY < 0.05) {
        w.birdY = 0.05;
        w.birdVy = -0.9 * w.birdVy;
    } else if (w.birdY > 0.95) {
        w.birdY = 0.95;
        w.birdVy = -0.9 * w.birdVy;
    }
}

void FlappyBirdSimulation::updateTrail()
{
    auto& w = m_world;
    w.distance += w.speed;
    w.birdX = std::clamp(w.birdX + w.birdVx, 0.05, 0.95);
    w.birdVx *= 0.95;
    const bool full = w.trail.size() >= 50;
    w.trail.push_back({w.distance, w.birdX, w.birdY * w.height, 1.0, 0});
    if (full)
        w.trail.erase(w.trail.begin());
    updateAndPrune(w.trail, [&](TrailPoint& point) {
        ++point.age;
        point.life -= 0.02;
        return point.life <= 0 || (w.birdX - (w.distance - point.distance)) * w.width < -50;
    });
}

void FlappyBirdSimulation::moveAndPrune()
{
    auto& w = m_world;
    const double speed = w.speed;
    updateAndPrune(w.coins, [&](Coin& c) {
        c.y += c.vy;
        c.x += c.vx - speed;
        c.vx *= 0.97;
        c.vy *= 0.97;
        if (!c.collected)
            return c.x < -0.1 || c.y < -0.1 || c.y > 1.1;
        return ++c.collectedTicks > 10;
    });
    updateAndPrune(w.bombs, [&](Bomb& b) {
        b.x -= speed;
        b.rotation += b.spin;
        b.pulse += 0.1;
        if (!b.exploded)
            return b.x < -0.1;
        return ++b.explodedTicks > 15;
    });
    // Firing appends rockets, which move in this same tick below.
    for (auto& turret : w.airDefenses) {
        turret.x = turret.x - speed + turret.drift;
        if (turret.cooldown > 0)
            --turret.cooldown;
        if (turret.cooldown == 0 && w.started && w.birdY >= 0.7) {
            fireRocket(turret);
            turret.cooldown = 120;
        }
    }
    std::erase_if(w.airDefenses, [](const AirDefense& a) { return a.x < -0.1; });
    updateAndPrune(w.rockets, [](Rocket& r) {
        if (r.exploded)
            return ++r.explodedTicks > 10;
        r.vy += 0.0005;
        r.x += r.vx;
        r.y += r.vy;
        r.rotation = std::atan2(r.vy, r.vx) + kSimPi / 2;
        return r.x < -0.1 || r.x > 1.1 || r.y < -0.1 || r.y > 1.1;
    });
    // The particles are many: moved field by field, never as whole records
    // just written, which would stall each copy.
    std::size_t kept = 0;
    Particle* particles = w.particles.data();
    for (std::size_t i = 0, n = w.particles.size(); i < n; ++i) {
        const Particle& p = particles[i];
        const double x = p.x + p.vx;
        const double y = p.y + p.vy;
        const double vy = p.vy + 0.024;
        const int life = p.life - 1;
        const double size = p.size * 0.98;
        if (life <= 0 || size <= 0)
            continue;
        Particle& q = particles[kept++];
        const double vx = p.vx;
        const int maxLife = p.maxLife;
        const QRgb color = p.color;
        q.x = x;
        q.y = y;
        q.vx = vx;
        q.vy = vy;
        q.size = size;
        q.life = life;
        q.maxLife = maxLife;
        q.color = color;
    }
    w.particles.resize(kept);
}

void FlappyBirdSimulation::spawn()
{
    auto& w = m_world;
    if (w.coins.empty() || w.coins.back().x < 0.5)
        w.coins.push_back({.x = 1.1, .y = 0.2 + 0.6 * random()});
    if ((w.bombs.empty() || w.bombs.back().x < 0.3) && random() < 0.3) {
        Bomb bomb{.x = 1.1};
        bomb.y = 0.2 + 0.6 * random();
        bomb.spin = 0.15 + 0.05 * random();
        w.bombs.push_back(bomb);
    }
    if ((w.airDefenses.empty() || w.airDefenses.back().x < 0.5) && random() < 0.2) {
        AirDefense turret{.x = 1.1};
        turret.y = 0.85 + 0.1 * random();
        turret.drift = (random() - 0.5) * 0.003;
        turret.cooldown = std::min(119, static_cast<int>(random() * 120));
        w.airDefenses.push_back(turret);
    }
}

void FlappyBirdSimulation::checkCollisions()
{
    auto& w = m_world;
    const double bx = w.birdX * w.width;
    const double by = w.birdY * w.height;
    const double r = w.birdRadius();
    for (auto& coin : w.coins) {
        if (coin.collected)
            continue;
        const double cx = coin.x * w.width;
        const double cy = coin.y * w.height;
        if (std::hypot(cx - bx, cy - by) < 20 + r) {
            coin.collected = true;
            ++w.coinCount;
            w.speed += 0.0003;
            if (onSpeedChanged)
                onSpeedChanged(w.displaySpeed());
            coinBurst(cx, cy);
        }
    }
    for (std::size_t i = 0; i < w.bombs.size(); ++i) {
        auto& bomb = w.bombs[i];
        if (bomb.exploded)
            continue;
        const double px = bomb.x * w.width;
        const double py = bomb.y * w.height;
        const double d = std::hypot(px - bx, py - by);
        if (d < 22 + r) {
            bomb.exploded = true;
            hit(0.1);
            shockwave(px, py);
            explosion(px, py, d);
        }
    }
    for (std::size_t i = 0; i < w.rockets.size(); ++i) {
        auto& rocket = w.rockets[i];
        if (rocket.exploded)
            continue;
        const double px = rocket.x * w.width;
        const double py = rocket.y * w.height;
        const double d = std::hypot(px - bx, py - by);
        if (d < 15 + r) {
            rocket.exploded = true;
            hit(0.15);
            // A hit dead centre has no direction: no pull.
            if (d > 0) {
                w.birdVx += (px - bx) / d * 0.3 / w.width;
                w.birdVy += (py - by) / d * 0.3 / w.height;
            }
            explosion(px, py, d);
        }
    }
}

void FlappyBirdSimulation::hit(double penalty)
{
    auto& w = m_world;
    const int loss = std::max(1, static_cast<int>(std::round(w.coinCount * penalty)));
    w.coinCount = std::max(0, w.coinCount - loss);
    w.shakeTicks = 30;
    w.shake = 1;
}

void FlappyBirdSimulation::fireRocket(AirDefense& turret)
{
    auto& w = m_world;
    if (!w.started)
        return;
    const double dx = w.birdX - turret.x;
    const double dy = w.birdY - turret.y;
    if (std::sqrt(dx * dx + dy * dy) < 0.01)
        return;
    const double angle = std::atan2(dy, dx);
    turret.aimAngle = angle;
    const double s = (w.speed * 10 + 1) * 0.025;
    w.rockets.push_back({.x = turret.x,
                         .y = turret.y,
                         .vx = std::cos(angle) * s,
                         .vy = std::sin(angle) * s,
                         .rotation = angle + kSimPi / 2});
}

void FlappyBirdSimulation::coinBurst(double x, double y)
{
    for (int i = 0; i < 15; ++i) {
        const double angle = random() * 2 * kSimPi;
        Particle p{.x = x, .y = y, .vx = std::cos(angle) * 3, .vy = std::sin(angle) * 3};
        p.size = 3 + 3 * random();
        p.life = 25 + static_cast<int>(random() * 20);
        p.maxLife = 45;
        p.color = kCoinGold;
        m_world.particles.push_back(p);
    }
}

void FlappyBirdSimulation::explosion(double x, double y, double distance)
{
    const int fire = 50 + static_cast<int>(std::round(distance / 10));
    for (int i = 0; i < fire; ++i) {
        const double angle = random() * 2 * kSimPi;
        const double speed = 4 + 8 * random();
        Particle p{.x = x, .y = y, .vx = std::cos(angle) * speed, .vy = std::sin(angle) * speed};
        p.size = 6 + 8 * random();
        p.life = 40 + static_cast<int>(random() * 40);
        p.maxLife = 80;
        p.color = random() < 0.4 ? kFireRed : (random() < 0.7 ? kFireOrange : kFireYellow);
        m_world.particles.push_back(p);
    }
    for (int i = 0; i < 15; ++i) {
        const double angle = random() * 2 * kSimPi;
        const double speed = 3 + 5 * random();
        Particle p{.x = x, .y = y, .vx = std::cos(angle) * speed, .vy = std::sin(angle) * speed};
        p.size = 12 + 10 * random();
        p.life = 50 + static_cast<int>(random() * 50);
        p.maxLife = 100;
        p.color = kPuffRed;
        m_world.particles.push_back(p);
    }
}

void FlappyBirdSimulation::shockwave(double x, double y)
{
    auto& w = m_world;
    const double bx = w.birdX * w.width;
    const double by = w.birdY * w.height;
    const double d = std::hypot(bx - x, by - y);
    // A blast dead centre has no direction: no push.
    if (d < 250 && d > 0) {
        const double ux = (bx - x) / d;
        const double uy = (by - y) / d;
        const double t = blastStrength(d) * 0.75;
        w.birdVx += (ux * t - uy * 0.12 * t) / w.width;
        w.birdVy += (uy * t + ux * 0.12 * t) / w.height;
    }
    for (auto& coin : w.coins) {
        if (coin.collected)
            continue;
        const double cx = coin.x * w.width;
        const double cy = coin.y * w.height;
        const double dc = std::hypot(cx - x, cy - y);
        if (dc >= 250 || dc <= 0)
            continue;
        const double s = blastStrength(dc);
        coin.vx += (cx - x) / dc * s / 0.3 / w.width;
        coin.vy += (cy - y) / dc * s / 0.3 / w.height;
    }
}

}  // namespace selvo::ui
