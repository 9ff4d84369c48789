#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

class QWidget;

namespace selvo::ui {

class Navigation;

// What a navigation that cannot be shown ends on: the error, and a way home.
[[nodiscard]] QWidget* createRouterErrorPage(Wording message, Navigation* navigation);

}  // namespace selvo::ui
