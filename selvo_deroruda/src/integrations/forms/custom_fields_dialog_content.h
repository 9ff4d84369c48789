#pragma once

#include "selvo/integrations/custom_fields_integration.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace selvo::ui {

class BusyButton;
class ToggleSwitch;

namespace integrations {

// The editor of a store's custom order fields: the feature switch, one card per field with edit
// and delete, the add and edit dialogs. Nothing is stored until Save, which
// hands {fields, active, metadata: {}} to onSave and waits; a failure keeps
// the edits.
class CustomFieldsDialogContent final : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(CustomFieldsIntegration)>;
    CustomFieldsDialogContent(std::optional<CustomFieldsIntegration> integration, OnSave onSave,
                              QWidget* parent = nullptr);

    void setOnSave(OnSave onSave) { m_onSave = std::move(onSave); }
    void submit();
    void showAddFieldDialog();
    void showEditFieldDialog(int index);
    void removeField(int index);

    [[nodiscard]] const List<CustomField>& fields() const { return m_fields; }
    [[nodiscard]] bool isSaving() const { return m_saving; }

private:
    QCoro::Task<> addField();
    QCoro::Task<> editField(int index);
    void renderFields();
    // What Save sends: the fields and the switch as they stand.
    [[nodiscard]] CustomFieldsIntegration record() const;

    OnSave m_onSave;
    List<CustomField> m_fields;
    ToggleSwitch* m_active = nullptr;
    BusyButton* m_save = nullptr;
    QVBoxLayout* m_list = nullptr;
    bool m_saving = false;
};

// Opens the editor in a panel for the store's customFields member and returns
// at once; Save goes through the integration save path.
void showCustomFieldsSettingsPanel(QWidget* context, const Store& store);

}  // namespace integrations
}  // namespace selvo::ui
