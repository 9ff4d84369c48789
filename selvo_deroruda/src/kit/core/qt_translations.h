#pragma once

#include "selvo_deroruda/i18n/app_locale.h"

#include <QString>

namespace selvo::ui {

// Qt's own texts (file dialogs, standard buttons, the text fields' context
// menus) in `language`: the qtbase catalogue of the Qt install's translations
// folder, or of `folder` when given, replaces the one loaded before. English
// and a missing catalogue leave Qt's own English. Calling it again with the
// language in force does nothing. True when a catalogue is in force.
bool useQtTranslations(i18n::AppLocale language, const QString& folder = {});

}  // namespace selvo::ui
