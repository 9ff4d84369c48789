#pragma once

#include <QString>

class QWidget;

namespace selvo::ui {

class Navigation;

// What a navigation that cannot be shown ends on: the error, and a way home.
[[nodiscard]] QWidget* createRouterErrorPage(const QString& message, Navigation* navigation);

}  // namespace selvo::ui
