#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"

#include "selvo_deroruda/src/settings/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/settings/store_settings/team/team_screens.h"

#include <utility>

namespace selvo::ui::store_settings {

QWidget* onboardingStepEditor(OnboardingStep step, QWidget* parent)
{
    switch (step) {
    case OnboardingStep::language:
        return createModularLanguagesWidget(parent);
    case OnboardingStep::currency:
        return createModularCurrenciesWidget(sdkStoreSettingsCalls(), parent);
    case OnboardingStep::country:
        return createModularCountriesWidget(sdkStoreSettingsCalls(), parent);
    case OnboardingStep::members:
        return createModularMembersWidget(sdkStoreSettingsCalls(), parent);
    default:
        return nullptr;
    }
}

}  // namespace selvo::ui::store_settings
