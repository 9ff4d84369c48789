#pragma once

class QApplication;

namespace selvo::ui {

// Qt lays a right-to-left widget's layout out mirrored, but keeps the margins
// of its layouts, and the widget's own contents margins, on the sides they were
// given: a bar written with 16 before its first item and 4 after its last got
// 4 before it in Arabic, its first item against the window's edge. The kit
// takes margins as written for reading from the left and swaps a widget's left
// and right ones, and those of its layouts, while it reads from the right;
// margins its code sets meanwhile are taken as written anew. One application
// event filter; the root scope installs it with the root view.
void installMarginDirection(QApplication* app);

}  // namespace selvo::ui
