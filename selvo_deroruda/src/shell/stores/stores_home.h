#pragma once

#include "selvo_deroruda/src/shell/stores/reraviri_stores_state.h"
#include "selvo_deroruda/src/shell/stores/stores_settings.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class AiToolsGrid;
class AuthBloc;
class BackgroundPanel;
class HomeActionCard;
class PendingInviteCard;
class ReraviriStoresBloc;
class RightUtilityBar;
class StoreListView;
class StoresEmptyState;
class StoresErrorState;
class WalletCardSlot;

// The stores home: the user's stores with their charts and quick actions, the
// invitations waiting for them and the services the configuration switches
// on; wide windows add the picture panel with the game and the utility bar.
class ReraviriStores final : public QWidget {
    Q_OBJECT
public:
    explicit ReraviriStores(bool showCreateStore, QWidget* parent = nullptr);
    ~ReraviriStores() override;

    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] double backgroundBlur() const { return m_backgroundBlur; }
    [[nodiscard]] BackgroundPanel* backgroundPanel() const { return m_panel; }
    [[nodiscard]] StoreListView* storeList() const { return m_list; }
    [[nodiscard]] const QSet<QString>& processingInvites() const { return m_processing; }

    // Pull-to-refresh: reloads and ends when the state has moved on (at most
    // 30 s), then when loading has ended.
    QCoro::Task<> refreshStoresList();
    QCoro::Task<> acceptPendingInvite(StoreInvite invite);
    QCoro::Task<> declinePendingInvite(StoreInvite invite);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Accepts the invitation with the token, else declines it.
    QCoro::Task<> answerPendingInvite(StoreInvite invite, std::optional<QString> token);
    void connectHolders();
    void maybeLoadStores();
    void onAuthState();
    void onStoresState(const ReraviriStoresState& state);
    void fillAppBar();
    StoresErrorState* errorState();
    StoresEmptyState* emptyState();
    void setTabOrder();
    void layoutForWidth();
    void render();
    void renderInvites();
    void refreshTexts();
    void openStore(const Store& store);
    void showStoreQrCode(const Store& store);
    void showStoreMenu(const Store& store, QPoint globalPos);
    void go(const QString& location);
    [[nodiscard]] std::optional<std::string> userId() const;
    [[nodiscard]] bool partnerCardShown() const;

    bool m_showCreateStore;
    HomePhoto m_photo;
    bool m_showLoadedSnackBar = false;
    bool m_autoOpenedCreateStore = false;
    QSet<QString> m_processing;  // invitations whose accept or decline runs
    QSet<QString> m_answered;    // accepted or declined, their cards kept until the list drops them
    double m_backgroundBlur = 0;
    bool m_wide = true;
    bool m_connected = false;
    bool m_firstShown = false;
    // The user of the last auth state that counted (signed in, out, or none yet).
    std::optional<std::optional<std::string>> m_lastUserId;
    std::optional<int> m_pullStart;

    QPointer<ReraviriStoresBloc> m_stores;
    QPointer<AuthBloc> m_auth;

    QWidget* m_appBar;
    QWidget* m_body;
    StoresErrorState* m_errorState = nullptr;  // made the first time it shows
    BackgroundPanel* m_panel;
    QWidget* m_column;
    QScrollArea* m_scroll;
    QWidget* m_columnContent;
    QVBoxLayout* m_invites;
    std::vector<PendingInviteCard*> m_inviteCards;
    WalletCardSlot* m_walletCard;
    AiToolsGrid* m_aiTools;
    QLabel* m_allStores;
    QToolButton* m_refresh;
    QWidget* m_firstRow;
    HomeActionCard* m_createCard;
    HomeActionCard* m_partnerCard;
    StoreListView* m_list;
    StoresEmptyState* m_empty = nullptr;  // made the first time it shows
    RightUtilityBar* m_utilityBar;
};

}  // namespace selvo::ui
