#include "selvo_deroruda/src/kit/core/menu_keeper.h"

#include "selvo_deroruda/src/kit/core/app_filter.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace selvo::ui {

namespace {

// The window a menu belongs to: its first parent that is not a menu.
QWidget* hostWindow(const QMenu* menu)
{
    QWidget* parent = menu->parentWidget();
    while (qobject_cast<QMenu*>(parent))
        parent = parent->parentWidget();
    if (parent)
        return parent->window();
    return QApplication::activeWindow();
}

class MenuKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: m_byKeys = true; break;
        case QEvent::MouseButtonPress:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && watched == m_keyOpened)
                pressWhereItOpened(menu, static_cast<QMouseEvent*>(event));
            m_byKeys = false;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: m_byKeys = false; break;
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) {
                keep(menu);
                if (m_byKeys)
                    m_keyOpened = menu;
            } else if (auto* list = qobject_cast<QWidget*>(watched); list && list->isWindow()) {
                if (auto* box = qobject_cast<QComboBox*>(list->parentWidget()))
                    keepList(list, box);
            }
            break;
        case QEvent::Hide:
            if (watched == m_keyOpened)
                m_keyOpened = nullptr;
            break;
        default: break;
        }
        return false;
    }

private:
    // Qt takes a press where the pointer stood when a menu opened for one that
    // closes it (it guards the entry under a press that opened the menu); the
    // keys opened this one, so the press is the merchant's pick. The moves Qt
    // counts as the pointer's having moved go first.
    static void pressWhereItOpened(QMenu* menu, const QMouseEvent* press)
    {
        const QAction* action = menu->actionAt(press->position().toPoint());
        if (!action || action->isSeparator() || !action->isEnabled())
            return;
        for (int i = 0; i < 8; ++i) {
            QMouseEvent move(QEvent::MouseMove, press->position(), press->scenePosition(), press->globalPosition(),
                             Qt::NoButton, Qt::NoButton, press->modifiers());
            QCoreApplication::sendEvent(menu, &move);
        }
    }

    static void keep(QMenu* menu)
    {
        const QWidget* host = hostWindow(menu);
        if (!host || host == menu || !host->isVisible())
            return;
        const QRect window = host->geometry();  // global, without the frame
        QRect placed = menu->geometry();
        if (auto* parentMenu = qobject_cast<QMenu*>(menu->parentWidget()); parentMenu && parentMenu->isVisible()) {
            const QRect beside = parentMenu->geometry();
            if (placed.right() > window.right() && beside.left() - placed.width() >= window.left())
                placed.moveRight(beside.left() - 1);
            else if (placed.left() < window.left() && beside.right() + placed.width() <= window.right())
                placed.moveLeft(beside.right() + 1);
        }
        placed = keptInside(placed.translated(-window.topLeft()), window.size(), kMenuWindowMargin)
                     .translated(window.topLeft());
        if (placed != menu->geometry())
            menu->move(placed.topLeft());
    }

    // A drop-down's list, which Qt keeps on the screen only, goes inside its
    // window too, cut to the window's room; its current entry stays in sight.
    static void keepList(QWidget* list, QComboBox* box)
    {
        const QWidget* host = box->window();
        if (!host->isVisible())
            return;
        const QRect window(host->mapToGlobal(QPoint(0, 0)), host->size());
        QRect placed = list->geometry();
        placed.setHeight(std::min(placed.height(), std::max(0, window.height() - 2 * kMenuWindowMargin)));
        placed = keptInside(placed.translated(-window.topLeft()), window.size(), kMenuWindowMargin)
                     .translated(window.topLeft());
        if (placed == list->geometry())
            return;
        list->setGeometry(placed);
        QMetaObject::invokeMethod(box, [box] { box->view()->scrollTo(box->view()->currentIndex()); }, Qt::QueuedConnection);
    }

    bool m_byKeys = false;  // the last input was a key's
    // Held as an object: compared while a menu is being destroyed (no longer a
    // QMenu then), a QPointer<QMenu> would cast it down.
    QPointer<QObject> m_keyOpened;
};

}  // namespace

void installMenuKeeper(QApplication* app)
{
    installAppFilterOnce<MenuKeeper>(app, QStringLiteral("selvoMenuKeeper"));
}

}  // namespace selvo::ui
