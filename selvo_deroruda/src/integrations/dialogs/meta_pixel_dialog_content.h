#pragma once

#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/integrations/dialogs/pixel_settings_form.h"

#include <string>

namespace selvo::ui::integrations {

// The Meta pixel settings form: the pixels with their API keys, the order and
// draft order events, the report mode and the switch. Save builds the record
// (the account grant kept, the status rules carried over and rebuilt) and
// waits for onSave. Its account card signs in on the API of `calls`.
class MetaPixelDialogContent final : public PixelSettingsForm {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(MetaPixelIntegration)>;
    MetaPixelDialogContent(std::optional<MetaPixelIntegration> integration, std::string storeId, OnSave onSave,
                           IntegrationsCallsRef calls, QWidget* parent = nullptr);

    void setOnSave(OnSave onSave) { m_onSave = std::move(onSave); }
    [[nodiscard]] const std::string& storeId() const { return m_storeId; }
    // The grant of a new account connection, stored by the next Save.
    [[nodiscard]] const std::optional<FacebookMarketingOAuth>& grant() const { return m_grant; }
    void setGrant(FacebookMarketingOAuth grant) { m_grant = std::move(grant); }
    [[nodiscard]] const std::optional<MetaPixelIntegration>& integration() const { return m_integration; }
    using PixelSettingsForm::topSlot;

protected:
    QCoro::Task<> save(PixelFormValues values) override;

private:
    std::optional<MetaPixelIntegration> m_integration;
    std::string m_storeId;
    OnSave m_onSave;
    std::optional<FacebookMarketingOAuth> m_grant;
};

// Opens the Meta form in a panel for the freshest copy of the store and
// returns at once; a save goes through the integration save path.
MetaPixelDialogContent* showMetaPixelSettingsPanel(QWidget* context, const Store& store, IntegrationsCallsRef calls);

}  // namespace selvo::ui::integrations
