#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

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

// The light weight of a family is a family of its own, "<family> Body" (the
// body and label text's), asked for at the regular weight: what it lacks then
// falls back to the system's regular faces, where their light faces hold a
// few glyphs only. Its regular is the light face (its weight told as 400) and
// its heavier styles are the family's own faces, so that light text made bold
// or semi-bold is drawn in the real face of that weight, not emboldened from
// the light one. Its name holds no weight: DirectWrite reads a weight named in
// a family's name as every face's of the family.
[[nodiscard]] QString bodyFamily(const QString& family);
// The faces a weight of a family registers as: the light face as the body
// family's regular; a heavier one as its style of the family and of the body
// family both; the regular one as its style of the family alone. None when
// `data` is no font this can read.
[[nodiscard]] std::vector<QByteArray> asStylesOfTextFamily(const QByteArray& data);

}  // namespace selvo::ui
