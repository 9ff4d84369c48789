#include "selvo_deroruda/src/media/uploader.h"

#include "selvo_deroruda/src/core/animation.h"
#include "selvo_deroruda/src/core/root_scope.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui {

Uploader::Uploader(Builder builder, UploadedCallback onUploaded, QWidget* parent)
    : QWidget(parent), m_builder(std::move(builder)), m_onUploaded(std::move(onUploaded)), m_cubit(new UploaderCubit(this))
{
    setObjectName(QStringLiteral("uploader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_cubit, &UploaderCubit::stateChanged, this, [this](const UploaderState& state) {
        render();
        if (const auto* stored = std::get_if<UploaderUploadedState>(&state); stored && m_onUploaded)
            m_onUploaded(stored->urls);
    });
    render();
}

UploaderCubit* Uploader::cubitOf(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (const auto* uploader = qobject_cast<const Uploader*>(at))
            return uploader->cubit();
    return nullptr;
}

void Uploader::render()
{
    QWidget* next = m_builder ? m_builder(this, m_cubit->state()) : new QWidget(this);
    if (next->parentWidget() != this)
        next->setParent(this);
    layout()->addWidget(next);
    next->show();
    crossFadeCards(m_content, next, RootScope::clockOf(this));
    m_content = next;
}

void crossFadeCards(QWidget* outgoing, QWidget* incoming, Clock* clock)
{
    // Deleted later: the outgoing card may be the one whose button changed the state.
    if (!outgoing || !incoming || !outgoing->isVisible() || outgoing->size().isEmpty()) {
        if (outgoing) {
            outgoing->hide();
            outgoing->deleteLater();
        }
        return;
    }
    auto* ghost = new QLabel(incoming->parentWidget());
    ghost->setObjectName(QStringLiteral("cardCrossFadeGhost"));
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
    auto* run = new Animation(clock, milliseconds(280), Curve::linear, ghost);
    static const Curve easeInCubic(0.32, 0, 0.67, 0);
    QObject::connect(run, &Animation::changed, ghost, [run, ghostOpacity, shown] {
        const double t = run->value();
        ghostOpacity->setOpacity(1 - easeInCubic(t));
        if (shown)
            shown->setOpacity(Curve::easeOutCubic(t));
    });
    QObject::connect(run, &Animation::completed, ghost, [ghost, target] {
        if (target)
            target->setGraphicsEffect(nullptr);
        ghost->deleteLater();
    });
    run->forward();
}

}  // namespace selvo::ui
