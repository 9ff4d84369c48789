#pragma once

#include "selvo_deroruda/src/shell/stores/background_blur.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/shell/stores/stores_settings.h"

#include <QImage>
#include <QWidget>

namespace selvo::ui {

class FlappyBirdGame;

// A photograph's publication date, given as English text ("June 18, 2020"),
// written in the language (Arabic as in Algeria); text that reads as no date
// stays as it is.
[[nodiscard]] QString publicationDateText(const QString& englishDate, i18n::AppLocale language);

// The wide stores home's picture panel, clipped to a rounded card: the
// photograph covering it and blurred sideways by the game's speed, the game
// over it, and the photograph's credit line.
class BackgroundPanel final : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundPanel(HomePhoto photo, QWidget* parent = nullptr);

    // 0..15; the photograph's horizontal sigma is five times it.
    void setBlur(double blur);
    [[nodiscard]] double blur() const { return m_blur; }
    [[nodiscard]] const HomePhoto& photo() const { return m_photo; }
    [[nodiscard]] FlappyBirdGame* game() const { return m_game; }
    // How often the blurred picture was made (it is kept while blur and size stay).
    [[nodiscard]] int blurRuns() const { return m_cover.runs(); }
    // The card inside the panel's own margins.
    [[nodiscard]] QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensurePicture();

    HomePhoto m_photo;
    double m_blur = 0;
    FlappyBirdGame* m_game;
    BlurredCover m_cover;
    QImage m_picture;  // the photograph covering the panel, blurred
};

}  // namespace selvo::ui
