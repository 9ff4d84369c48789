#pragma once

#include "selvo/stores/store.h"
#include "selvo/transfers/qr_code_payload.h"
#include "selvo/users/user.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/counter/partner/partner_calls.h"
#include "selvo_deroruda/src/counter/partner/partner_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace selvo::ui {
class BusyButton;
class GlyphView;
class LoadingBox;
}  // namespace selvo::ui

namespace selvo::ui::partner {

class DialogHeader;
class GlyphButton;
class NoticeBanner;
class RecipientCard;
class StepStack;

// Opens the scanner and completes with the accepted code, or none.
using ScanFunction = std::function<QCoro::Task<std::optional<QRCodePayload>>(QWidget* context)>;

struct SendMoneyOptions {
    PartnerCallsRef calls;                        // required: the search and the transfer
    std::optional<QRCodePayload> initialPayload;  // a code scanned before the dialog opened
    ScanFunction scan;                            // absent: the scanner sheet
};

// Sending money in two steps: the recipient (a searched user, a typed e-mail
// or phone, or a scanned code), then the amount and a note. Closes with true
// after a transfer went through; nothing closes it while one runs.
class SendMoneyDialog final : public QWidget {
    Q_OBJECT
public:
    explicit SendMoneyDialog(SendMoneyOptions options, QWidget* parent = nullptr);
    ~SendMoneyDialog() override;

    [[nodiscard]] bool isAmountStep() const { return m_selectedUser || m_manualRecipient || m_selectedStore; }
    [[nodiscard]] bool isSearching() const { return m_searching; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] int searchesInFlight() const { return m_inFlight; }
    [[nodiscard]] const std::optional<User>& foundUser() const { return m_foundUser; }
    [[nodiscard]] const std::optional<User>& selectedUser() const { return m_selectedUser; }
    [[nodiscard]] const std::optional<Store>& selectedStore() const { return m_selectedStore; }
    [[nodiscard]] const std::optional<QString>& manualRecipient() const { return m_manualRecipient; }
    // What is wrong, in the language shown.
    [[nodiscard]] std::optional<QString> errorMessage() const;
    [[nodiscard]] std::optional<UserInputType> detectedType() const { return m_detectedType; }
    [[nodiscard]] bool canConfirmRecipient() const;
    [[nodiscard]] QSize sizeHint() const override;
    // Its height is its size hint's at any width (see heightHoldingScrollContent).
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

    void confirmRecipient();
    void goBackToSelection();
    QCoro::Task<> scanCode();
    QCoro::Task<> sendMoney();
    // A scanned or initial code: a user's is searched at once, a store's owner is confirmed.
    QCoro::Task<> processPayload(QRCodePayload payload);

signals:
    // The transfer went through; the route closes with true.
    void sent(double amount);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeTrailing();
    void buildRecipientStep(QWidget* page);
    void buildAmountStep(QWidget* page);
    void render();
    void renderTexts();
    void onRecipientChanged(const QString& text);
    QCoro::Task<> searchRecipient(QString text);
    QCoro::Task<> searchStore(QString storeId);

    SendMoneyOptions m_options;
    std::unique_ptr<ClockTimer> m_debounce;
    RequestScope m_search;
    int m_inFlight = 0;
    int m_lastHint = 0;

    std::optional<UserInputType> m_detectedType;
    std::optional<User> m_foundUser;
    std::optional<User> m_selectedUser;
    std::optional<Store> m_selectedStore;
    std::optional<QString> m_manualRecipient;
    std::optional<UserInputType> m_manualRecipientType;
    bool m_searching = false;
    bool m_sending = false;
    // A try whose answer was lost, with the ledger read before it: it is looked
    // for there before any transfer goes.
    std::shared_ptr<LostWrite<LedgerWrite>> m_unsettled = std::make_shared<LostWrite<LedgerWrite>>();
    std::optional<Wording> m_error;  // read again as the language changes

    LoadingBox* m_loading = nullptr;
    StepStack* m_steps = nullptr;
    QScrollArea* m_scroll = nullptr;
    // recipient step
    DialogHeader* m_recipientHeader = nullptr;
    QLabel* m_toLabel = nullptr;
    QLineEdit* m_recipient = nullptr;
    GlyphView* m_typeIcon = nullptr;
    QWidget* m_typeSpinner = nullptr;
    QWidget* m_trailing = nullptr;
    NoticeBanner* m_searchingBanner = nullptr;
    RecipientCard* m_foundCard = nullptr;
    RecipientCard* m_previewCard = nullptr;
    NoticeBanner* m_recipientError = nullptr;
    GlyphButton* m_scanButton = nullptr;
    GlyphButton* m_confirmButton = nullptr;
    // amount step
    DialogHeader* m_amountHeader = nullptr;
    RecipientCard* m_confirmedCard = nullptr;
    QLabel* m_amountLabel = nullptr;
    QLineEdit* m_amount = nullptr;
    QLabel* m_currency = nullptr;
    QPlainTextEdit* m_note = nullptr;
    NoticeBanner* m_amountError = nullptr;
    GlyphButton* m_sendButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Shows the dialog; after a transfer went through, reads the signed-in user
// again (its failure reaches the caller). Completes when that is done.
QCoro::Task<> showSendMoneyDialog(QWidget* context, SendMoneyOptions options);

}  // namespace selvo::ui::partner
