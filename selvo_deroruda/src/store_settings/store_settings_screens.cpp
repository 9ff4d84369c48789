#include "selvo_deroruda/src/store_settings/store_settings_screens.h"

#include "selvo_deroruda/src/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/store_settings/team/team_screens.h"

#include <utility>

namespace selvo::ui::store_settings {

SettingsScreenFactory settingsScreenFor(const QString& path)
{
    static const std::pair<const char*, SettingsScreenFactory> pages[] = {
        {"custom-statuses", &createCustomStatusesSettingsView},
        {"custom-labels", &createCustomLabelsSettingsView},
        {"categories", &createCategoriesSettingsView},
        {"domain", &createDomainSettingsView},
        {"subdomain", &createSubdomainSettingsView},
        {"api-keys", &createApiKeysSettingsView},
        {"abandoned-carts", &createAbandonedCartsSettingsView},
        {"delete", &createDeleteStoreSettingsView},
        {"members", &createMembersSettingsView},
        {"location", &createLocationSettingsView},
        {"colors", &createColorsSettingsView},
        {"images", &createImagesSettingsView},
        {"branches", &createBranchesSettingsView},
        {"contacts", &createContactsSettingsView},
        {"languages", &createLanguagesSettingsPage},
        {"currencies", &createCurrenciesSettingsPage},
        {"countries", &createCountriesSettingsPage},
    };
    for (const auto& [name, create] : pages)
        if (path == QLatin1String(name))
            return create;
    return nullptr;
}

QWidget* onboardingStepEditor(OnboardingStep step, QWidget* parent)
{
    switch (step) {
    case OnboardingStep::language:
        return createModularLanguagesWidget(parent);
    case OnboardingStep::currency:
        return createModularCurrenciesWidget(parent);
    case OnboardingStep::country:
        return createModularCountriesWidget(parent);
    case OnboardingStep::members:
        return createModularMembersWidget(parent);
    default:
        return nullptr;
    }
}

}  // namespace selvo::ui::store_settings
