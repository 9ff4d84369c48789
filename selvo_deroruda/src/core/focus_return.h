#pragma once

class QObject;
class QWidget;

namespace selvo::ui {

// Notes, for the life of `owner`, where `control` stands: its name, its kind,
// its parents and its place in the window. A view that rebuilds its rows (a
// save, a test that shows its progress) makes a new control of the same name
// at the same place; standInNotedBy finds it.
void notePlaceOf(QObject* owner, QWidget* control);

// Gives `to` the place noted under `from`, if any.
void copyNotedPlace(const QObject* from, QObject* to);

// The control of the name and kind noted under `owner` that now takes the
// focus under the nearest of its parents still there, the one nearest to the
// old place; null when nothing was noted or none stands there.
[[nodiscard]] QWidget* standInNotedBy(const QObject* owner);

// Gives `control` the focus, and keeps it at that place until the user's next
// key or click: when a rebuild replaces the control meanwhile, the control of
// its name at its place takes the focus. A route opened meanwhile keeps it.
void giveFocusBack(QWidget* control);

// For a route that found nothing to give the focus back to: the control of
// the place noted under `owner` takes it once a rebuild shows it, unless the
// user goes on first.
void giveFocusBackToNotedPlace(const QObject* owner);

}  // namespace selvo::ui
