#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"

namespace selvo::ui::store_settings {

QWidget* createLocaleEditor(LocaleEditor editor, StoreSettingsCallsRef calls, QWidget* parent)
{
    switch (editor) {
    case LocaleEditor::currencies:
        return createModularCurrenciesWidget(std::move(calls), parent);
    case LocaleEditor::countries:
        return createModularCountriesWidget(std::move(calls), parent);
    default:
        break;
    }
    return createModularLanguagesWidget(parent);
}

}  // namespace selvo::ui::store_settings
