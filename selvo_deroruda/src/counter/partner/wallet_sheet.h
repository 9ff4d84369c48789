#pragma once

#include "selvo/deposits/deposit.h"
#include "selvo/transfers/transfer.h"
#include "selvo/users/user.h"
#include "selvo_deroruda/src/counter/partner/partner_calls.h"
#include "selvo_deroruda/src/kit/core/icons.h"

#include <QAbstractListModel>
#include <QColor>
#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QDateTime;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {
struct Theme;
}

namespace selvo::ui::partner {

class GlyphButton;

// --- rows ---

enum class TransferDirection { outgoing, incoming, neither };

// Outgoing when I am the debited account (also when I am both), else incoming
// when I am credited.
[[nodiscard]] TransferDirection transferDirection(const Transfer& transfer, const std::string& myId);
// "-" or "+" and the amount rounded to a whole number, no grouping (the rows
// read so, unlike the card's grouped balance above them).
[[nodiscard]] QString signedAmountText(double amount, bool outgoing);
// The instant in local time as "yyyy-MM-dd HH:mm".
[[nodiscard]] QString localTimeText(const DateTime& at);

// One painted row of either list.
struct WalletRow final {
    QString title;
    QString subtitle;  // the transfer's time, or the deposit's payment method
    QString chip;      // the deposit's status label
    QString amount;
    QString currency;
    Glyph icon;
    QColor badge, badgeForeground, amountColor, chipColor;
};

[[nodiscard]] WalletRow transferRow(const Transfer& transfer, const std::string& myId,
                                    const i18n::Translations& texts, const Theme& theme);
// A deposit's title tells its age at `now` in the language of `texts`.
[[nodiscard]] WalletRow depositRow(const Deposit& deposit, const QDateTime& now, const i18n::Translations& texts,
                                   const Theme& theme);

class WalletRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<WalletRow> rows);
    [[nodiscard]] const WalletRow& rowAt(int row) const { return m_rows[std::size_t(row)]; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<WalletRow> m_rows;
};

// --- the sheet ---

// The signed-in user's wallet: the balance card, "Deposit" and "Send", and the
// transfers and deposits page by page (15 a page, "Load More").
class WalletSheet final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        PartnerCallsRef calls;  // required: the lists' requests
        // Opens the top-up wizard and completes when it closes; absent: the wallet's wizard.
        std::function<QCoro::Task<>(QWidget*)> deposit;
        // Opens the send-money dialog and completes when it closes; absent: no "Send" button.
        std::function<QCoro::Task<>(QWidget*)> send;
        // The balance card shown on top; absent: none.
        std::function<QWidget*(QWidget* parent)> card;
    };
    WalletSheet(User user, Options options, QWidget* parent = nullptr);

    // The first page again, or the next one. While this list's request runs, a
    // next page is not asked for and the first page is asked for after it.
    QCoro::Task<> loadTransfers(bool loadMore = false);
    QCoro::Task<> loadDeposits(bool loadMore = false);
    // Reloads both lists from their first pages.
    void reload();
    // The signed-in user as the session has it now: a balance changed
    // elsewhere (a transfer received, a top-up on another device) reloads both lists.
    void takeUser(const User& user);

    [[nodiscard]] const std::vector<Transfer>& transfers() const { return m_transfers.items; }
    [[nodiscard]] const std::vector<Deposit>& deposits() const { return m_deposits.items; }
    [[nodiscard]] bool hasMoreTransfers() const { return m_transfers.hasMore; }
    [[nodiscard]] bool hasMoreDeposits() const { return m_deposits.hasMore; }
    [[nodiscard]] bool loadingTransfers() const { return m_transfers.loading; }
    [[nodiscard]] bool loadingDeposits() const { return m_deposits.loading; }
    [[nodiscard]] QTabBar* tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename M>
    struct ListState {
        std::vector<M> items;
        int page = 1;
        bool loading = false;
        bool hasMore = true;
        bool reloadAfter = false;
    };
    struct ListView {
        QStackedWidget* stack = nullptr;
        QListView* view = nullptr;
        WalletRowsModel* model = nullptr;
        GlyphButton* more = nullptr;
        QWidget* empty = nullptr;
    };
    ListView buildList(const QString& name, const Glyph& emptyIcon, std::function<void()> onMore);
    void render();
    void renderTexts();
    QCoro::Task<> runDeposit();
    QCoro::Task<> runSend();

    User m_user;
    Options m_options;
    ListState<Transfer> m_transfers;
    ListState<Deposit> m_deposits;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    GlyphButton* m_depositButton = nullptr;
    GlyphButton* m_sendButton = nullptr;
    ListView m_transferList;
    ListView m_depositList;
};

// Opens the sheet for the signed-in user when the feature "wallet" is active;
// returns at once.
void openWalletSheet(QWidget* context, WalletSheet::Options options);

}  // namespace selvo::ui::partner
