#pragma once

#include "selvo_deroruda/src/shell/router/guards.h"
#include "selvo_deroruda/src/shell/router/route_def.h"

#include <vector>

namespace selvo::ui {

// The application's route table: twelve top-level locations, the store frame
// keyed by store id and the store's pages beneath it. Screens not built yet
// show a placeholder naming the screen.
[[nodiscard]] std::vector<RouteDef> appRoutes(GuardContext context);

// A plain page naming a screen that is not built yet.
[[nodiscard]] QWidget* createPlaceholderScreen(const QString& screenName, const RouterState& state, QWidget* parent = nullptr);

}  // namespace selvo::ui
