#pragma once

#include "selvo/integrations/payment_integration.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QVBoxLayout;

namespace selvo::ui {

class BusyButton;
class ToggleSwitch;

namespace integrations {

// A gateway the remote configuration offers.
struct PaymentGateway final {
    QString id;
    QString name;
};
// The store payment methods of the configuration loaded above `context`
// (else the one cached at start), in order; empty without a configuration.
[[nodiscard]] std::vector<PaymentGateway> availablePaymentGateways(const QObject* context,
                                                                   const IntegrationsCalls& calls);

// The store's payment methods form: the switch, one expandable card per method with its masked
// credentials and webhook address, the add and edit dialogs and the default
// method. Nothing is stored until Save, which hands the record to onSave.
// The gateways and the API's address come through `calls`.
class PaymentMethodsDialogContent final : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(PaymentIntegration)>;
    PaymentMethodsDialogContent(std::optional<PaymentIntegration> integration, QString storeId, OnSave onSave,
                                IntegrationsCallsRef calls, QWidget* parent = nullptr);

    void setOnSave(OnSave onSave) { m_onSave = std::move(onSave); }
    void submit();
    void addPaymentMethod();
    void editPaymentMethod(int index);
    void removePaymentMethod(int index);
    [[nodiscard]] QString webhookUrl(const QString& methodId) const;
    [[nodiscard]] bool isSaving() const { return m_saving; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> showMethodDialog(std::optional<int> index);
    void render();
    // What Save sends: the switch, the methods and the default as they stand.
    [[nodiscard]] PaymentIntegration record() const;
    QWidget* methodCard(const selvo::integrations::PaymentMethodConfig& method, int index);

    OnSave m_onSave;
    IntegrationsCallsRef m_calls;
    QString m_storeId;
    std::vector<selvo::integrations::PaymentMethodConfig> m_methods;
    std::optional<std::string> m_default;
    ToggleSwitch* m_active = nullptr;
    BusyButton* m_save = nullptr;
    QWidget* m_area = nullptr;
    QVBoxLayout* m_list = nullptr;
    QComboBox* m_defaultChoice = nullptr;
    QWidget* m_defaultBox = nullptr;
    std::vector<std::string> m_expanded;
    bool m_saving = false;
};

// Opens the form in a panel for the store's payment member and returns at
// once; Save goes through the integration save path.
void showPaymentSettingsPanel(QWidget* context, const Store& store, IntegrationsCallsRef calls);

}  // namespace integrations
}  // namespace selvo::ui
