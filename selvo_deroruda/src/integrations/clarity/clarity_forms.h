#pragma once

#include "selvo/integrations/clarity_integration.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace selvo::ui {

class BusyButton;
class ToggleSwitch;

namespace integrations {

// The two Clarity forms on one view. The setup wizard checks the project id's
// form (6 to 32 lower-case letters and digits), can show the API key and opens
// the Clarity dashboard; the settings form only refuses an empty id or one
// with characters beyond ASCII letters and digits (it reaches the storefront
// script). Both save the record trimmed, with empty metadata, as the store's
// clarity member; a failure ends the busy state and keeps the entries.
class ClarityForm final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { wizard, settings };
    ClarityForm(Kind kind, Store store, QWidget* parent = nullptr);

    void submit();
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] std::optional<QString> idError() const;
    // The project id message of this form's kind, none when the id passes.
    [[nodiscard]] std::optional<Wording> validateProjectId(const QString& value) const;
    void focusInput();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildFields(QWidget* parent);
    // Asks before a way out drops the fields changed from what they hold now.
    void askBeforeLeavingChanges();
    QWidget* buildInfoCard(QWidget* parent);
    void openDashboard();
    bool validate();
    QCoro::Task<> save(ClarityIntegration record);
    void setSaving(bool saving);

    Kind m_kind;
    Store m_store;
    QLineEdit* m_projectId = nullptr;
    QLineEdit* m_apiKey = nullptr;
    QLabel* m_error = nullptr;
    ToggleSwitch* m_active = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_save = nullptr;
    bool m_saving = false;
};

// The setup wizard in a side panel (520 wide when the window allows) for the
// freshest copy of the store; returns once the panel is opened.
void showClaritySetupWizard(QWidget* context, const Store& store);
// The short settings form in a panel.
void showClaritySettingsPanel(QWidget* context, const Store& store);

}  // namespace integrations
}  // namespace selvo::ui
