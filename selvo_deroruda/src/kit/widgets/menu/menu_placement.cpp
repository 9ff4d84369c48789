#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

// The global x of a menu `width` wide hung from `anchor`'s start edge: its
// left edge on the anchor's in left to right, its right edge in right to left,
// moved back inside the anchor's window, the pop-up margin in from its sides
// (a narrow window beside free screen), and its screen where it would cross
// their edge.
int startEdgeLeft(const QWidget* anchor, int width)
{
    const QRect under(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    int left = anchor->isRightToLeft() ? under.right() + 1 - width : under.left();
    const QWidget* window = anchor->window();
    const QRect room =
        QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).adjusted(kMenuWindowMargin, 0, -kMenuWindowMargin, 0);
    left = std::max(std::min(left, room.right() + 1 - width), room.left());
    if (const QScreen* screen = anchor->screen())
        left = std::max(std::min(left, screen->availableGeometry().right() + 1 - width), screen->availableGeometry().left());
    return left;
}

// Where popupUnder puts `menu`, in global coordinates: below the anchor, or
// above it where the window leaves more room there. One the window holds
// whole but that side does not is moved in over its anchor; one taller than
// the window is cut to that side's room.
QRect placeUnderAnchor(const QMenu* menu, const QWidget* anchor, int gap)
{
    const QWidget* window = anchor->window();
    const QRect around(anchor->mapTo(window, QPoint(0, -gap)), anchor->size() + QSize(0, 2 * gap));
    const QSize hint = menu->sizeHint();
    const MenuPlace place = placeMenu(around, hint, window->size(), MenuAlignment::bottomLeft, Qt::LeftToRight);
    const bool whole = hint.height() <= window->height() - 2 * kMenuWindowMargin;
    const int height = whole ? hint.height() : std::min(hint.height(), place.rect.height());
    int top = place.alignment == MenuAlignment::bottomLeft ? around.bottom() + 1 : around.top() - height;
    if (whole)
        top = keptInside(QRect(0, top, 1, height), window->size(), kMenuWindowMargin).top();
    return {QPoint(startEdgeLeft(anchor, hint.width()), window->mapToGlobal(QPoint(0, top)).y()),
            QSize(hint.width(), height)};
}

// Follows the anchors a menu showing was opened from. The press on its
// anchor that closes the menu is kept from the anchor. A menu's start edge
// stays on its edge anchor's (inside the window): a menu filled as it shows,
// or grown while open, has another width than the one it was placed by.
class AnchorKeeper final : public QObject {
public:
    static AnchorKeeper* of(QMenu* menu)
    {
        // Found by its name: it has no meta-object of its own to look it up by.
        QObject* kept = menu->findChild<QObject*>(QStringLiteral("menuAnchorKeeper"), Qt::FindDirectChildrenOnly);
        return kept ? static_cast<AnchorKeeper*>(kept) : new AnchorKeeper(menu);
    }

    void keepPress(const QWidget* anchor) { m_pressAnchor = anchor; }
    void keepEdge(const QWidget* anchor, int gap)
    {
        m_edgeAnchor = anchor;
        m_gap = gap;
    }
    // The control the showing menu hangs from; none once it hides, or when it was shown some other way.
    [[nodiscard]] const QWidget* anchor() const { return m_pressAnchor; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_menu)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_menu->setAttribute(Qt::WA_NoMouseReplay, false);
            placeEdge();
            break;
        case QEvent::Resize: placeEdge(); break;
        case QEvent::MouseButtonPress: keepPressFromAnchor(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()); break;
        case QEvent::Hide:  // opened otherwise next time
            m_pressAnchor = nullptr;
            m_edgeAnchor = nullptr;
            m_menu->setMaximumHeight(QWIDGETSIZE_MAX);
            m_menu->setProperty(kMenuCutToWindow, false);
            break;
        default: break;
        }
        return false;
    }

