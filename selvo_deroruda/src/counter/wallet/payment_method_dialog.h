#pragma once

#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/counter/wallet/payment_gateways.h"
#include "selvo_deroruda/src/counter/wallet/payment_rules.h"
#include "selvo_deroruda/src/counter/wallet/wallet_calls.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace selvo {
struct AppConfig;
struct PaymentConfig;
}  // namespace selvo

namespace selvo::ui {

struct PaymentWizardOptions {
    MediaPickFunction pickMedia = pickFromMediaLibrary;  // the proof picker
    WalletCallsRef calls;                                // required: the payment's requests
    // The remote configuration the wizard reads; empty: the calls' cached one.
    std::function<std::shared_ptr<const AppConfig>()> config;
};

// Opens the wallet top-up wizard in a bottom sheet that a tap outside does not
// close; completes when the sheet closes, however it closes.
QCoro::Task<> showPaymentMethodDialog(QWidget* context, PaymentWizardOptions options = {});

// The wizard: payment type, method and amount, then the confirmation
// (automatic) or the proof upload (manual). Reads the cached remote
// configuration only.
class PaymentMethodDialog final : public QWidget {
    Q_OBJECT
public:
    enum class Step { type, method, confirm, proof };

    explicit PaymentMethodDialog(PaymentWizardOptions options, QWidget* parent = nullptr);
    ~PaymentMethodDialog() override;

    [[nodiscard]] Step step() const { return m_step; }
    [[nodiscard]] PaymentType paymentType() const { return m_type; }
    [[nodiscard]] std::optional<PaymentMethod> automaticMethod() const { return m_method; }
    [[nodiscard]] const std::optional<QString>& manualKey() const { return m_manualKey; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& proofUrl() const { return m_proofUrl; }
    [[nodiscard]] bool isProcessing() const { return m_processing; }
    [[nodiscard]] QLineEdit* amountField() const { return m_amount; }

    void chooseType(PaymentType type);
    void chooseAutomatic(PaymentMethod method);
    void chooseManual(const QString& key);
    // Next / Continue: checks the amount on the method step, then moves on
    // (or pays on the confirmation step).
    void proceed();
    void back();
    QCoro::Task<> finalAction();
    QCoro::Task<> uploadProof();
    // A back request closed the panel: nothing more is paid.
    void markClosing() { m_closing = true; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildTypeStep();
    QWidget* buildMethodStep();
    QWidget* buildConfirmStep();
    QWidget* buildProofStep();
    QWidget* buildCards(QWidget* parent);
    QWidget* buildCredentials(QWidget* parent);
    void addError(QVBoxLayout* column, QWidget* page);
    [[nodiscard]] const PaymentMethodConfig* entry() const;
    [[nodiscard]] QString currency() const;
    [[nodiscard]] QString methodTitle() const;
    [[nodiscard]] bool validateAmountField();
    void showSuccessAndClose(const QString& depositId);

    [[nodiscard]] const PaymentConfig* payments() const;

    PaymentWizardOptions m_options;
    std::shared_ptr<const AppConfig> m_config;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_page;
    QLineEdit* m_amount;
    QLabel* m_amountMessage;
    PaymentType m_type = PaymentType::automatic;
    std::optional<PaymentMethod> m_method;
    std::optional<QString> m_manualKey;
    Step m_step = Step::type;
    bool m_processing = false;
    bool m_uploading = false;
    bool m_closing = false;
    bool m_triedBefore = false;  // a payment of this wizard failed: the next one looks for it first
    std::optional<QString> m_error;
    std::optional<QString> m_proofUrl;
};

}  // namespace selvo::ui
