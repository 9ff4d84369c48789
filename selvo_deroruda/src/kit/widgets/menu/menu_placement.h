#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QAbstractButton;
class QMenu;
class QWidget;

namespace selvo::ui {

// Opens and closes one overlay menu; owned by the screen that made it.
class MenuController final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] bool isOpen() const { return m_open; }
    void open();
    void close();
    void toggle();

signals:
    void changed();

private:
    bool m_open = false;
};

enum class MenuAlignment { bottomLeft, bottomRight, topLeft, topRight, bottomCentre, topCentre, centreLeft, centreRight, centre };

// A point of a rectangle in unit coordinates: (0,0) top-left, (1,1) bottom-right.
struct MenuPoint final {
    double x = 0.5;
    double y = 0.5;
    bool operator==(const MenuPoint&) const = default;
};

struct MenuAnchoring final {
    MenuPoint anchorPoint;  // on the anchor
    MenuPoint menuPoint;    // on the panel, placed on the anchor point
    bool operator==(const MenuAnchoring&) const = default;
};

// The anchoring of an alignment, mirrored for right-to-left text.
[[nodiscard]] MenuAnchoring menuAnchoring(MenuAlignment alignment, Qt::LayoutDirection direction);

// The panel's rectangle: its natural size limited to 90 % of the width and 80 %
// of the height of `screen`, its menu point on the anchor point of `anchor`.
// It is not moved or flipped near the edges.
[[nodiscard]] QRect menuGeometry(const QRect& anchor, QSize natural, const QSize& screen, MenuAlignment alignment,
                                 Qt::LayoutDirection direction);

// `placed` moved, not resized, so that it lies inside a window of size
// `window` (the window's own coordinates), `margin` in from each edge: the end
// and bottom edges first, then the start and top, so a panel larger than the
// window keeps its top-left corner in it.
[[nodiscard]] QRect keptInside(QRect placed, const QSize& window, int margin = 0);

// The room a pop-up keeps from its window's edges.
inline constexpr int kMenuWindowMargin = 8;

// Set on a menu popupUnder cut to its window's room while it shows: the kit's
// style has it scroll its rows there.
inline constexpr const char* kMenuCutToWindow = "kitMenuCutToWindow";

struct MenuPlace final {
    QRect rect;
    MenuAlignment alignment;  // the one it hangs by: the other side's when it went there
    bool operator==(const MenuPlace&) const = default;
};

// Where a pop-up goes in a window of size `window` (its own coordinates): as
// menuGeometry places it, but on the other side of `anchor` (above instead of
// below, or below instead of above) when it fits only there or that side has
// more room, cut to the room of the side it takes, then kept `margin` inside
// the window. So it covers its anchor only where the window leaves no room
// beside it; centred and side alignments are only kept inside.
[[nodiscard]] MenuPlace placeMenu(const QRect& anchor, QSize natural, const QSize& window, MenuAlignment alignment,
                                  Qt::LayoutDirection direction, int margin = kMenuWindowMargin);

// While `menu` next shows, a press on `anchor` that closes it is not given to
// the anchor again (Qt gives a press that closed a pop-up to the widget under
// it, whose click would open the menu anew): a second click on the anchor
// closes the menu. Called before each opening.
void keepAnchorPress(QMenu* menu, const QWidget* anchor);

// Opens `menu` under `anchor` from the anchor's start edge: its left edges on
// the anchor's in left to right, its right edge on the anchor's in right to
// left (Qt puts a pop-up's top-left corner on the point it is given, in
// either direction). `gap` lies between the anchor and the menu. A menu that
// would cross the anchor's window's side (a narrow window) moves back inside
// it. A menu filled as it shows, or grown while open, keeps its edge there. The press
// on the anchor that closes it is kept, as keepAnchorPress keeps it. Above the
// anchor where the window leaves more room there; one the window holds whole
// but that side does not moves in over its anchor; one taller than the window
// is cut to the room of its side and scrolls its rows (the wheel, the arrow
// keys and the arrows at its ends), the current one kept in sight.
void popupUnder(QMenu* menu, const QWidget* anchor, int gap = 0);

// Moves an open `menu` back to where popupUnder puts it, measured again (its
// rows changed while it shows).
void placeUnder(QMenu* menu, const QWidget* anchor, int gap = 0);

// Opens `menu` through popupUnder on each click of `button`, without the
// nested event loop of a tool button's own menu (a key that opened one was
// held until it closed); `fill` makes its rows first, so it is measured with
// them. A click on the button while it shows closes it: the press that closes
// it is not given to the button again to reopen it; a menu shared by several
// buttons moves under another one clicked while it shows. Escape gives the
// focus back to where it was, the button when the keys opened it.
void opensMenuUnder(QAbstractButton* button, QMenu* menu, std::function<void()> fill = {}, int gap = 0);

}  // namespace selvo::ui
