#include "selvo_deroruda/src/shell/stores/wallet_card.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QEvent>
#include <QVBoxLayout>

namespace selvo::ui {

WalletEntry* WalletEntry::of(const QObject* object)
{
    auto* scope = RootScope::of(object);
    return scope ? scope->holder<WalletEntry>() : nullptr;
}

void showWalletSheet(QWidget* context)
{
    if (WalletEntry* entry = WalletEntry::of(context))
        entry->openSheet(context);
}

WalletCardSlot::WalletCardSlot(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("walletCardSlot"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
}

void WalletCardSlot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_card)
        return;
    if (WalletEntry* entry = WalletEntry::of(this)) {
        m_card = entry->createCard(m_onTap, this);
        m_card->installEventFilter(this);
        layout()->addWidget(m_card);
        setVisible(!m_card->isHidden());
    }
}

bool WalletCardSlot::eventFilter(QObject* watched, QEvent* event)
{
    // The slot takes no room (nor the column's spacing) while its card hides itself.
    if (watched == m_card && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        setVisible(event->type() == QEvent::ShowToParent);
    return QWidget::eventFilter(watched, event);
}

}  // namespace selvo::ui
