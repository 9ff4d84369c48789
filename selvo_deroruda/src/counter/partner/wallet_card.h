#pragma once

#include "selvo_deroruda/src/counter/partner/partner_calls.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;
class QPushButton;

namespace selvo::ui::partner {

class ElidedLabel;
class GlyphButton;

// The signed-in user's balance with the wallet's ways in: deposit, the
// receive code, scanning a code to send. Nothing while the feature "wallet"
// is off or nobody is signed in; follows every new auth state.
class WalletCard final : public QFrame {
    Q_OBJECT
public:
    explicit WalletCard(PartnerCallsRef calls, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    [[nodiscard]] QString balanceText() const;  // its digits; the currency shows beside them
    [[nodiscard]] QString nameText() const;
    // Shows the signed-in user's wallet, or hides the card.
    void refresh();
    // Whether its place shows it at all (a portal whose configuration hides
    // the wallet): while not, no change of the user or the configuration shows it.
    void setWanted(bool wanted);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void renderTexts();
    void restyle();
    void showPhotoAt(const QString& url);
    void showPersonIcon();

    PartnerCallsRef m_calls;
    std::function<void()> m_onTap;
    bool m_connected = false;
    bool m_wanted = true;
    bool m_followsTheme = false;
    QString m_photoUrl;  // the photo asked for: empty for none
    bool m_photoShown = false;
    QLabel* m_caption;
    QLabel* m_balance;
    QLabel* m_currency;
    GlyphButton* m_deposit;
    QLabel* m_avatar;
    ElidedLabel* m_name;
    ElidedLabel* m_email;
    QToolButton* m_receive;
    QToolButton* m_scan;
};

}  // namespace selvo::ui::partner
