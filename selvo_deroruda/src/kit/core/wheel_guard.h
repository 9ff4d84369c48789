#pragma once

class QApplication;

namespace selvo::ui {

// Drop-downs, spin boxes and sliders take the mouse wheel only while they have
// a focus the keyboard gave them (Tab, Backtab, a shortcut); otherwise the
// wheel scrolls the nearest scroll area around them, so scrolling a form never
// changes a value by passing over it, not even over the drop-down whose value
// was just chosen with the mouse. The wheel no longer gives them the focus
// either. One application event filter for every window and dialog; the root
// scope installs it with the root view.
void installWheelGuard(QApplication* app);

}  // namespace selvo::ui
