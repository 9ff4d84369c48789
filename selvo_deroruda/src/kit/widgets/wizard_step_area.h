#pragma once

#include <QPixmap>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace selvo::ui {

class Animation;

// A picture of the wizard step that was left, sliding out sideways
// (`direction` 1 forward, -1 back) and fading over the new one while
// `animation` runs; it lets input through.
class StepTransitionCover final : public QWidget {
    Q_OBJECT
public:
    StepTransitionCover(QPixmap picture, int direction, Animation* animation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    int m_direction;
    Animation* m_animation;
};

// The scroll view of a wizard's steps around `holder`: frameless, see-through,
// vertical only, with the kit's scroll fades.
[[nodiscard]] QScrollArea* makeWizardStepScroll(QWidget* holder, QWidget* frame);
// Covers `scroll` with a picture of what it shows now and runs `animation` from 0.
[[nodiscard]] StepTransitionCover* coverStepChange(QScrollArea* scroll, int direction, Animation* animation,
                                                   QWidget* frame);
// Puts `next` in `old`'s place in the step layout; `old` goes once its events are done.
void replaceStepContent(QVBoxLayout* layout, QWidget* old, QWidget* next);
// The layers of a wizard: the steps over the whole frame (and the cover over
// them), the top bar, the bottom bar at its height; the bars on top.
void layoutWizardLayers(QWidget* frame, QWidget* scroll, QWidget* cover, QWidget* topBar, int topBarHeight,
                        QWidget* bottomBar);

}  // namespace selvo::ui
