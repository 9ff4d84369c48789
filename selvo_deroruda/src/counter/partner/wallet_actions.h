#pragma once

#include "selvo_deroruda/src/counter/partner/partner_calls.h"
#include "selvo_deroruda/src/shell/stores/wallet_card.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui::partner {

// The send-money dialog without a code; completes when it has closed.
QCoro::Task<> openSendMoneyDialog(QWidget* context, PartnerCallsRef calls);
// The scanner, then the send-money dialog for a code with an id; nothing for
// a closed scanner or an empty code.
QCoro::Task<> scanAndSendMoney(QWidget* context, PartnerCallsRef calls);
// The user's own receive code: the "uid" payload's JSON as the code, the bare
// id under it; the copy buttons copy the JSON.
QCoro::Task<> showQRCodeDisplayDialog(QWidget* context, QString userId);
QCoro::Task<> showWalletReceiveQRCode(QWidget* context, QString userId);

// Runs an action nobody awaits: a failure becomes an "[ERROR] " log line.
void runUnawaited(QCoro::Task<> action);

// The wallet sheet with the balance card, the top-up wizard and the
// send-money dialog; and the stores home's card. Installed in the root scope
// by the application.
class PartnerWalletEntry final : public WalletEntry {
    Q_OBJECT
public:
    explicit PartnerWalletEntry(PartnerCallsRef calls, QObject* parent = nullptr);
    void openSheet(QWidget* context) override;
    QWidget* createCard(std::function<void()> onTap, QWidget* parent) override;

private:
    PartnerCallsRef m_calls;
};

}  // namespace selvo::ui::partner
