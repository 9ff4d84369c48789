#pragma once

class QApplication;

namespace selvo::ui {

// Every pop-up menu (QMenu) opens inside the window it belongs to: Qt keeps a
// menu on the screen only, so one opened near a window's edge hung past it.
// A drop-down's list lower than the window's room is cut to it (it scrolls);
// a menu opened under its control (popupUnder) is cut to the room beside it. A
// submenu that would cross the window's side opens on the other side of its
// parent menu. A menu the keys opened runs the entry a click picks, also
// under a pointer that has not moved since it opened. One application event
// filter; the root scope installs it.
void installMenuKeeper(QApplication* app);

}  // namespace selvo::ui
