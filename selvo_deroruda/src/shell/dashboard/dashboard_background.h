#pragma once

#include "selvo_deroruda/src/shell/stores/background_blur.h"

#include <QWidget>

namespace selvo::ui {

// Behind the dashboard: the theme's photograph covering the window at half
// opacity (a plain surface without it), blurred sideways with sigma `blur`
// once it is above 0.1, under a 70 % tint of the lowest surface container.
class DashboardBackground final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardBackground(QWidget* parent = nullptr);
    void setBlur(double blur);
    [[nodiscard]] double blur() const { return m_blur; }
    // Whether the blur layer is drawn (blur above 0.1).
    [[nodiscard]] bool hasBlurLayer() const { return m_blur > 0.1; }
    [[nodiscard]] QString photoUrl() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_blur = 0;
    BlurredCover m_cover;
    QString m_loading;
};

}  // namespace selvo::ui
