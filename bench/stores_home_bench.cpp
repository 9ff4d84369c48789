// The stores home's background: ticks of a busy game, one painted frame at
// 1280 × 720 and the sideways blur of the photograph at its strongest.

#include "selvo_deroruda/src/shell/stores/flappy_bird_world.h"
#include "selvo_deroruda/src/shell/stores/horizontal_blur.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>

namespace {

using selvo::ui::FlappyBirdSimulation;
using selvo::ui::FlappyBirdWorld;

// A repeatable uniform source in [0, 1).
FlappyBirdSimulation::Random lcg()
{
    auto state = std::make_shared<std::uint64_t>(42);
    return [state] {
        *state = *state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(*state >> 11) / double(1ULL << 53);
    };
}

// 40 objects across the area and a full trail, the game started.
FlappyBirdWorld busyWorld(double width, double height)
{
    FlappyBirdWorld w;
    w.width = width;
    w.height = height;
    w.started = true;
    w.birdY = 0.75;
    for (int i = 0; i < 14; ++i)
        w.coins.push_back({.x = 0.1 + i * 0.07, .y = 0.2 + (i % 5) * 0.12});
    for (int i = 0; i < 10; ++i)
        w.bombs.push_back({.x = 0.15 + i * 0.09, .y = 0.25 + (i % 4) * 0.15, .spin = 0.17});
    for (int i = 0; i < 6; ++i)
        w.airDefenses.push_back({.x = 0.1 + i * 0.16, .y = 0.9, .cooldown = i * 20});
    for (int i = 0; i < 10; ++i)
        w.rockets.push_back({.x = 0.2 + i * 0.06, .y = 0.8 - i * 0.05, .vx = 0.004, .vy = -0.01});
    for (int i = 0; i < 50; ++i)
        w.trail.push_back({.distance = i * w.speed, .x = 0.2, .y = (0.7 + 0.002 * i) * height, .life = 1 - i * 0.02});
    w.distance = 50 * w.speed;
    for (int i = 0; i < 60; ++i)
        w.particles.push_back({.x = 400.0 + i, .y = 300.0, .vx = 2, .vy = -1, .size = 8, .life = 40, .maxLife = 80,
                               .color = 0xFFFF9800});
    return w;
}

void BM_GameTicks(benchmark::State& state)
{
    const FlappyBirdWorld busy = busyWorld(1280, 720);
    for (auto _ : state) {
        FlappyBirdSimulation game(lcg());
        game.world() = busy;
        for (int tick = 0; tick < 10000; ++tick) {
            if (tick % 100 == 0) {
                // Keep it busy: the objects come back before they leave.
                auto& w = game.world();
                w.coins = busy.coins;
                w.bombs = busy.bombs;
                w.airDefenses = busy.airDefenses;
                w.rockets = busy.rockets;
            }
            game.tick();
        }
        benchmark::DoNotOptimize(game.world().distance);
    }
    state.SetLabel("10,000 ticks");
}
BENCHMARK(BM_GameTicks)->Unit(benchmark::kMillisecond);

void BM_GameFrame(benchmark::State& state)
{
    const FlappyBirdWorld busy = busyWorld(1280, 720);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        selvo::ui::paintFlappyBirdGame(painter, busy);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel("1280 x 720");
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

void BM_PhotoBlur(benchmark::State& state)
{
    QImage photo(1932, 1087, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&photo);
    QLinearGradient ground(0, 0, 1932, 1087);
    ground.setColorAt(0, QColor(0x2b, 0x4c, 0x7e));
    ground.setColorAt(1, QColor(0xfb, 0xd0, 0x8c));
    painter.fillRect(photo.rect(), ground);
    for (int x = 0; x < 1932; x += 40)
        painter.fillRect(x, 0, 8, 1087, Qt::white);
    painter.end();
    for (auto _ : state) {
        QImage blurred = selvo::ui::horizontalBlur(photo, 75);
        benchmark::DoNotOptimize(blurred.constBits());
    }
    state.SetLabel("1932 x 1087, sigma 75");
}
BENCHMARK(BM_PhotoBlur)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
