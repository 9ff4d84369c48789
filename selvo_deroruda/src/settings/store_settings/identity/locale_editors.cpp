#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"

namespace selvo::ui::store_settings {

QWidget* createLocaleEditor(LocaleEditor editor, QWidget* parent)
{
    switch (editor) {
    case LocaleEditor::currencies:
        return createModularCurrenciesWidget(parent);
    case LocaleEditor::countries:
        return createModularCountriesWidget(parent);
    default:
        break;
    }
    return createModularLanguagesWidget(parent);
}

}  // namespace selvo::ui::store_settings
