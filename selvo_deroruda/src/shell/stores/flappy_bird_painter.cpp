#include "selvo_deroruda/src/shell/stores/flappy_bird_world.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace selvo::ui {

namespace {

const QColor kPaintGold(0xFF, 0xD7, 0x00);
const QColor kPaintAmber(0xFF, 0xA0, 0x00);
const QColor kPaintDarkRed(0x8B, 0x00, 0x00);
const QColor kPaintOrange(0xFF, 0x98, 0x00);

QColor fadedBy(QColor color, double opacity)
{
    color.setAlphaF(std::clamp(opacity, 0.0, 1.0) * color.alphaF());
    return color;
}

void paintTrail(QPainter& p, const FlappyBirdWorld& w, QPen& pen)
{
    if (w.trail.size() < 2)
        return;
    struct Kept {
        QPointF at;
        double life;
    };
    Kept kept[64];
    int n = 0;
    for (const auto& point : w.trail) {
        const double x = (point.x - (w.distance - point.distance)) * w.width;
        if (x < -100 || x > w.width + 100 || point.life <= 0)
            continue;
        kept[n++] = {{x, point.y}, point.life};
        if (n == 64)
            break;
    }
    const double birdSize = 0.1 * w.height;
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i + 1 < n; ++i) {
        const double m = (kept[i].life + kept[i + 1].life) / 2;
        const double t = double(i + 1) / n;
        const double width = (birdSize * 0.85 * t * t + (1 - t * t) * 1.5) * m;
        if (m <= 0.01 || width <= 0.3)
            continue;
        pen.setColor(fadedBy(kPaintGold, m));
        pen.setWidthF(width);
        p.setPen(pen);
        p.drawLine(kept[i].at, kept[i + 1].at);
    }
    p.setPen(Qt::NoPen);
}

void paintCoins(QPainter& p, const FlappyBirdWorld& w, QPen& pen)
{
    const double v = w.displaySpeed();
    const double stretch = v >= 30 ? 1 + std::clamp((v - 30) / 50, 0.0, 2.0) : 1.0;
    for (const auto& coin : w.coins) {
        const QPointF at(coin.x * w.width, coin.y * w.height);
        if (coin.collected) {
            const double scale = 1 + 0.1 * coin.collectedTicks;
            p.setPen(Qt::NoPen);
            p.setBrush(fadedBy(kPaintGold, 1 - coin.collectedTicks / 10.0));
            p.drawEllipse(at, 20 * scale, 20 * scale);
            continue;
        }
        p.save();
        p.translate(at);
        p.scale(stretch, 1);
        pen.setColor(kPaintAmber);
        pen.setWidthF(2);
        p.setPen(pen);
        p.setBrush(kPaintGold);
        p.drawEllipse(QPointF(), 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(-7, -7), 5, 4);
        p.restore();
    }
}

void paintBombs(QPainter& p, const FlappyBirdWorld& w, QPen& pen)
{
    for (const auto& bomb : w.bombs) {
        if (bomb.exploded)
            continue;
        const double r = 22 * (1 + 0.15 * std::sin(bomb.pulse));
        p.save();
        p.translate(bomb.x * w.width, bomb.y * w.height);
        p.rotate(bomb.rotation * 180 / std::numbers::pi);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0, 60));
        p.drawEllipse(QPointF(), 1.2 * r, 1.2 * r);
        pen.setColor(Qt::black);
        pen.setWidthF(2);
        p.setPen(pen);
        p.setBrush(kPaintDarkRed);
        p.drawEllipse(QPointF(), r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 80, 80, 160));
        p.drawEllipse(QPointF(-r * 0.35, -r * 0.35), r * 0.25, r * 0.2);
        pen.setColor(kPaintOrange);
        pen.setWidthF(3);
        p.setPen(pen);
        p.drawLine(QPointF(0, -r), QPointF(r * 0.3, -r * 1.35));
        if (std::sin(3 * bomb.pulse) > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 235, 59));
            p.drawEllipse(QPointF(r * 0.3, -r * 1.35), 4, 4);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(-2, -r * 0.5, 4, r * 0.6), 2, 2);
        p.drawEllipse(QPointF(0, r * 0.35), 2.2, 2.2);
        p.restore();
    }
}

void paintAirDefenses(QPainter& p, const FlappyBirdWorld& w)
{
    for (const auto& turret : w.airDefenses) {
        p.save();
        p.translate(turret.x * w.width, turret.y * w.height);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x42, 0x42, 0x42));
        p.drawRoundedRect(QRectF(-30, -20, 60, 40), 8, 8);
        p.rotate(turret.aimAngle * 180 / std::numbers::pi);
        p.setBrush(QColor(0x9E, 0x9E, 0x9E));
        p.drawRoundedRect(QRectF(0, -6, 48, 12), 4, 4);
        p.setBrush(QColor(255, 152, 0, 150));
        p.drawEllipse(QPointF(48, 0), 7, 7);
        p.restore();
    }
}