private:
    explicit AnchorKeeper(QMenu* menu) : QObject(menu), m_menu(menu)
    {
        setObjectName(QStringLiteral("menuAnchorKeeper"));
        menu->installEventFilter(this);
    }

    // Qt moves a menu it measures taller than the room below its point to
    // its screen's top; it goes back beside its anchor, cut to the room there.
    void placeEdge()
    {
        if (!m_edgeAnchor || !m_menu->isVisible())
            return;
        QRect placed = placeUnderAnchor(m_menu, m_edgeAnchor, m_gap);
        placed.setLeft(startEdgeLeft(m_edgeAnchor, m_menu->width()));
        placed.setWidth(m_menu->width());
        if (placed.height() < m_menu->sizeHint().height())
            m_menu->setMaximumHeight(placed.height());
        if (placed != m_menu->geometry())
            m_menu->setGeometry(placed);
    }

    void keepPressFromAnchor(const QPoint& at)
    {
        if (m_pressAnchor && !m_menu->geometry().contains(at) &&
            m_pressAnchor->rect().contains(m_pressAnchor->mapFromGlobal(at)))
            m_menu->setAttribute(Qt::WA_NoMouseReplay);
    }

    QMenu* m_menu;
    QPointer<const QWidget> m_pressAnchor;
    QPointer<const QWidget> m_edgeAnchor;
    int m_gap = 0;
};

MenuAlignment otherSide(MenuAlignment alignment)
{
    switch (alignment) {
    case MenuAlignment::bottomLeft: return MenuAlignment::topLeft;
    case MenuAlignment::bottomRight: return MenuAlignment::topRight;
    case MenuAlignment::topLeft: return MenuAlignment::bottomLeft;
    case MenuAlignment::topRight: return MenuAlignment::bottomRight;
    case MenuAlignment::bottomCentre: return MenuAlignment::topCentre;
    case MenuAlignment::topCentre: return MenuAlignment::bottomCentre;
    default: return alignment;
    }
}

bool hangsBelow(MenuAlignment alignment)
{
    return alignment == MenuAlignment::bottomLeft || alignment == MenuAlignment::bottomRight
           || alignment == MenuAlignment::bottomCentre;
}

}  // namespace

void MenuController::open()
{
    if (m_open)
        return;
    m_open = true;
    emit changed();
}

void MenuController::close()
{
    if (!m_open)
        return;
    m_open = false;
    emit changed();
}

void MenuController::toggle()
{
    m_open ? close() : open();
}

MenuAnchoring menuAnchoring(MenuAlignment alignment, Qt::LayoutDirection direction)
{
    // Left-to-right placement; right to left swaps left and right of both points.
    MenuAnchoring a;
    switch (alignment) {
    case MenuAlignment::bottomLeft: a = {{0, 1}, {0, 0}}; break;
    case MenuAlignment::bottomRight: a = {{1, 1}, {1, 0}}; break;
    case MenuAlignment::topLeft: a = {{0, 0}, {0, 1}}; break;
    case MenuAlignment::topRight: a = {{1, 0}, {1, 1}}; break;
    case MenuAlignment::bottomCentre: a = {{0.5, 1}, {0.5, 0}}; break;
    case MenuAlignment::topCentre: a = {{0.5, 0}, {0.5, 1}}; break;
    case MenuAlignment::centreLeft: a = {{0, 0.5}, {0, 0.5}}; break;
    case MenuAlignment::centreRight: a = {{1, 0.5}, {1, 0.5}}; break;
    case MenuAlignment::centre: a = {{0.5, 0.5}, {0.5, 0.5}}; break;
    }
    if (direction == Qt::RightToLeft) {
        a.anchorPoint.x = 1 - a.anchorPoint.x;
        a.menuPoint.x = 1 - a.menuPoint.x;
    }
    return a;
}

QRect menuGeometry(const QRect& anchor, QSize natural, const QSize& screen, MenuAlignment alignment,
                   Qt::LayoutDirection direction)
{
    natural = natural.boundedTo(QSize(int(screen.width() * 0.9), int(screen.height() * 0.8)));
    const MenuAnchoring a = menuAnchoring(alignment, direction);
    const double ax = anchor.x() + a.anchorPoint.x * anchor.width();
    const double ay = anchor.y() + a.anchorPoint.y * anchor.height();
    const int left = int(std::lround(ax - a.menuPoint.x * natural.width()));
    const int top = int(std::lround(ay - a.menuPoint.y * natural.height()));
    return QRect(QPoint(left, top), natural);
}

