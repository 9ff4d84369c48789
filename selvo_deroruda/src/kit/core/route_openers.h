#pragma once

namespace selvo::ui {

// Starts noting the control the user last pressed or typed in: the opener a
// route gives the focus back to. The root scope starts it when it installs its
// view, so the press that opens the first route is seen too.
void watchRouteOpeners();

}  // namespace selvo::ui
