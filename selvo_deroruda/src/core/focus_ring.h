#pragma once

class QApplication;
class QWidget;

namespace selvo::ui {

// The keyboard focus mark: a rounded outline around the control that the
// keyboard gave the focus (Tab, Backtab, a shortcut, or code moving it while
// the keyboard was the last input), drawn in the control's own shape. A click
// takes it away. Text fields show their focus with their own border and get
// none; a widget that paints its own mark sets the property "ownFocusMark".
// The root scope installs it once for the application.
void installFocusRing(QApplication* app);

// The corner radius of `widget`'s shape, which the mark follows: the property
// "focusRadius" when set, else the border-radius of its own style sheet, else
// its kind's (pills for push buttons, circles for tool buttons, the fields'
// 14 for drop-downs and spin boxes).
[[nodiscard]] double focusRingRadius(const QWidget* widget);

// The control the focus mark stands around now, if any (for tests).
[[nodiscard]] QWidget* focusRingTarget();

}  // namespace selvo::ui