void paintRockets(QPainter& p, const FlappyBirdWorld& w, QPen& pen)
{
    for (const auto& rocket : w.rockets) {
        if (rocket.exploded)
            continue;
        p.save();
        p.translate(rocket.x * w.width, rocket.y * w.height);
        p.rotate(rocket.rotation * 180 / std::numbers::pi);
        // Nose towards -y, tail towards +y.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 152, 0, 200));
        p.drawEllipse(QPointF(0, 30), 6, 10);
        p.setBrush(QColor(255, 235, 59, 230));
        p.drawEllipse(QPointF(0, 28), 3, 6);
        pen.setColor(Qt::black);
        pen.setWidthF(1);
        p.setPen(pen);
        p.setBrush(kPaintDarkRed);
        QPolygonF fins;
        fins << QPointF(-6, 14) << QPointF(-11, 24) << QPointF(11, 24) << QPointF(6, 14);
        p.drawPolygon(fins);
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        p.drawRect(QRectF(-6, -24, 12, 48));
        p.setBrush(kPaintOrange);
        QPolygonF nose;
        nose << QPointF(-6, -24) << QPointF(0, -34) << QPointF(6, -24);
        p.drawPolygon(nose);
        p.restore();
    }
    p.setPen(Qt::NoPen);
}

void paintParticles(QPainter& p, const FlappyBirdWorld& w)
{
    p.setPen(Qt::NoPen);
    for (const auto& particle : w.particles) {
        QColor color = QColor::fromRgba(particle.color);
        color.setAlphaF(color.alphaF() * std::clamp(double(particle.life) / particle.maxLife, 0.0, 1.0));
        p.setBrush(color);
        p.drawEllipse(QPointF(particle.x, particle.y), particle.size, particle.size);
    }
}

void paintBird(QPainter& p, const FlappyBirdWorld& w, QPen& pen)
{
    const double r = w.birdRadius();
    p.save();
    p.translate(w.birdX * w.width, w.birdY * w.height);
    p.rotate(std::clamp(-15 * w.birdVy, -std::numbers::pi / 4, std::numbers::pi / 4) * 180 / std::numbers::pi);
    pen.setColor(Qt::black);
    pen.setWidthF(2);
    p.setPen(pen);
    p.setBrush(kPaintGold);
    p.drawEllipse(QPointF(), r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0.3 * r, -0.2 * r), 0.15 * r, 0.15 * r);
    p.setBrush(kPaintOrange);
    QPolygonF beak;
    beak << QPointF(0.8 * r, 0) << QPointF(1.2 * r, -0.2 * r) << QPointF(1.2 * r, 0.2 * r);
    p.drawPolygon(beak);
    p.restore();
}

void paintHud(QPainter& p, const FlappyBirdWorld& w)
{
    const double h = w.height;
    double y = 0.02 * h;
    const double x = 0.02 * w.width;
    auto line = [&](const QString& text, const QColor& color, double size) {
        QFont font = p.font();
        font.setPixelSize(std::max(1, int(std::round(size * h))));
        font.setWeight(QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        p.setFont(font);
        const double lineHeight = font.pixelSize() * 1.2;
        const QRectF box(x, y, w.width, lineHeight);
        p.setPen(QColor(0, 0, 0, 160));
        p.drawText(box.translated(1.5, 1.5), Qt::AlignLeft | Qt::AlignTop, text);
        p.setPen(color);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        y += lineHeight + 0.008 * h;
    };
    line(QString::number(w.hudCounter), Qt::white, 0.035);
    line(QString::number(w.coinCount), kPaintGold, 0.035);
    line(QString::number(std::round(w.displaySpeed()), 'f', 0) + QStringLiteral(" km/h"), QColor(0, 255, 0), 0.032);
}

}  // namespace

void paintFlappyBirdGame(QPainter& p, const FlappyBirdWorld& w)
{
    if (!w.started)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen;  // one pen for every outline
    double dx = 0;
    double dy = 0;
    if (w.shake > 0) {
        dx = (std::sin(50 * w.distance) * 0.5 + 0.5) * 8 * w.shake;
        dy = (std::cos(50 * w.distance) * 0.5 + 0.5) * 8 * w.shake;
        p.translate(dx, dy);
    }
    paintTrail(p, w, pen);
    paintCoins(p, w, pen);
    paintBombs(p, w, pen);
    paintAirDefenses(p, w);
    paintRockets(p, w, pen);
    paintParticles(p, w);
    paintBird(p, w, pen);
    if (w.shake > 0) {
        p.translate(-dx, -dy);
        p.fillRect(QRectF(0, 0, w.width, w.height), QColor(255, 0, 0, int(255 * 0.3 * w.shake)));
        if (w.shake > 0.8)
            p.fillRect(QRectF(0, 0, w.width, w.height), QColor(255, 255, 255, int(255 * (w.shake - 0.8) * 0.5)));
    }
    p.restore();
    // The overlay stays in place while the picture shakes.
    p.save();
    paintHud(p, w);
    p.restore();
}

}  // namespace selvo::ui
