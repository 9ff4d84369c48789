#include "selvo_deroruda/src/settings/shipping/store_gate.h"

#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QVBoxLayout>

namespace selvo::ui {

StoreGate::StoreGate(QString storeId, Build build, QWidget* parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_build(std::move(build))
{
    setObjectName(QStringLiteral("storeGate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_logo = new SelvoAnimatedLogo(this);
    m_logo->setObjectName(QStringLiteral("storeGateLoading"));
    column->addWidget(m_logo, 1, Qt::AlignCenter);
    attach();
}

// The holder is found through the parents, which may reach the root view
// only once the gate is shown.
void StoreGate::attach()
{
    if (!m_stores && (m_stores = ReraviriStoresBloc::of(this)))
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, &StoreGate::render);
    render();
}

void StoreGate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_stores)
        attach();
}

void StoreGate::render()
{
    const ReraviriStoresState* state = m_stores ? &m_stores->state() : nullptr;
    const bool ours = state && state->store && QString::fromStdString(state->store->id) == m_storeId;
    if (ours && !m_content) {
        m_content = m_build(m_stores, *state->store, this);
        layout()->addWidget(m_content);
    }
    m_logo->setVisible(!ours);
    if (m_content)
        m_content->setVisible(ours);
}

}  // namespace selvo::ui
