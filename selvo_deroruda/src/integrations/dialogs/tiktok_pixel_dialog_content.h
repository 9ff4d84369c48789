#pragma once

#include "selvo_deroruda/src/integrations/dialogs/pixel_settings_form.h"

#include <string>

namespace selvo::ui::integrations {

// The TikTok pixel settings form: the pixels with their access tokens, the
// order and draft order events, the report mode and the switch. Save builds
// the record (the status rules carried over and rebuilt) and waits for onSave.
class TiktokPixelDialogContent final : public PixelSettingsForm {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(TiktokPixelIntegration)>;
    TiktokPixelDialogContent(std::optional<TiktokPixelIntegration> integration, std::string storeId, OnSave onSave,
                             QWidget* parent = nullptr);

    void setOnSave(OnSave onSave) { m_onSave = std::move(onSave); }
    [[nodiscard]] const std::string& storeId() const { return m_storeId; }
    [[nodiscard]] const std::optional<TiktokPixelIntegration>& integration() const { return m_integration; }

protected:
    QCoro::Task<> save(PixelFormValues values) override;

private:
    std::optional<TiktokPixelIntegration> m_integration;
    std::string m_storeId;
    OnSave m_onSave;
};

// Opens the TikTok form in a panel for the freshest copy of the store and
// returns at once; a save goes through the integration save path.
TiktokPixelDialogContent* showTiktokPixelSettingsPanel(QWidget* context, const Store& store);

}  // namespace selvo::ui::integrations
