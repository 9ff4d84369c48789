#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace selvo::ui {

// Follows the background game's speed (FlappyBirdGame::speedNotifier) and
// reports the photograph's blur for it (backgroundBlurForSpeed) whenever it
// moves by more than 0.01. The stores home and the store dashboard use it.
class GameSpeedBlur final : public QObject {
public:
    GameSpeedBlur(QObject* owner, std::function<void(double blur)> onBlur);
    [[nodiscard]] double blur() const { return m_blur; }

private:
    void onSpeed(double speed);
    std::function<void(double)> m_onBlur;
    double m_blur = 0;
};

// A photograph scaled to cover a box and blurred along its rows; made again
// only when the address, the size or the sigma changes.
class BlurredCover final {
public:
    // The picture for `size` device pixels with horizontal `sigma` (device
    // pixels); null until the photograph has loaded (NetworkImageCache).
    const QImage& picture(const QString& url, QSize size, double sigma, qreal devicePixelRatio);
    // Forgets the picture made, so the next call makes it again.
    void invalidate() { m_sigma = -1; }
    // How often a picture was made.
    [[nodiscard]] int runs() const { return m_runs; }

private:
    QImage m_picture;
    QString m_url;
    QSize m_size;
    double m_sigma = -1;
    int m_runs = 0;
};

}  // namespace selvo::ui
