#include "selvo_deroruda/src/kit/widgets/cross_fade.h"

#include "selvo_deroruda/src/kit/core/animation.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>

namespace selvo::ui {

void crossFade(QWidget* outgoing, QWidget* incoming, Clock* clock, std::chrono::milliseconds duration)
{
    if (!outgoing || !incoming || !outgoing->isVisible() || outgoing->size().isEmpty()) {
        if (outgoing) {
            outgoing->hide();
            outgoing->deleteLater();
        }
        return;
    }
    auto* ghost = new QLabel(incoming->parentWidget());
    ghost->setObjectName(QStringLiteral("crossFadeGhost"));
    ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
    ghost->setPixmap(outgoing->grab());
    ghost->setGeometry(outgoing->geometry());
    outgoing->hide();
    outgoing->deleteLater();
    ghost->show();
    ghost->raise();
    auto* ghostOpacity = new QGraphicsOpacityEffect(ghost);
    ghost->setGraphicsEffect(ghostOpacity);
    auto* incomingOpacity = new QGraphicsOpacityEffect(incoming);
    incomingOpacity->setOpacity(0);
    incoming->setGraphicsEffect(incomingOpacity);
    QPointer<QGraphicsOpacityEffect> shown(incomingOpacity);
    QPointer<QWidget> target(incoming);
    auto* run = new Animation(clock, duration, Curve::linear, ghost);
    static const Curve easeInCubic(0.32, 0, 0.67, 0);
    QObject::connect(run, &Animation::changed, ghost, [run, ghostOpacity, shown] {
        const double t = run->value();
        ghostOpacity->setOpacity(1 - easeInCubic(t));
        if (shown)
            shown->setOpacity(Curve::easeOutCubic(t));
    });
    QObject::connect(run, &Animation::completed, ghost, [ghost, target, shown] {
        if (target && shown && target->graphicsEffect() == shown)
            target->setGraphicsEffect(nullptr);
        ghost->deleteLater();
    });
    run->forward();
}

}  // namespace selvo::ui
