#pragma once

class QApplication;
class QObject;
class QString;
class QWidget;

namespace selvo::ui {

// Notes, for the life of `owner`, where `control` stands: its name, its kind,
// its parents, its focus keys and its place in the window. A view that
// rebuilds its rows (a save, a test that shows its progress) makes a new
// control of the same name at the same place; standInNotedBy finds it.
void notePlaceOf(QObject* owner, QWidget* control);

// Gives `to` the place noted under `from`, if any and not on a page left since.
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
// user goes on first; meanwhile the first field of `window`'s screen has it,
// else, on a screen without fields, the nearest neighbour of `hiddenOpener`
// when the screen hid it and keeps it (an edit button that gave way to others),
// else that of the noted place when its row went (a confirmed delete: no
// control of another row of its kind); else the focus leaves the closed route.
void giveFocusBackToNotedPlace(const QObject* owner, QWidget* window, QWidget* hiddenOpener = nullptr);

// `button` is one of a text box's own toolbar (bold, insert image): Tab
// reaches it, a click leaves the caret in the text. A route its click opens
// gives the focus back to the text; one the keys opened, to the button.
void setTextToolbarButton(QWidget* button);
[[nodiscard]] bool isTextToolbarButton(const QWidget* button);

// Whether the user put the focus on `control` themselves at some time: a click
// on it, a Tab to it, or a key pressed while it had the focus. A control the
// code or Qt gave the focus to, where the user never acted, has not been.
[[nodiscard]] bool focusReachedByUser(const QWidget* control);

// Marks a row or a card as standing for `key` (a record's id): a control
// rebuilt under it stands in only for one that stood under the same key, so
// the focus of a removed row never goes to the next row's button of that name.
void setFocusKey(QWidget* widget, const QString& key);

// `control`, when its screen hides it and keeps it, gives way to `successor`
// (an empty state's Add to the Add of the list shown in its place): the focus
// given back to `control`, or held by it as it hides, goes to `successor`
// while that takes it.
void setFocusSuccessor(QWidget* control, QWidget* successor);
// `control`'s successor when `control` is hidden and the successor takes the
// focus; else null.
[[nodiscard]] QWidget* focusSuccessorOf(const QWidget* control);

// `focused` holds the focus and is about to go (a rebuild retires it): the new
// control of its name at its place takes the focus once shown, until the
// user's next key or click; meanwhile the screen's first field has it, else
// the control nearest to where it stood in reading order (the next card,
// else the one before, else their list), else nothing does.
void handFocusOnFrom(QWidget* focused);
// The same for the control inside `widget` that has its window's focus (the
// window's own while a popup holds the application's), which then loses it:
// `widget` is about to hide or go.
void handFocusOnFromInside(QWidget* widget);

// Where Qt hands the focus on by itself, to the next control in the chain,
// when the focused control hides or is disabled, the focus goes instead as
// handFocusOnFrom says: never to a control the user did not reach. A control
// the code focuses before it shows keeps that claim over the hand-over: it has
// the focus once shown (its route meanwhile). The root scope installs it once
// for the application.
void installFocusHandOver(QApplication* app);

// The focus's home when nothing the user was in is left: the first field of
// the route on top, else of the page shown, else of the window (null when it
// has none).
[[nodiscard]] QWidget* firstFieldOfScreen(QWidget* window);

// Marks `control` as its page's own home for the focus, for a page whose
// first control is no text field (a form with its sections folded starts on
// the first section's header): a route closing with nothing the user reached
// to give the focus back to gives it there while the page shows no field.
void setFocusHome(QWidget* control);
[[nodiscard]] bool isFocusHome(const QWidget* control);
// The first shown home of the screen of `window` that takes the focus (no
// route open over it); else null.
[[nodiscard]] QWidget* focusHomeOfScreen(QWidget* window);

}  // namespace selvo::ui
