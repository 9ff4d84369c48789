#pragma once

#include "selvo/integrations/google_analytics_integration.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace selvo::ui {

class BusyButton;
class ToggleSwitch;

namespace integrations {

// The Google Analytics form: the measurement id (required, letters, digits,
// "-" and "_" only, since it reaches the storefront script) and the on/off
// switch. Save (or Enter) builds a new record, trimmed, with empty metadata,
// and waits for onSave; a failure ends the busy state and keeps the values.
class GoogleAnalyticsDialogContent final : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(GoogleAnalyticsIntegration)>;
    GoogleAnalyticsDialogContent(std::optional<GoogleAnalyticsIntegration> integration, OnSave onSave,
                                 QWidget* parent = nullptr);

    void setOnSave(OnSave onSave) { m_onSave = std::move(onSave); }
    void focusInput();
    void submit();
    [[nodiscard]] bool isSaving() const { return m_saving; }
    // The message under the input, when one shows.
    [[nodiscard]] std::optional<QString> idError() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> run(GoogleAnalyticsIntegration record);
    bool validate();
    void setSaving(bool saving);

    OnSave m_onSave;
    QLineEdit* m_id;
    QLabel* m_error;
    ToggleSwitch* m_active;
    BusyButton* m_save;
    bool m_saving = false;
    bool m_edited = false;
};

// Opens the form in a panel for the store's googleAnalytics member and
// returns at once; a save goes through the integration save path.
void showGoogleAnalyticsSettingsPanel(QWidget* context, const Store& store);

}  // namespace integrations
}  // namespace selvo::ui
