#pragma once

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

class PreferencesStore;

// Where and how large the main window was when it was left.
struct WindowPlace final {
    QRect geometry;  // the window's own area (without its frame), not maximized
    QString screen;  // the name of the screen it stood on
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

// A screen as it is now: its name and the area a window may take on it.
struct ScreenArea final {
    QString name;
    QRect available;
};

// Where a window left at `place` comes back among `screens` (the first is the
// primary one): on the screen of the same name, else on the one holding the
// window's centre, else on the primary; no larger than that screen's area and
// moved inside it when the screen shrank. Nothing without a screen or a size.
[[nodiscard]] std::optional<QRect> restoredGeometry(const WindowPlace& place, const std::vector<ScreenArea>& screens);

// The place stored in the preferences, and the place written back.
[[nodiscard]] std::optional<WindowPlace> storedWindowPlace(const PreferencesStore& store);
void storeWindowPlace(PreferencesStore& store, const WindowPlace& place);

// Puts the (not yet shown) `window` where it was left last time and notes,
// from then on, where it is moved and how it is sized (a moment after the
// last change, and at once when it closes). Lives as long as the window.
void keepWindowPlace(QWidget* window, PreferencesStore* store);

}  // namespace selvo::ui
