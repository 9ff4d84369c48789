#pragma once

#include <QByteArray>
#include <QString>

namespace selvo::ui {

// Some bundled web fonts come split by script, each part under the family's
// own name; a font database keeps one file per family and style, so the Latin
// part of a family was never drawn (its digits fell back to a font with much
// taller lines). The Latin part is registered under its own family name.

// The family name given to the Latin part of `family`.
[[nodiscard]] QString latinPartFamily(const QString& family);

// A weight of a bundled family may come as a family of its own by its legacy
// names ("<family> Medium" or "<family> Medm", style Regular), which is the
// family some font databases read; one family keeps one set of system
// fallbacks for its weights. These give the font of `data` (TrueType,
// OpenType or WOFF) as a plain sfnt font where such a weight is named as its
// style of `<family>` (family names, ids 1, 16 and 21; style names, ids 2, 17
// and 22), empty when `data` is no font this can read.

// As a Latin part: " Latin" after the family and full names (id 4) too.
[[nodiscard]] QByteArray asLatinPart(const QByteArray& data);
// `data` itself when its family names no weight that joins it.
[[nodiscard]] QByteArray asStyleOfFamily(const QByteArray& data);

}  // namespace selvo::ui
