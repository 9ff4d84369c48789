#include "selvo_deroruda/src/store_settings/identity/identity_screens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

// Named stand-ins until the locale editors are built.
QWidget* createLocaleEditor(LocaleEditor editor, QWidget* parent)
{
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
