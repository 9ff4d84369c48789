#pragma once

class QApplication;

namespace selvo::ui {

// Qt reads an empty paragraph as left to right, so an empty text area laid out
// right to left shows its cursor on the left; a plain text area also lays out
// Arabic lines from the left (it never mirrors its alignment). The kit gives a
// plain text area's text the direction of its first letter (the layout's while
// it has none) and aligns right-to-left text, and an empty area in a
// right-to-left layout, to the right: the cursor stands where the first letter
// goes and the lines end on the right. A text area whose own code sets its
// direction or its alignment keeps them. One application event filter; the
// root scope installs it with the root view.
void installTextAreaDirection(QApplication* app);

}  // namespace selvo::ui
