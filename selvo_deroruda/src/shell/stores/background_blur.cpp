#include "selvo_deroruda/src/shell/stores/background_blur.h"

#include "selvo_deroruda/src/shell/stores/flappy_bird_game.h"
#include "selvo_deroruda/src/shell/stores/horizontal_blur.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"

#include <cmath>

namespace selvo::ui {

GameSpeedBlur::GameSpeedBlur(QObject* owner, std::function<void(double)> onBlur)
    : QObject(owner)
    , m_onBlur(std::move(onBlur))
{
    connect(&FlappyBirdGame::speedNotifier(), &SpeedNotifier::changed, this, &GameSpeedBlur::onSpeed);
    onSpeed(FlappyBirdGame::speedNotifier().value());
}

void GameSpeedBlur::onSpeed(double speed)
{
    const double target = backgroundBlurForSpeed(speed);
    if (std::abs(target - m_blur) <= 0.01)
        return;
    m_blur = target;
    if (m_onBlur)
        m_onBlur(target);
}

const QImage& BlurredCover::picture(const QString& url, QSize size, double sigma, qreal devicePixelRatio)
{
    if (size.isEmpty() || (url == m_url && size == m_size && sigma == m_sigma))
        return m_picture;
    const auto photo = NetworkImageCache::instance().image(url);
    if (!photo)
        return m_picture;
    QImage cover = photo->scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    cover = cover.copy((cover.width() - size.width()) / 2, (cover.height() - size.height()) / 2, size.width(),
                       size.height());
    m_picture = horizontalBlur(cover, sigma);
    m_picture.setDevicePixelRatio(devicePixelRatio);
    m_url = url;
    m_size = size;
    m_sigma = sigma;
    ++m_runs;
    return m_picture;
}

}  // namespace selvo::ui
