#pragma once

#include "selvo_deroruda/src/counter/partner/partner_calls.h"
#include "selvo_deroruda/src/counter/partner/partner_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QGridLayout;

namespace selvo {
struct FeatureConfig;
}

namespace selvo::ui::partner {

class ActionCard;
class LegalCard;
class PendingBanner;
class WalletCard;

struct PartnerPortalOptions {
    PartnerCallsRef calls;  // required: the user's refresh, the wallet card's and the flows'
    // The top-up wizard; absent: the wallet's.
    std::function<QCoro::Task<>(QWidget*)> deposit;
    // The send-money dialog; absent: the wallet actions'.
    std::function<QCoro::Task<>(QWidget*)> send;
};

// The partner programme's page: the wallet card, the pending banner, the
// deposit and send-money cards, the legal notice and the WhatsApp contact.
// What shows follows the remote configuration and the signed-in user's
// approval on every change; an inactive programme sends the user to "/".
class PartnerPortalView final : public QWidget {
    Q_OBJECT
public:
    explicit PartnerPortalView(PartnerPortalOptions options, QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isGateOpen() const { return m_gateOpen; }
    [[nodiscard]] PortalLayout currentLayout() const { return m_layout; }
    [[nodiscard]] QUrl contactLink() const;

    QCoro::Task<> openDepositFlow();
    QCoro::Task<> openSendMoneyFlow();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void render();
    void renderTexts();
    void relayout();
    void openContact() const;
    void showError(const std::exception_ptr& error);
    [[nodiscard]] const FeatureConfig* feature() const;
    [[nodiscard]] bool showWallet() const;
    [[nodiscard]] bool subfeatureOn(const char* name) const;
    [[nodiscard]] bool approved() const;

    PartnerPortalOptions m_options;
    bool m_busy = false;
    bool m_gateOpen = false;
    bool m_connected = false;
    bool m_leaving = false;
    PortalLayout m_layout;

    QWidget* m_gate = nullptr;
    QWidget* m_page = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_contact = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    WalletCard* m_walletCard = nullptr;
    PendingBanner* m_banner = nullptr;
    QWidget* m_cardArea = nullptr;
    QGridLayout* m_cards = nullptr;
    ActionCard* m_depositCard = nullptr;
    ActionCard* m_sendCard = nullptr;
    LegalCard* m_legal = nullptr;
    QWidget* m_walletGap = nullptr;
    QWidget* m_bannerGap = nullptr;
};

}  // namespace selvo::ui::partner
