#pragma once

class QWidget;

namespace selvo::ui {

class Route;

// A route opened from a page of the router (`context`, else its opener, inside
// the page shown, or inside a route opened from that page) closes with
// nothing, as Cancel does, when the router leaves the page; one opened over
// the shell around the pages stays. Work running inside it (a busy button's
// save) is waited for: the route closes once the work has ended. The overlay
// calls it on insert.
void bindToPage(Route* route, const QWidget* context);

// The page `route` closes with, if any.
[[nodiscard]] QWidget* pageOf(const Route* route);
// Whether the route holding `part` was left by its page (and closes or waits).
[[nodiscard]] bool pageLeftUnder(const QWidget* part);

// Marks work as running, or no longer, inside the route holding `part`
// (Route::setWorking).
void setRouteWorking(QWidget* part, bool working);

}  // namespace selvo::ui
