#include "selvo_deroruda/src/shell/stores/flappy_bird_game.h"
#include "selvo_deroruda/src/shell/stores/flappy_bird_world.h"
#include "selvo_deroruda/src/shell/stores/horizontal_blur.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>

#include <cmath>

namespace selvo::ui {
namespace {

// Draws that never pass a chance roll and put spawns at the middle.
FlappyBirdSimulation::Random constant(double value)
{
    return [value] { return value; };
}

// A started game with nothing spawning near the bird.
FlappyBirdSimulation started()
{
    FlappyBirdSimulation game(constant(0.99));
    game.resize(400, 300);
    game.jump();
    return game;
}

TEST(FlappyBirdSimulationTest, TheFirstInputStartsWithoutLiftingAndLaterOnesLiftOrTurnThePull)
{
    FlappyBirdSimulation game(constant(0.99));
    game.resize(400, 300);
    EXPECT_EQ(game.advance(0.5), 0);  // nothing runs before the start
    game.jump();
    EXPECT_TRUE(game.world().started);
    EXPECT_EQ(game.world().birdVy, 0);

    // At the top of the phase an input turns the pull upward and holds it there.
    game.jump();
    EXPECT_EQ(game.world().phaseDirection, 1);
    for (int i = 0; i < 30; ++i)
        game.tick();
    EXPECT_EQ(game.world().gravityPhase, 90);
    EXPECT_LT(game.world().birdVy, 0);
    game.jump();  // back to the sweep
    EXPECT_EQ(game.world().phaseDirection, -1);
    game.tick();
    game.tick();
    game.jump();  // below 89.5 now: a lift
    EXPECT_DOUBLE_EQ(game.world().birdVy, -0.018);
}

TEST(FlappyBirdSimulationTest, TheBirdStaysInsideAndBouncesAtTheEdges)
{
    auto game = started();
    auto& w = game.world();
    w.birdY = 0.94;
    w.birdVy = 0.05;
    w.gravityPhase = 0;
    game.tick();
    EXPECT_EQ(w.birdY, 0.95);
    EXPECT_NEAR(w.birdVy, -0.9 * (0.05 + 0.0008), 1e-12);
    w.birdX = 0.96;
    w.birdVx = 0.2;
    game.tick();
    EXPECT_EQ(w.birdX, 0.95);
    for (int i = 0; i < 2000; ++i) {
        game.tick();
        ASSERT_GE(w.birdY, 0.05);
        ASSERT_LE(w.birdY, 0.95);
    }
    EXPECT_LE(w.trail.size(), 50u);
}

TEST(FlappyBirdSimulationTest, AStalledFrameCountsAsAQuarterSecond)
{
    auto game = started();
    EXPECT_EQ(game.advance(1.0), 10);
    EXPECT_EQ(game.advance(0), 5);  // the rest of the quarter second
    EXPECT_EQ(game.advance(0), 0);
}

TEST(FlappyBirdSimulationTest, CoinsMakeTheWorldFasterAndHitsCostCoins)
{
    auto game = started();
    auto& w = game.world();
    std::vector<double> published;
    game.onSpeedChanged = [&](double v) { published.push_back(v); };
    EXPECT_DOUBLE_EQ(w.displaySpeed(), 10.8);
    for (int i = 0; i < 10; ++i) {
        w.coins = {Coin{.x = w.birdX, .y = w.birdY}};
        game.tick();
    }
    EXPECT_EQ(w.coinCount, 10);
    EXPECT_NEAR(w.displaySpeed(), 17.28, 1e-9);
    ASSERT_EQ(published.size(), 10u);
    EXPECT_NEAR(published.back(), 17.28, 1e-9);

    struct Case {
        const char* what;
        int coins;
        int left;
    } cases[] = {{"bomb", 7, 6}, {"bomb", 5, 4}, {"bomb", 0, 0}, {"rocket", 20, 17}, {"rocket", 10, 8}};
    for (const auto& c : cases) {
        auto hit = started();
        auto& world = hit.world();
        world.coinCount = c.coins;
        const double speed = world.speed;
        if (std::string(c.what) == "bomb")
            world.bombs = {Bomb{.x = world.birdX + 0.01, .y = world.birdY}};
        else
            world.rockets = {Rocket{.x = world.birdX + 0.01, .y = world.birdY}};
        world.coins.push_back(Coin{.x = 1.05, .y = 0.5});  // keeps spawning out of the way
        hit.tick();
        EXPECT_EQ(world.coinCount, c.left) << c.what << " on " << c.coins;
        EXPECT_EQ(world.shake, 1);
        EXPECT_EQ(world.speed, speed);
        EXPECT_FALSE(world.particles.empty());
    }
}

TEST(FlappyBirdSimulationTest, TurretsFireOnlyAtALowBirdOncePer120Ticks)
{
    auto game = started();
    auto& w = game.world();
    w.coins = {Coin{.x = 1.05, .y = 0.2}};
    w.airDefenses = {AirDefense{.x = 0.6, .y = 0.9}};
    w.birdY = 0.5;
    w.gravityPhase = 45;
    w.phaseDirection = 1;  // holds the phase: no pull
    game.tick();
    EXPECT_TRUE(w.rockets.empty());
    w.birdY = 0.8;
    w.birdVy = 0;
    game.tick();
    ASSERT_EQ(w.rockets.size(), 1u);
    EXPECT_EQ(w.airDefenses[0].cooldown, 120);
    EXPECT_LT(w.airDefenses[0].aimAngle, 0);  // up and to the left, towards the bird
    for (int i = 0; i < 60; ++i) {
        w.birdY = 0.8;
        game.tick();
    }
    EXPECT_LE(w.rockets.size(), 1u);
}

TEST(FlappyBirdSimulationTest, ABombBlastPushesNearbyCoinsAway)
{
    auto game = started();
    auto& w = game.world();
    const double bx = w.birdX;
    w.bombs = {Bomb{.x = bx + 0.01, .y = w.birdY}};
    w.coins = {Coin{.x = bx + 0.3, .y = w.birdY}, Coin{.x = 1.05, .y = 0.1}};  // 120 px and far away
    game.tick();
    ASSERT_GE(w.coins.size(), 2u);
    EXPECT_GT(w.coins[0].vx, 0);
    EXPECT_EQ(w.coins[1].vx, 0);
}

TEST(FlappyBirdSimulationTest, BlurForTheGameSpeed)
{
    struct Case {
        double speed, blur;
    } cases[] = {{0, 0}, {29.9, 0}, {30, 0}, {40, 1}, {45, 1.5}, {180, 15}, {200, 15}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(backgroundBlurForSpeed(c.speed), c.blur) << c.speed;
    // Speed 45 blurs the photograph at sigma 7.5.
    EXPECT_DOUBLE_EQ(backgroundBlurForSpeed(45) * 5, 7.5);
}

TEST(HorizontalBlurTest, BlursAlongRowsOnlyAndKeepsFlatAreas)
{
    for (double sigma : {2.0, 7.5, 75.0}) {
        const auto widths = gaussianBoxWidths(sigma);
        double variance = 0;
        for (int w : widths) {
            EXPECT_EQ(w % 2, 1);
            variance += (w * w - 1) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, sigma * 0.1 + 0.5) << sigma;
    }
    // A white column on black spreads sideways; a white row stays a row.
    QImage image(200, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    for (int y = 0; y < 20; ++y)
        image.setPixel(100, y, 0xFFFFFFFF);
    for (int x = 0; x < 200; ++x)
        image.setPixel(x, 5, 0xFFFFFFFF);
    const QImage blurred = horizontalBlur(image, 4);
    EXPECT_GT(qRed(blurred.pixel(104, 12)), 0);
    EXPECT_LT(qRed(blurred.pixel(100, 12)), 255);
    EXPECT_EQ(qRed(blurred.pixel(50, 5)), 255);
    EXPECT_EQ(qRed(blurred.pixel(50, 4)), 0);
    EXPECT_EQ(horizontalBlur(image, 0.2), image);

    // The strongest blur (on shortened rows) keeps flat colour, spreads a
    // step over about three sigmas on each side and leaves the rest alone.
    QImage step(1932, 12, QImage::Format_ARGB32_Premultiplied);
    step.fill(Qt::black);
    for (int y = 0; y < step.height(); ++y)
        for (int x = 966; x < 1932; ++x)
            step.setPixel(x, y, 0xFFFFFFFF);
    const QImage wide = horizontalBlur(step, 75);
    EXPECT_EQ(qRed(wide.pixel(100, 3)), 0);
    EXPECT_EQ(qRed(wide.pixel(1800, 3)), 255);
    EXPECT_NEAR(qRed(wide.pixel(966, 3)), 128, 4);
    EXPECT_NEAR(qRed(wide.pixel(966 - 75, 3)), 255 * 0.159, 8);  // one sigma out
    EXPECT_EQ(qAlpha(wide.pixel(500, 7)), 255);
    EXPECT_EQ(wide.pixel(900, 2), wide.pixel(900, 9));
}

using GameWidgetTest = testing::KitFixture;

TEST_F(GameWidgetTest, NothingShowsOrRunsUntilATapAndThenTheSpeedIsPublished)
{
    auto* game = new FlappyBirdGame(window.get(), [] { return 0.99; });
    game->setGeometry(0, 0, 600, 400);
    game->show();
    settle();
    FlappyBirdGame::speedNotifier().setValue(3.0);
    advance(500);
    EXPECT_FALSE(game->isRunning());
    EXPECT_EQ(FlappyBirdGame::speedNotifier().value(), 3.0);
    QImage before(game->size(), QImage::Format_ARGB32_Premultiplied);
    before.fill(Qt::transparent);
    game->render(&before, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(before.pixel(120, 200), 0u);

    QTest::mouseClick(game, Qt::LeftButton);
    EXPECT_TRUE(game->isRunning());
    EXPECT_EQ(game->simulation().world().birdVy, 0);
    advance(100);
    EXPECT_NEAR(FlappyBirdGame::speedNotifier().value(), 10.8, 1e-9);
    EXPECT_GT(game->simulation().world().distance, 0);

    // The space bar lifts the bird once started.
    game->simulation().world().gravityPhase = 10;
    QTest::keyClick(game, Qt::Key_Space);
    EXPECT_DOUBLE_EQ(game->simulation().world().birdVy, -0.018);
    delete game;
}

}  // namespace
}  // namespace selvo::ui
