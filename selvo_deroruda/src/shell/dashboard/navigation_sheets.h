#pragma once

#include "selvo_deroruda/src/shell/dashboard/dashboard_rules.h"

#include <QString>

class QWidget;

namespace selvo::ui {

class Route;

// The More sheet of the bottom bar: the remaining sections in full mode; a
// tap closes the sheet, then goes to the section.
Route* openMoreSheet(QWidget* context, const QString& storeId, const QString& routePattern,
                     const DashboardAccess& access);
// The create sheet of the bottom bar's centre button: a tap closes the sheet,
// then pushes the entry's screen.
Route* openCreateSheet(QWidget* context, const QString& storeId, const DashboardAccess& access);

}  // namespace selvo::ui
