#pragma once

class QApplication;
class QColor;
class QWidget;

namespace selvo::ui {

// The keyboard focus mark: a rounded outline around the control that got the
// focus while a key was the last input (Tab, Backtab, a shortcut, arrows, code
// answering a key), drawn in the control's own shape. A click anywhere takes
// it away, also one on a painted control that leaves the focus where it was; a
// focus Qt moves on after a click (off a control that hides) gets none. Text
// fields show their focus with their own border and get none; a widget that
// paints its own mark sets the property "ownFocusMark".
// The root scope installs it once for the application.
void installFocusRing(QApplication* app);

// The corner radius of `widget`'s shape, which the mark follows: the property
// "focusRadius" when set, else the border-radius of its own style sheet, else
// its kind's (pills for push buttons, the theme's 19 for tool buttons, the
// fields' 14 for drop-downs and spin boxes).
[[nodiscard]] double focusRingRadius(const QWidget* widget);

// The mark's colour around `widget`: the property "focusRingColor" of the
// control or of its nearest parent giving one (a card filled with the primary
// colour gives its on-colour, where a primary mark would not show), else the
// theme's primary.
[[nodiscard]] QColor focusRingColor(const QWidget* widget);

// Whether `widget` has the focus and the keys put it there, so shows the mark.
// A control that paints its own mark (property "ownFocusMark") paints it only
// then, never on hasFocus() alone: a click focuses without a mark.
[[nodiscard]] bool showsFocusMark(const QWidget* widget);

// Marks `widget`, which holds the focus without the mark (a click or the code
// put it there), as the keys' place now that a key is handled there: it shows
// the mark, its own or the ring, until a click takes it away.
void markFocusForKeys(QWidget* widget);

// Takes the mark off `widget` (its own or the ring) as a click would, the
// focus staying: the item it stood on went from its list, and the next key
// shows which item is current now before one acts on it.
void dropFocusMark(QWidget* widget);

// The control the focus mark stands around now, if any (for tests).
[[nodiscard]] QWidget* focusRingTarget();

}  // namespace selvo::ui
