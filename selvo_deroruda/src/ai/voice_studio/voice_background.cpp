#include "selvo_deroruda/src/ai/voice_studio/voice_background.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QPainter>

#include <cmath>

namespace selvo::ui::voice {

std::array<double, 5> soundWaveLevels(std::chrono::milliseconds t)
{
    std::array<double, 5> out{};
    for (int k = 0; k < 5; ++k) {
        const double duration = 800.0 + 200.0 * k;
        const double phase = std::fmod(static_cast<double>(t.count()), 2 * duration) / duration;  // 0..2
        const double x = phase <= 1 ? phase : 2 - phase;  // forwards, then backwards
        const double eased = x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2;
        out[static_cast<std::size_t>(k)] = 0.3 + 0.7 * eased;
    }
    return out;
}

std::vector<QRectF> soundWaveBars(double width, double height, const std::array<double, 5>& levels)
{
    const double margin = 0.1 * width;
    const double centre = height / 2;
    const double full = 0.15 * height;
    std::vector<QRectF> bars;
    const auto bar = [&](int i, double h) { bars.emplace_back(margin + 12.0 * i, centre - h / 2, 4.0, h); };
    for (int k = 0; k < 5; ++k)
        bar(k, levels[static_cast<std::size_t>(k)] * full);
    const int count = static_cast<int>(std::floor((width - 2 * margin) / 12.0));
    for (int i = 5; i < count; ++i) {
        const double e = std::abs(std::fmod(0.3 * i, 6.28318) - 3.14159);
        bar(i, 0.5 * full * ((e / 3.14159 + 1) * 0.5 + 0.5));
    }
    return bars;
}

QColor soundWaveColor(const QColor& primaryContainer, bool dark)
{
    QColor colour = primaryContainer;
    colour.setAlphaF(dark ? 0.05f : 0.03f);
    return colour;
}

SoundWaveBackground::SoundWaveBackground(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("voiceSoundWave"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

SoundWaveBackground::~SoundWaveBackground() = default;

void SoundWaveBackground::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_frames = RootScope::clockOf(this)->start(std::chrono::milliseconds(33), true, this, [this] { update(); });
}

void SoundWaveBackground::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_frames.reset();
}

void SoundWaveBackground::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(soundWaveColor(theme.colors.primaryContainer, theme.isDark()));
    const auto levels = soundWaveLevels(RootScope::clockOf(this)->now());
    for (const QRectF& bar : soundWaveBars(width(), height(), levels))
        painter.drawRect(bar);
}

}  // namespace selvo::ui::voice
