#pragma once

#include <QString>

#include <cmath>

namespace selvo::ui {

// A whole number held in a double (an amount or count of an answer, cut or
// rounded by the caller) as plain digits, however large: no 64-bit cast on
// the way. "-0" reads "0"; a value that is not finite reads "0".
[[nodiscard]] inline QString wholeText(double whole)
{
    if (!std::isfinite(whole) || whole == 0)
        return QStringLiteral("0");
    return QString::number(whole, 'f', 0);
}

}  // namespace selvo::ui
