#pragma once

#include <QString>

namespace selvo::ui {

// The bundled fonts travel as one binary Qt resource file (selvo_fonts.rcc)
// mounted under ":/fonts". It is looked for beside the program, in its data/
// folder, then in the build tree it was built in. Registers it once and gives
// the file used, or an empty text when none was found (system fonts then).
QString registerFontResource();

}  // namespace selvo::ui
