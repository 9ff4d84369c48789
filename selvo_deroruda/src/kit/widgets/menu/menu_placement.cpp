#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

// Keeps a right-to-left menu's right edge on the anchor's it opened under
// while it shows: a menu filled as it shows, or grown while open, has another
// width than the one it was placed by.
class EndEdgeKeeper final : public QObject {
public:
    explicit EndEdgeKeeper(QMenu* menu) : QObject(menu), m_menu(menu)
    {
        setObjectName(QStringLiteral("popupUnderEdge"));
        menu->installEventFilter(this);
    }

    void follow(const QWidget* anchor) { m_anchor = anchor; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_menu)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize: keepEdge(); break;
        case QEvent::Hide: m_anchor = nullptr; break;  // opened otherwise next time
        default: break;
        }
        return false;
    }

private:
    void keepEdge()
    {
        if (!m_anchor || !m_anchor->isRightToLeft() || !m_menu->isVisible())
            return;
        int left = m_anchor->mapToGlobal(QPoint(m_anchor->width(), 0)).x() - m_menu->width();
        if (const QScreen* screen = m_anchor->screen())
            left = std::max(left, screen->availableGeometry().left());
        if (left != m_menu->x())
            m_menu->move(left, m_menu->y());
    }

    QMenu* m_menu;
    QPointer<const QWidget> m_anchor;
};

// The button a menu shared by several was last opened from.
constexpr const char* kMenuOpener = "selvoMenuOpener";

QObject* openerOf(const QMenu* menu) { return menu->property(kMenuOpener).value<QObject*>(); }

// Keeps the press on its button that closes a menu from reaching the button
// too: Qt gives a press that closed a pop-up to the widget under it, whose
// click would open the menu again.
class ButtonPressKeeper final : public QObject {
public:
    ButtonPressKeeper(QMenu* menu, QAbstractButton* button) : QObject(menu), m_menu(menu), m_button(button)
    {
        menu->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_menu)
            return false;
        if (event->type() == QEvent::Show) {
            m_menu->setAttribute(Qt::WA_NoMouseReplay, false);
        } else if (event->type() == QEvent::MouseButtonPress && m_button && opensFrom(m_button)) {
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (m_button->rect().contains(m_button->mapFromGlobal(at)))
                m_menu->setAttribute(Qt::WA_NoMouseReplay);
        }
        return false;
    }

private:
    // A menu shown some other way counts as this button's.
    bool opensFrom(const QAbstractButton* button) const
    {
        const QObject* opener = openerOf(m_menu);
        return !opener || opener == button;
    }

    QMenu* m_menu;
    QPointer<QAbstractButton> m_button;
};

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

QRect keptInside(QRect placed, const QSize& window)
{
    if (placed.right() >= window.width())
        placed.moveRight(window.width() - 1);
    if (placed.bottom() >= window.height())
        placed.moveBottom(window.height() - 1);
    if (placed.left() < 0)
        placed.moveLeft(0);
    if (placed.top() < 0)
        placed.moveTop(0);
    return placed;
}

void popupUnder(QMenu* menu, const QWidget* anchor, int gap)
{
    // Found by its name: it has no meta-object of its own to look it up by.
    QObject* kept = menu->findChild<QObject*>(QStringLiteral("popupUnderEdge"), Qt::FindDirectChildrenOnly);
    (kept ? static_cast<EndEdgeKeeper*>(kept) : new EndEdgeKeeper(menu))->follow(anchor);
    const int x = anchor->isRightToLeft() ? anchor->width() - menu->sizeHint().width() : 0;
    menu->popup(anchor->mapToGlobal(QPoint(x, anchor->height() + gap)));
}

void opensMenuUnder(QAbstractButton* button, QMenu* menu, std::function<void()> fill, int gap)
{
    new ButtonPressKeeper(menu, button);
    QObject::connect(button, &QAbstractButton::clicked, menu, [button, menu, fill = std::move(fill), gap] {
        if (menu->isVisible()) {
            menu->close();
            // Shown from this button (or some other way): the click closes it.
            if (const QObject* opener = openerOf(menu); !opener || opener == button)
                return;
        }
        menu->setProperty(kMenuOpener, QVariant::fromValue<QObject*>(button));
        if (fill)
            fill();
        popupUnder(menu, button, gap);
    });
}

}  // namespace selvo::ui
