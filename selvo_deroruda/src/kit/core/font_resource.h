#pragma once

#include <QString>

namespace selvo::ui {

// The bundled fonts travel as one binary Qt resource file (selvo_fonts.rcc)
// mounted under ":/fonts". It is looked for beside the program, in its data/
// folder, then in the build tree it was built in. Registers it once and gives
// the file used, or an empty text when none was found (system fonts then).
QString registerFontResource();

// Begins registering the first screens' fonts (and filling the font database)
// on a worker, so a start-up does its other work meanwhile; ensureFontsLoaded
// then waits for it. Call it on the GUI thread before anything draws text.
// On Windows it does nothing (the fonts load at first use).
void startLoadingFonts();

// ensureFontsLoaded registers the text and icon fonts of the first screens and
// leaves the rest for the event loop's first idle moment; this registers every
// bundled font now (for the product body's font or the second icon set).
void ensureAllFontsLoaded();

// Holds back (true) or lets go (false) that idle registration: a start-up whose own
// waits leave the loop idle before its first frame holds it until the frame is out.
// ensureAllFontsLoaded still registers them at once.
void holdLaterFonts(bool hold);

// The system's colour emoji face (the language flags).
[[nodiscard]] QString emojiFamily();

// Whether `family` is installed or registered. QFontDatabase::hasFamily
// first resolves the name as an alias: a pass of fontconfig's rules per ask.
[[nodiscard]] bool hasFontFamily(const QString& family);

}  // namespace selvo::ui
