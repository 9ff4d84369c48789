#pragma once

#include "selvo/integrations/ai_integration.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/forms/ai_form_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QVBoxLayout;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class BusyButton;
class ToggleSwitch;

namespace integrations {

// The store's own AI provider: the switch, the key (hidden, with the key page
// link) and the text, planning and image models from the models catalogue
// (else the configured lists). The menus take input only while the switch
// is on and a key is typed; otherwise they are disabled and a line under
// them (their tip too) says what they wait for. Save hands the record to onSave and waits; with
// the switch on and no key it says an API key is required.
class AiIntegrationDialogContent final : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(AiIntegration)>;
    AiIntegrationDialogContent(std::optional<AiIntegration> integration, OnSave onSave, QWidget* parent = nullptr);

    void setOnSave(OnSave onSave) { m_onSave = std::move(onSave); }
    void submit();
    void focusInput();
    [[nodiscard]] const AiFormValues& values() const { return m_values; }
    [[nodiscard]] bool menusTakeInput() const;
    [[nodiscard]] bool isSaving() const { return m_saving; }
    // The key page, opened when it can be.
    void openKeyPage();

private:
    enum class Value { text, planning, image };
    void renderMenus();
    void showMenusInput(const i18n::Translations& t);
    QWidget* modelControl(Value value);
    QString& valueOf(Value value);

    OnSave m_onSave;
    AiFormValues m_values;
    QLineEdit* m_key = nullptr;
    ToggleSwitch* m_active = nullptr;
    BusyButton* m_save = nullptr;
    QVBoxLayout* m_menus = nullptr;
    QList<QWidget*> m_menuButtons;
    QLabel* m_menusOff = nullptr;
    bool m_saving = false;
};

// Opens the form in a panel for the store's ai member and returns at once;
// Save goes through the integration save path.
void showAiSettingsPanel(QWidget* context, const Store& store);

}  // namespace integrations
}  // namespace selvo::ui
