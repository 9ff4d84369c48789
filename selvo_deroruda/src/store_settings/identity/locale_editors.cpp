#include "selvo_deroruda/src/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/store_settings/locale/locale_screens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

// The countries editor; named stand-ins for the two not built yet.
QWidget* createLocaleEditor(LocaleEditor editor, QWidget* parent)
{
    if (editor == LocaleEditor::countries)
        return createModularCountriesWidget(parent);
    const QString name = editor == LocaleEditor::currencies  ? QStringLiteral("ModularCurrenciesWidget")
                         : editor == LocaleEditor::countries ? QStringLiteral("ModularCountriesWidget")
                                                             : QStringLiteral("ModularLanguagesWidget");
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("placeholder-") + name);
    box->setMinimumSize(320, 200);
    auto* column = new QVBoxLayout(box);
    auto* label = new QLabel(name, box);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return box;
}

}  // namespace selvo::ui::store_settings
