#pragma once

#include <functional>

class QWidget;

namespace selvo::ui {

// Makes a painted control that answers a click reachable by the keyboard: a
// Tab stop (a click leaves the focus where it was), Space and Enter run `tap`.
// When the tap rebuilds the control (a sidebar marking the entry chosen), the
// control of its name at its place keeps the focus. Called again for the same
// control, the keys run the new `tap` (never both).
void tapOnKeys(QWidget* control, std::function<void()> tap);

// Runs `control`'s tap as Space would; false when it was given none.
bool runTap(QWidget* control);

// The same for one choice among others (a wizard's card): Space and Enter
// choose it, but Enter on the one already `chosen` is left to the place's main
// action (a wizard's Next), as a dialog's focused choice button leaves it.
void chooseOnKeys(QWidget* control, std::function<void()> choose, std::function<bool()> chosen);

}  // namespace selvo::ui
