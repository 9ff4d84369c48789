#pragma once

#include <QString>
#include <QStringView>

namespace transmit {

// The white space that trimming removes: tab, LF, VT, FF, CR, space, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF.
[[nodiscard]] bool isTrimmableSpace(char16_t c);
[[nodiscard]] QStringView trimmedView(QStringView text);
[[nodiscard]] QString trimmed(QStringView text);

}  // namespace transmit
