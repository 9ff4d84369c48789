#pragma once

#include <QString>

namespace selvo::ui {

// True for the names Windows keeps for devices (CON, PRN, AUX, NUL, COM1–9,
// LPT1–9), compared without case on the part before the first dot.
[[nodiscard]] bool isReservedDeviceName(const QString& name);

// A file name's base made valid on every desktop: \ / : * ? " < > | and
// control characters dropped, each white-space run one space, no blanks or
// dots at the end, and "_" after a reserved device name. Empty when nothing
// is left; the caller picks its fallback.
[[nodiscard]] QString desktopFileBase(const QString& text);

}  // namespace selvo::ui