QRect keptInside(QRect placed, const QSize& window, int margin)
{
    if (placed.right() >= window.width() - margin)
        placed.moveRight(window.width() - margin - 1);
    if (placed.bottom() >= window.height() - margin)
        placed.moveBottom(window.height() - margin - 1);
    if (placed.left() < margin)
        placed.moveLeft(margin);
    if (placed.top() < margin)
        placed.moveTop(margin);
    return placed;
}

MenuPlace placeMenu(const QRect& anchor, QSize natural, const QSize& window, MenuAlignment alignment,
                    Qt::LayoutDirection direction, int margin)
{
    natural = natural.boundedTo(QSize(int(window.width() * 0.9), int(window.height() * 0.8)))
                  .boundedTo(QSize(std::max(0, window.width() - 2 * margin), std::max(0, window.height() - 2 * margin)));
    MenuAlignment side = alignment;
    if (const MenuAlignment other = otherSide(alignment); other != alignment) {
        const int below = window.height() - margin - (anchor.y() + anchor.height());
        const int above = anchor.y() - margin;
        const bool under = hangsBelow(alignment);
        const int room = under ? below : above;
        const int across = under ? above : below;
        if (natural.height() > room && (natural.height() <= across || across > room))
            side = other;
        if (const int taken = side == alignment ? room : across; taken > 0)
            natural.setHeight(std::min(natural.height(), taken));
    }
    return {keptInside(menuGeometry(anchor, natural, window, side, direction), window, margin), side};
}

void keepAnchorPress(QMenu* menu, const QWidget* anchor)
{
    AnchorKeeper::of(menu)->keepPress(anchor);
}


void popupUnder(QMenu* menu, const QWidget* anchor, int gap)
{
    AnchorKeeper* keeper = AnchorKeeper::of(menu);
    keeper->keepPress(anchor);
    keeper->keepEdge(anchor, gap);
    menu->setMaximumHeight(QWIDGETSIZE_MAX);
    const QRect placed = placeUnderAnchor(menu, anchor, gap);
    // Qt cuts a menu to its screen only, and scrolls only one it measures
    // taller than the screen: one taller than its room is measured so while it
    // opens, then held to that room (the anchor keeper puts it back beside its
    // anchor).
    const QMargins margins = menu->contentsMargins();
    const bool cut = placed.height() < menu->sizeHint().height();
    // A menu whose rows fit may still grow while it shows (rows filled in later).
    menu->setMaximumHeight(cut ? placed.height() : QWIDGETSIZE_MAX);
    menu->setProperty(kMenuCutToWindow, cut);
    if (const QScreen* screen = anchor->screen(); cut && screen)
        menu->setContentsMargins(margins + QMargins(0, 0, 0, screen->geometry().height()));
    menu->popup(placed.topLeft());
    if (cut)
        menu->setContentsMargins(margins);
}

void placeUnder(QMenu* menu, const QWidget* anchor, int gap)
{
    menu->setMaximumHeight(QWIDGETSIZE_MAX);
    const QRect placed = placeUnderAnchor(menu, anchor, gap);
    menu->setMaximumHeight(placed.height() < menu->sizeHint().height() ? placed.height() : QWIDGETSIZE_MAX);
    menu->setGeometry(placed);
}

void opensMenuUnder(QAbstractButton* button, QMenu* menu, std::function<void()> fill, int gap)
{
    QObject::connect(button, &QAbstractButton::clicked, menu, [button, menu, fill = std::move(fill), gap] {
        if (menu->isVisible()) {
            // Shown from this button (or some other way): the click closes it.
            const QWidget* opener = AnchorKeeper::of(menu)->anchor();
            menu->close();
            if (!opener || opener == button)
                return;
        }
        if (fill)
            fill();
        popupUnder(menu, button, gap);
    });
}

}  // namespace selvo::ui
