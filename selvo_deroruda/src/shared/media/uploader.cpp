#include "selvo_deroruda/src/shared/media/uploader.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/cross_fade.h"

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
    crossFade(m_content, next, RootScope::clockOf(this), std::chrono::milliseconds(280));
    m_content = next;
}

}  // namespace selvo::ui
