#pragma once

class QApplication;

namespace selvo::ui {

// Drop-downs, spin boxes and sliders take the mouse wheel only while they have
// the focus; otherwise the wheel scrolls the nearest scroll area around them,
// so scrolling a form never changes a value by passing over it. The wheel no
// longer gives them the focus either. Installed once per application; the
// root scope installs it with the root view.
void installWheelGuard(QApplication* app);

}  // namespace selvo::ui
