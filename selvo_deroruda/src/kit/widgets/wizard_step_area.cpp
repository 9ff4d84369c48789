#include "selvo_deroruda/src/kit/widgets/wizard_step_area.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui {

StepTransitionCover::StepTransitionCover(QPixmap picture, int direction, Animation* animation, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)), m_direction(direction), m_animation(animation)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(animation, &Animation::changed, this, qOverload<>(&QWidget::update));
}

void StepTransitionCover::paintEvent(QPaintEvent*)
{
    const double t = m_animation->value();
    QPainter p(this);
    p.setOpacity(1.0 - t);
    p.drawPixmap(QPointF(-m_direction * 30.0 * t, 0), m_picture);
}

QScrollArea* makeWizardStepScroll(QWidget* holder, QWidget* frame)
{
    auto* scroll = new VerticalScrollArea(frame);
    scroll->viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    scroll->setWidget(holder);
    new ScrollGradientOverlay(scroll, 0.8);
    return scroll;
}

StepTransitionCover* coverStepChange(QScrollArea* scroll, int direction, Animation* animation, QWidget* frame)
{
    auto* cover = new StepTransitionCover(scroll->viewport()->grab(), direction, animation, frame);
    cover->setGeometry(scroll->geometry());
    cover->show();
    animation->setRaw(0);
    animation->forward();
    return cover;
}

void replaceStepContent(QVBoxLayout* layout, QWidget* old, QWidget* next)
{
    if (old) {
        layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    layout->addWidget(next);
}

void layoutWizardLayers(QWidget* frame, QWidget* scroll, QWidget* cover, QWidget* topBar, int topBarHeight,
                        QWidget* bottomBar)
{
    scroll->setGeometry(frame->rect());
    topBar->setGeometry(0, 0, frame->width(), topBarHeight);
    const int barHeight = bottomBar->sizeHint().height();
    bottomBar->setGeometry(0, frame->height() - barHeight, frame->width(), barHeight);
    if (cover)
        cover->setGeometry(scroll->geometry());
    topBar->raise();
    bottomBar->raise();
}

}  // namespace selvo::ui
