#pragma once

#include <QByteArray>
#include <QString>

namespace selvo::ui {

// The bundled web fonts come split by script, each part under the family's
// own name; a font database keeps one file per family and style, so the Latin
// part of a family was never drawn (its digits fell back to a font with much
// taller lines). The Latin part is registered under its own family name.

// The family name given to the Latin part of `family`.
[[nodiscard]] QString latinPartFamily(const QString& family);

// The font of `data` (TrueType, OpenType or WOFF) as a plain sfnt font named
// as a Latin part (family and full names, name ids 1, 4, 16 and 21); empty
// when `data` is no font this can read.
[[nodiscard]] QByteArray asLatinPart(const QByteArray& data);

}  // namespace selvo::ui
